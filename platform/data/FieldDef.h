#pragma once

#include "platform/data/PacketParam.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>

namespace data {

class RecordSet;

// What a column holds. Text kinds keep 8-bit Windows-1252 text (characters
// that the code page lacks become '?'), except WideText, which keeps Unicode.
enum class FieldKind {
    Text,        // text of a maximum width (characters)
    FixedText,   // fixed-width text: at most the width, never padded
    WideText,    // Unicode text of a maximum width
    Int8, Int16, Int32, Int64,
    UInt8, UInt16, UInt32,
    Boolean,
    Float4, Float8,
    Decimal,     // exact decimal: `size` digits of precision, `decimals` after the point
    Date, Time, DateTime,
    Memo,        // text without width
    Binary,      // bytes without width
};

bool isTextKind(FieldKind kind);      // Text, FixedText, WideText, Memo
bool isIntegerKind(FieldKind kind);
// The least and greatest value of an integer kind (of Int64 for any other).
std::pair<std::int64_t, std::int64_t> integerRange(FieldKind kind);
bool isNumericKind(FieldKind kind);   // integers, floats and Decimal

// A lookup column: its value is `resultField` of the first row of `source`
// whose `sourceKeyFields` equal this row's `keyFields` (names joined by ";").
struct LookupDef {
    const RecordSet* source = nullptr;
    QString keyFields;
    QString sourceKeyFields;
    QString resultField;
};

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;          // width of text kinds; precision of Decimal
    int decimals = 0;      // digits after the point of Decimal
    QString subtype;       // the packet's sub-kind name ("Money", "FixedChar", "Text", ...), when any
    QString label;         // column title for grids; the name when empty
    bool readOnly = false;
    bool required = false;
    bool hidden = false;
    bool linkField = false;
    bool calculated = false;
    // Where a column filled from a database query comes from (provider updates).
    QString originTable;
    QString originField;
    // The column's own parameters in the packet it was loaded from (such as
    // PROVFLAGS and ORIGIN), written back with it.
    QList<PacketParam> params;
    // Set for lookup columns, which are not stored (and not written to packets).
    LookupDef lookup;

    bool isLookup() const { return lookup.source != nullptr; }
    bool isMoney() const { return subtype == QLatin1String("Money"); }
    // A memo: of plain text, or of wide text (no width, sub-kind "WideText").
    bool isMemo() const;
    QString title() const { return label.isEmpty() ? name : label; }

    // Column factories.
    static FieldDef text(const QString& name, int width);
    static FieldDef fixedText(const QString& name, int width);
    static FieldDef wideText(const QString& name, int width);
    static FieldDef integer(const QString& name, FieldKind kind = FieldKind::Int32);
    static FieldDef boolean(const QString& name);
    static FieldDef float8(const QString& name, bool money = false);
    static FieldDef float4(const QString& name);
    static FieldDef decimal(const QString& name, int precision, int decimals);
    static FieldDef date(const QString& name);
    static FieldDef time(const QString& name);
    static FieldDef dateTime(const QString& name);
    static FieldDef memo(const QString& name);
    static FieldDef binary(const QString& name);
    static FieldDef lookupField(const QString& name, FieldKind kind, int size, const LookupDef& lookup);
};

} // namespace data
