/*
 * Maps column kinds to the packet's kind names and back, and checks or repairs column names so
 * that every XML reader takes them as attribute names. fieldTypeName and fieldKindFor are the two
 * directions of one mapping, and a wide-text memo is written as "bin.hex" so that it reads back as
 * WideText. isXmlName walks a name one code point at a time through codePointAt and the two
 * character tables; attrNameFor uses the same tables to build a replacement when that check fails.
 */
#include "platform/data/PacketFormat.h"

namespace data::detail {
namespace {

// A character that may begin an XML name that every reader takes: not ":",
// which a reader of namespaces takes for a prefix never declared, nor one
// beyond the basic plane, which readers of the older tables of names (expat)
// refuse.
bool isNameStart(char32_t c)
{
    // Below 0x80 only ASCII letters and "_" may begin a name; ":" is left out on purpose.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // The last range stops at 0xFFFD, so no character beyond the basic plane, and no surrogate,
    // ever passes.
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD);
}

// A character that may stand in an XML name after its first.
bool isNameChar(char32_t c)
{
    // Digits, "-", ".", the middle dot and combining marks may follow a first character but never
    // begin a name.
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F)
           || (c >= 0x203F && c <= 0x2040);
}

// The character of `text` at `i` (a surrogate pair whole), and its length.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& length)
{
    const char16_t c = text[i].unicode();
    length = 1;
    // A high surrogate with no low one after it is returned alone with length 1; being a
    // surrogate, it fails both tables.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    return c;
}

bool isMemoSubtype(const QString& s)
{
    // Compared without regard to case, so "TEXT" counts as a memo sub-kind as well.
    for (const char* t : {"Text", "Formatted", "HMemo"})
        if (s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool isWideMemoSubtype(const QString& s) { return s.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0; }

} // namespace

bool isWideMemo(const FieldDef& field)
{
    return field.kind == FieldKind::WideText && field.isMemo();
}

const char* fieldTypeName(const FieldDef& field)
{
    // Asked before the switch: a wide memo's kind is WideText, which would otherwise give
    // "string.uni".
    if (isWideMemo(field)) return "bin.hex";
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::FixedText: return "string";
    case FieldKind::WideText: return "string.uni";
    case FieldKind::Int8: return "i1";
    case FieldKind::Int16: return "i2";
    case FieldKind::Int32: return "i4";
    case FieldKind::Int64: return "i8";
    case FieldKind::UInt8: return "ui1";
    case FieldKind::UInt16: return "ui2";
    case FieldKind::UInt32: return "ui4";
    case FieldKind::Boolean: return "boolean";
    case FieldKind::Float4: return "r4";
    case FieldKind::Float8: return "r8";
    case FieldKind::Decimal: return "fixed";
    case FieldKind::Date: return "date";
    case FieldKind::Time: return "time";
    case FieldKind::DateTime: return "dateTime";
    case FieldKind::Memo:
    case FieldKind::Binary: return "bin.hex";
    }
    // A kind that no case names falls back to "string".
    return "string";
}

std::optional<FieldKind> fieldKindFor(const QString& type, const QString& subtype)
{
    static const std::pair<const char*, FieldKind> names[] = {
        {"string.uni", FieldKind::WideText}, {"i1", FieldKind::Int8}, {"i2", FieldKind::Int16},
        {"i4", FieldKind::Int32}, {"i8", FieldKind::Int64}, {"ui1", FieldKind::UInt8},
        {"ui2", FieldKind::UInt16}, {"ui4", FieldKind::UInt32}, {"boolean", FieldKind::Boolean},
        {"r4", FieldKind::Float4}, {"r8", FieldKind::Float8}, {"fixed", FieldKind::Decimal},
        {"fixedFMT", FieldKind::Decimal}, {"date", FieldKind::Date}, {"time", FieldKind::Time},
        {"dateTime", FieldKind::DateTime}, {"SQLdateTime", FieldKind::DateTime},
        {"bytes", FieldKind::Binary}, {"bin.hex", FieldKind::Binary},
    };
    // "string" is not in the table: the sub-kind "FixedChar" gives FixedText, and any other
    // sub-kind, or none, gives Text.
    if (type == u"string")
        return subtype.compare(QLatin1String("FixedChar"), Qt::CaseInsensitive) == 0 ? FieldKind::FixedText : FieldKind::Text;
    for (const auto& [name, kind] : names) {
        if (type != QLatin1String(name)) continue;
        // Only the binary names turn into memos. ("bin.hex", "WideText") gives WideText, while a
        // binary name with any other sub-kind stays Binary.
        if (kind == FieldKind::Binary && isMemoSubtype(subtype)) return FieldKind::Memo;
        if (kind == FieldKind::Binary && isWideMemoSubtype(subtype)) return FieldKind::WideText;
        return kind;
    }
    return std::nullopt;
}

bool isXmlName(const QString& name)
{
    qsizetype length = 0;
    // The index steps by the code point's length, so a surrogate pair is judged as one character.
    for (qsizetype i = 0; i < name.size(); i += length) {
        const char32_t c = codePointAt(name, i, length);
        if (!(i == 0 ? isNameStart(c) : isNameChar(c))) return false;
    }
    // An empty name never enters the loop and is still refused here.
    return !name.isEmpty();
}

QString attrNameFor(const QString& name)
{
    if (isXmlName(name)) return name;
    QString out;
    out.reserve(name.size() + 1);
    qsizetype length = 0;
    for (qsizetype i = 0; i < name.size(); i += length) {
        const char32_t c = codePointAt(name, i, length);
        const bool start = out.isEmpty();
        // "1A": "1" may follow but not begin a name, so "_" goes first and gives "_1A".
        if (start && !isNameStart(c) && isNameChar(c)) out += QLatin1Char('_');   // "1A": "_1A"
        // Any other character becomes a single "_", even a pair of surrogates: "a b" gives "a_b".
        // An empty name gives an empty result.
        if (start ? isNameStart(c) || isNameChar(c) : isNameChar(c)) out += name.mid(i, length);
        else out += QLatin1Char('_');
    }
    return out;
}

} // namespace data::detail
