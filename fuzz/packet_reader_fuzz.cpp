// libFuzzer target for the data packet reader: any byte string either loads
// or raises PacketError, whose message names where the fault stands. A
// packet that loads must also write out in both forms and read back to the
// same contents, but for the characters XML forbids, which the writer leaves out
// (the ANSI form may refuse a column name it cannot spell).
#include "platform/data/Packet.h"

#include <cstdint>
#include <cstdlib>

using data::Packet;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

// The text as the writer leaves it: without the characters XML forbids.
Value written(const Value& v)
{
    if (v.kind() != Value::Kind::Text) return v;
    QString text;
    const QList<uint> codes = v.asText().toUcs4();
    for (uint c : codes)
        if (!data::isForbiddenInXml(char32_t(c))) text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    return Value(text);
}

// The parameters of a column as the writer leaves them: characters XML
// forbids left out, a parameter whose name is then empty left out whole, a
// kind left empty written as "string".
QList<data::PacketParam> writtenParams(const QList<data::PacketParam>& params)
{
    QList<data::PacketParam> out;
    for (const data::PacketParam& p : params) {
        data::PacketParam w{data::textAsWritten(p.name), data::textAsWritten(p.value), data::textAsWritten(p.type), p.roundtrip};
        if (w.name.isEmpty()) continue;
        if (w.type.isEmpty()) w.type = QStringLiteral("string");
        out.append(w);
    }
    return out;
}

bool sameParams(const QList<data::PacketParam>& a, const QList<data::PacketParam>& b)
{
    const QList<data::PacketParam> w = writtenParams(a);
    if (w.size() != b.size()) return false;
    for (qsizetype i = 0; i < w.size(); ++i)
        if (w[i].name != b[i].name || w[i].value != b[i].value || w[i].type != b[i].type || w[i].roundtrip != b[i].roundtrip)
            return false;
    return true;
}

// Whether every column's name holds only characters XML allows: the names
// then come back as they were.
bool namesAllowed(const data::RecordSet& rs)
{
    for (int f = 0; f < rs.fieldCount(); ++f)
        if (data::textAsWritten(rs.field(f).name) != rs.field(f).name) return false;
    return true;
}

void sameContents(const data::RecordSet& a, const data::RecordSet& b)
{
    check(a.fieldCount() == b.fieldCount() && a.recordCount() == b.recordCount() && a.changeCount() == b.changeCount());
    for (int f = 0; f < a.fieldCount(); ++f) check(sameParams(a.field(f).params, b.field(f).params));
    if (namesAllowed(a))
        for (int f = 0; f < a.fieldCount(); ++f) check(a.field(f).name == b.field(f).name);
    for (int r = 0; r < a.recordCount(); ++r)
        for (int f = 0; f < a.fieldCount(); ++f) {
            const Value x = written(a.value(r, f)), y = b.value(r, f);
            // NaN is not equal to itself: compare floats by their text.
            check(x == y || (x.kind() == Value::Kind::Float && x.asText() == y.asText()));
        }
}

// Whether a refusal names where its fault stands: a position in the file,
// the row after which a file cut short ends, or the file being empty.
bool namesWhere(const QString& message)
{
    return message.contains(u"(contada a partir de 0)") || message.contains(u", depois da linha ")
           || message.endsWith(u", antes da primeira linha") || message.endsWith(u": está vazio");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    data::RecordSet rs;
    try {
        Packet::fromBytes(reinterpret_cast<const char*>(bytes), size, rs);
    } catch (const data::PacketError& e) {
        check(namesWhere(e.message()));
        return 0;
    }
    for (auto encoding : {Packet::Encoding::Utf8, Packet::Encoding::Ansi}) {
        QByteArray bytes;
        try {
            bytes = Packet::toBytes(rs, encoding);
        } catch (const data::PacketError& e) {
            // Only the ANSI form refuses, a column name it cannot spell.
            check(encoding == Packet::Encoding::Ansi && e.message().contains(u"Windows-1252"));
            continue;
        }
        data::RecordSet back;
        Packet::fromBytes(bytes, back);   // throws (and so fails) when the writer is wrong
        sameContents(rs, back);
    }
    return 0;
}
