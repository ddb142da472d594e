/*
 * Shared helpers for the packet tests: the XML declarations expected at the start of each
 * encoding's output, the column layout of a generation log, and a deep comparison of two record
 * sets. expectSameContent checks column definitions, then each row's change state, current and
 * original values, then the pending change count. expectRoundTrip writes a set with
 * Packet::toBytes once per encoding, reads it back with Packet::fromBytes into an empty set and
 * compares the two, so a test only has to build a record set to check that it survives both forms.
 */
#pragma once

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <QByteArray>
#include <QDir>
#include <gtest/gtest.h>

namespace recordstest {

// Both declarations end in two spaces, and the tests compare whole byte strings against them, so
// the writer must emit that same padding before DATAPACKET.
inline const char* const Utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ";
inline const char* const AnsiDeclaration = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";

inline std::string str(const QByteArray& b) { return b.toStdString(); }

// The generation log's columns.
inline QList<data::FieldDef> logFields()
{
    using data::FieldDef;
    return {FieldDef::fixedText("STATUS", 11), FieldDef::fixedText("TIPOARQUIVO", 50),
            FieldDef::fixedText("ARQUIVO", 50), FieldDef::integer("REGISTRO"),
            FieldDef::fixedText("DESCRICAO", 5000), FieldDef::fixedText("RESOLVER", 5000),
            FieldDef::date("DATA"), FieldDef::time("HORA")};
}

// Same columns, same rows in the same order with the same values and change states.
inline void expectSameContent(const data::RecordSet& a, const data::RecordSet& b)
{
    // ASSERT rather than EXPECT, because with differing counts the loops below would index past
    // the shorter set.
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (int f = 0; f < a.fieldCount(); ++f) {
        const auto &x = a.field(f), &y = b.field(f);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(int(x.kind), int(y.kind)) << x.name.toStdString();
        EXPECT_EQ(x.size, y.size) << x.name.toStdString();
        EXPECT_EQ(x.decimals, y.decimals) << x.name.toStdString();
        EXPECT_EQ(x.subtype, y.subtype) << x.name.toStdString();
    }
    ASSERT_EQ(a.recordCount(), b.recordCount());
    for (int r = 0; r < a.recordCount(); ++r) {
        EXPECT_EQ(int(a.updateStatus(r)), int(b.updateStatus(r))) << "row " << r;
        for (int f = 0; f < a.fieldCount(); ++f) {
            // Equality of the values decides the result; their text forms are printed only to make
            // a failure readable.
            EXPECT_EQ(a.value(r, f), b.value(r, f))
                << "row " << r << " column " << a.field(f).name.toStdString() << ": "
                << a.value(r, f).asText().toStdString() << " vs " << b.value(r, f).asText().toStdString();
            EXPECT_EQ(a.originalValue(r, f), b.originalValue(r, f)) << "row " << r;
        }
    }
    EXPECT_EQ(a.changeCount(), b.changeCount());
}

// Writes in both forms and reads each back into a fresh record set.
inline void expectRoundTrip(const data::RecordSet& rs)
{
    for (auto enc : {data::Packet::Encoding::Utf8, data::Packet::Encoding::Ansi}) {
        data::RecordSet back;
        data::Packet::fromBytes(data::Packet::toBytes(rs, enc), back);
        // Each encoding gets its own trace label, so a failure says which form broke.
        SCOPED_TRACE(enc == data::Packet::Encoding::Utf8 ? "UTF-8" : "ANSI");
        expectSameContent(rs, back);
    }
}

} // namespace recordstest
