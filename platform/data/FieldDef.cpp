/*
 * Classifies column kinds and builds column definitions. Each factory starts from make, which sets
 * the name, kind and size, and then adds the sub-kind name, decimals or lookup its kind needs.
 * size is the text width or the Decimal precision, and 0 for kinds that have neither.
 */
#include "platform/data/FieldDef.h"

#include <limits>

namespace data {

bool isTextKind(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::FixedText || kind == FieldKind::WideText
        || kind == FieldKind::Memo;
}

std::pair<std::int64_t, std::int64_t> integerRange(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int8: return {-128, 127};
    case FieldKind::Int16: return {-32768, 32767};
    case FieldKind::Int32: return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    case FieldKind::UInt8: return {0, 255};
    case FieldKind::UInt16: return {0, 65535};
    // The unsigned 32-bit maximum fits in int64, so every range here is exact.
    case FieldKind::UInt32: return {0, std::numeric_limits<std::uint32_t>::max()};
    // Int64 and every non-integer kind get the full int64 range.
    default: return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

bool isIntegerKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int8: case FieldKind::Int16: case FieldKind::Int32: case FieldKind::Int64:
    case FieldKind::UInt8: case FieldKind::UInt16: case FieldKind::UInt32:
        return true;
    default:
        return false;
    }
}

bool isNumericKind(FieldKind kind)
{
    return isIntegerKind(kind) || kind == FieldKind::Float4 || kind == FieldKind::Float8
        || kind == FieldKind::Decimal;
}

namespace {
// A size of 0 leaves a text column without a width limit, since storeValue checks widths only
// above 0.
FieldDef make(const QString& name, FieldKind kind, int size = 0)
{
    FieldDef f;
    f.name = name;
    f.kind = kind;
    f.size = size;
    return f;
}
} // namespace

FieldDef FieldDef::text(const QString& name, int width) { return make(name, FieldKind::Text, width); }

FieldDef FieldDef::fixedText(const QString& name, int width)
{
    FieldDef f = make(name, FieldKind::FixedText, width);
    // The sub-kind name goes into the packet with the column; "Money" is the only one isMoney
    // reads.
    f.subtype = QStringLiteral("FixedChar");
    return f;
}

FieldDef FieldDef::wideText(const QString& name, int width) { return make(name, FieldKind::WideText, width); }
FieldDef FieldDef::integer(const QString& name, FieldKind kind) { return make(name, kind); }
FieldDef FieldDef::boolean(const QString& name) { return make(name, FieldKind::Boolean); }

FieldDef FieldDef::float8(const QString& name, bool money)
{
    FieldDef f = make(name, FieldKind::Float8);
    if (money) f.subtype = QStringLiteral("Money");
    return f;
}

FieldDef FieldDef::float4(const QString& name) { return make(name, FieldKind::Float4); }

FieldDef FieldDef::decimal(const QString& name, int precision, int decimals)
{
    // A Decimal column keeps its precision in size and its scale in decimals, the scale that
    // storeValue rescales to.
    FieldDef f = make(name, FieldKind::Decimal, precision);
    f.decimals = decimals;
    return f;
}

FieldDef FieldDef::date(const QString& name) { return make(name, FieldKind::Date); }
FieldDef FieldDef::time(const QString& name) { return make(name, FieldKind::Time); }
FieldDef FieldDef::dateTime(const QString& name) { return make(name, FieldKind::DateTime); }

FieldDef FieldDef::memo(const QString& name)
{
    FieldDef f = make(name, FieldKind::Memo);
    f.subtype = QStringLiteral("Text");
    return f;
}

FieldDef FieldDef::binary(const QString& name)
{
    FieldDef f = make(name, FieldKind::Binary);
    f.subtype = QStringLiteral("Binary");
    return f;
}

FieldDef FieldDef::lookupField(const QString& name, FieldKind kind, int size, const LookupDef& lookup)
{
    FieldDef f = make(name, kind, size);
    // Setting the lookup's source is what makes isLookup true.
    f.lookup = lookup;
    return f;
}

bool FieldDef::isMemo() const
{
    // Wide text counts as a memo only with no width and a sub-kind of "WideText" in any case.
    // wideText() sets no sub-kind, so a column made by it alone is not a memo.
    return kind == FieldKind::Memo
        || (kind == FieldKind::WideText && size <= 0 && subtype.compare(QLatin1String("WideText"), Qt::CaseInsensitive) == 0);
}

} // namespace data
