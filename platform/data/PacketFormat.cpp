#include "platform/data/PacketFormat.h"

namespace data::detail {
namespace {

bool isNameSpecial(QChar c)
{
    switch (c.unicode()) {
    case ' ': case '!': case '#': case '$': case '%': case '(': case ')': case '*': case '?':
    case '"': case '\'': case '<': case '>': case '=': case '/': case '&':
        return true;
    default:
        return c.unicode() < 0x20;
    }
}

bool isMemoSubtype(const QString& s)
{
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
    if (type == u"string")
        return subtype.compare(QLatin1String("FixedChar"), Qt::CaseInsensitive) == 0 ? FieldKind::FixedText : FieldKind::Text;
    for (const auto& [name, kind] : names) {
        if (type != QLatin1String(name)) continue;
        if (kind == FieldKind::Binary && isMemoSubtype(subtype)) return FieldKind::Memo;
        if (kind == FieldKind::Binary && isWideMemoSubtype(subtype)) return FieldKind::WideText;
        return kind;
    }
    return std::nullopt;
}

QString attrNameFor(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (isNameSpecial(c)) c = QLatin1Char('_');
    return out;
}

} // namespace data::detail
