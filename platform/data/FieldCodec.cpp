/*
 * Converts column values to and from the bytes a row version keeps for each column kind, and
 * compares those bytes. storeValue first checks for null and then for the column kind. It converts
 * the Value through a to... helper or a date or time parser, and appends one slot to the
 * RowBuilder. When the value does not fit, it throws DataError with a Portuguese sentence.
 * loadValue and compareStored read the same layouts back, so all three must agree on each kind's
 * bytes.
 */
#include "platform/data/FieldCodec.h"

#include "platform/data/Collation.h"
#include "platform/data/DataError.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace data::detail {
namespace {

// What a column of a kind holds, and what is said first when a value does not fit it.
struct Refusal {
    const char16_t* first;   // may be empty
    const char16_t* holds;
};

constexpr Refusal DateTimeRefusal{u"Data inválida, favor redigitá-la. ", u"datas e horas"};
constexpr Refusal IntegerRefusal{u"Número inválido favor redigitá-lo! ", u"números inteiros"};
constexpr Refusal BooleanRefusal{u"", u"Verdadeiro ou Falso"};
constexpr Refusal NumberRefusal{u"Número inválido favor redigitá-lo! ", u"números"};
constexpr Refusal DateRefusal{u"Data inválida, favor redigitá-la. ", u"datas"};
constexpr Refusal TimeRefusal{u"Hora inválida, favor redigitá-la. ", u"horas"};
constexpr Refusal OtherRefusal{u"", u"valores de outro tipo"};

// "Número inválido favor redigitá-lo! O valor 'abc' não é aceito pela coluna VALOR, que guarda números."
[[noreturn]] void refuse(const FieldDef& field, const Value& value, const Refusal& refusal)
{
    // A first sentence that is not empty ends in a space, so the two parts join as one message.
    throw DataError(QString::fromUtf16(refusal.first)
                    + QStringLiteral("O valor '%1' não é aceito pela coluna %2, que guarda %3.")
                          .arg(value.asText(), field.name, QString::fromUtf16(refusal.holds)));
}

[[noreturn]] void outOfRange(const FieldDef& field, const QString& value)
{
    throw DataError(QStringLiteral("O valor %1 está fora da faixa aceita pela coluna %2.").arg(value, field.name));
}

std::optional<std::int64_t> toInteger(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Decimal:
        return v.asInt();
    case Value::Kind::Float: {
        const double d = v.asDouble();
        // 9.2e18 stays below the int64 maximum (about 9.22e18), so the cast cannot overflow, and
        // NaN and infinities are refused. The fraction is dropped toward zero: 2.9 gives 2 and
        // -2.9 gives -2.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(std::trunc(d));
    }
    case Value::Kind::Text: {
        bool ok = false;
        // Only a whole number is read: " 42 " gives 42, while "4.5" is refused.
        const std::int64_t i = v.asText().trimmed().toLongLong(&ok);
        if (ok) return i;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> toDouble(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Decimal:
        return v.asDouble();
    case Value::Kind::Text: {
        bool ok = false;
        const double d = v.asText().trimmed().toDouble(&ok);
        if (ok) return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<::Decimal> toDecimal(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Decimal:
        return v.asDecimal();
    case Value::Kind::Text:
        return ::Decimal::parse(v.asText());
    default:
        return std::nullopt;
    }
}

std::optional<bool> toBool(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Decimal:
    case Value::Kind::Float:
        return v.asBool();
    case Value::Kind::Text: {
        const QString t = v.asText().trimmed().toUpper();
        // Case and surrounding blanks are ignored, so " s " counts as true; any other word is
        // refused.
        if (t == u"TRUE" || t == u"T" || t == u"S" || t == u"1") return true;
        if (t == u"FALSE" || t == u"F" || t == u"N" || t == u"0") return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool isBlankText(const Value& v)
{
    return v.kind() == Value::Kind::Text && v.asText().trimmed().isEmpty();
}

// A text longer than its column is refused, not cut: cut, it would be stored
// other than as typed (and a cut could split a character in two halves).
void storeText(RowBuilder& row, const FieldDef& field, const Value& value)
{
    const QString text = value.kind() == Value::Kind::Bytes ? QString::fromUtf8(value.asBytes()) : value.asText();
    // The cheap length test comes first: a character count never exceeds the UTF-16 length, so
    // only a text longer in code units needs counting. A column of width 3 takes two letters and
    // one character beyond the basic plane (4 code units, 3 characters). Memo columns and columns
    // of width 0 take any length.
    if (field.size > 0 && field.kind != FieldKind::Memo && text.size() > field.size) {
        const qsizetype characters = characterCount(text);
        if (characters > field.size)
            throw DataError(QStringLiteral("O texto \"%1\" tem %2 caracteres, mais do que os %3 que cabem na coluna %4.")
                                .arg(text, QString::number(characters), QString::number(field.size), field.name));
    }
    if (field.kind == FieldKind::WideText) {
        // Wide text is kept as its raw UTF-16 code units, two bytes each, which loadValue reads
        // back unchanged.
        row.add(text.constData(), std::size_t(text.size()) * sizeof(QChar));
        return;
    }
    // Other text kinds are encoded straight into the row's payload, and closeSlot then ends that
    // slot.
    appendCp1252(row.payload(), text.constData(), text.size());
    row.closeSlot();
}

void storeDateTime(RowBuilder& row, const FieldDef& field, const Value& value)
{
    QDateTime dt;
    if (value.kind() == Value::Kind::DateTime || value.kind() == Value::Kind::Date) dt = value.asDateTime();
    else if (value.kind() == Value::Kind::Text) dt = parseDateTime(value.asText().trimmed());
    if (!dt.isValid()) refuse(field, value, DateTimeRefusal);
    // The 12 bytes hold the Julian day in the first eight and the milliseconds since midnight in
    // the last four; loadValue and compareStored read the time at offset 8.
    char buf[12];
    const std::int64_t jd = dt.date().toJulianDay();
    const std::int32_t ms = dt.time().msecsSinceStartOfDay();
    std::memcpy(buf, &jd, 8);
    std::memcpy(buf + 8, &ms, 4);
    row.add(buf, 12);
}

} // namespace

QDate parseDate(const QString& t)
{
    // The formats are tried in this order, and the first one that parses wins.
    for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "yyyyMMdd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return {};
}

QTime parseTime(const QString& t)
{
    for (const char* format : {"HH:mm:ss", "HH:mm:ss.zzz", "HH:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid()) return time;
    }
    return {};
}

QDateTime parseDateTime(const QString& t)
{
    // A blank is searched for before a 'T', so a text holding both splits at the blank. Without
    // either, a valid date alone becomes that date at midnight.
    qsizetype sep = t.indexOf(QLatin1Char(' '));
    if (sep < 0) sep = t.indexOf(QLatin1Char('T'));
    if (sep < 0) {
        const QDate d = parseDate(t);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(t.left(sep));
    const QTime time = parseTime(t.mid(sep + 1));
    return d.isValid() && time.isValid() ? QDateTime(d, time) : QDateTime();
}

qsizetype characterCount(const QString& text)
{
    // Each low surrogate ends a pair, so subtracting them counts a pair once: "a" plus one
    // character beyond the basic plane is 3 code units and 2 characters.
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

void appendCp1252(std::string& out, const QChar* text, qsizetype size)
{
    out.reserve(out.size() + std::size_t(size));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // ASCII and 0xA0 to 0xFF are the same in Windows-1252 and Unicode, so those are copied as
        // bytes; every other character is looked up in the code page table.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(char(c));
            continue;
        }
        // A character beyond the basic plane, which the code page lacks, is one "?", not two.
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) ++i;
        const int byte = cp1252::byteOf(c);
        out.push_back(byte < 0 ? '?' : char(byte));
    }
}

void storeValue(RowBuilder& row, const FieldDef& field, const Value& value)
{
    // A null is stored as a null slot for any kind, before any conversion.
    if (value.isNull()) {
        row.addNull();
        return;
    }
    const FieldKind kind = field.kind;
    // Text kinds are handled before the blank test, so an empty text stays an empty text in them
    // rather than becoming a null.
    if (isTextKind(kind)) {
        storeText(row, field, value);
        return;
    }
    if (kind == FieldKind::Binary) {
        const QByteArray b = value.asBytes();
        row.add(b.constData(), std::size_t(b.size()));
        return;
    }
    // An empty or blank text clears a column of any other kind.
    if (isBlankText(value)) {
        row.addNull();
        return;
    }
    if (isIntegerKind(kind)) {
        const auto i = toInteger(value);
        if (!i) refuse(field, value, IntegerRefusal);
        const auto [lo, hi] = integerRange(kind);
        // For example, a UInt8 column given 300 passes toInteger and is then refused by outOfRange
        // with "O valor 300 ...".
        if (*i < lo || *i > hi) {
            outOfRange(field, QString::number(*i));
        }
        row.addPod(*i);
        return;
    }
    switch (kind) {
    case FieldKind::Boolean: {
        const auto b = toBool(value);
        if (!b) refuse(field, value, BooleanRefusal);
        row.addPod(static_cast<std::uint8_t>(*b));
        return;
    }
    case FieldKind::Float4:
    case FieldKind::Float8: {
        auto d = toDouble(value);
        if (!d) refuse(field, value, NumberRefusal);
        // Passing through float keeps in the double only what four bytes can hold: 0.1 is stored
        // as 0.100000001490116...
        if (kind == FieldKind::Float4) d = double(float(*d));
        row.addPod(*d);
        return;
    }
    case FieldKind::Decimal: {
        const auto d = toDecimal(value);
        if (!d) refuse(field, value, NumberRefusal);
        try {
            // The value is brought to the column's decimals and kept as integer units, so at 2
            // decimals 12.5 becomes 1250. A rescale that overflows is reported as out of range,
            // with the value's own text.
            row.addPod(d->rescaled(field.decimals).units());
        } catch (const std::overflow_error&) {
            outOfRange(field, d->toString());
        }
        return;
    }
    case FieldKind::Date: {
        QDate d;
        if (value.kind() == Value::Kind::Date || value.kind() == Value::Kind::DateTime) d = value.asDate();
        else if (value.kind() == Value::Kind::Text) d = parseDate(value.asText().trimmed());
        if (!d.isValid()) refuse(field, value, DateRefusal);
        // Only the Julian day is kept, so a date-time value loses its time here.
        row.addPod(static_cast<std::int64_t>(d.toJulianDay()));
        return;
    }
    case FieldKind::Time: {
        QTime t;
        if (value.kind() == Value::Kind::Time || value.kind() == Value::Kind::DateTime) t = value.asTime();
        else if (value.kind() == Value::Kind::Text) t = parseTime(value.asText().trimmed());
        if (!t.isValid()) refuse(field, value, TimeRefusal);
        row.addPod(static_cast<std::int32_t>(t.msecsSinceStartOfDay()));
        return;
    }
    case FieldKind::DateTime:
        storeDateTime(row, field, value);
        return;
    default:
        break;
    }
    refuse(field, value, OtherRefusal);
}

Value loadValue(const FieldDef& field, std::string_view s)
{
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::FixedText:
    case FieldKind::Memo:
        return Value(cp1252::decode(s.data(), qsizetype(s.size())));
    case FieldKind::WideText:
        // The byte count is halved into UTF-16 code units, matching how storeText wrote them.
        return Value(QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size() / sizeof(QChar))));
    case FieldKind::Binary:
        return Value(QByteArray(s.data(), qsizetype(s.size())));
    case FieldKind::Boolean:
        return Value(readPod<std::uint8_t>(s) != 0);
    case FieldKind::Float4:
    case FieldKind::Float8:
        return Value(readPod<double>(s));
    case FieldKind::Decimal:
        // The stored units are read back at the column's own decimals, so the stored and loaded
        // scales agree.
        return Value(::Decimal(readPod<std::int64_t>(s), field.decimals));
    case FieldKind::Date:
        return Value(QDate::fromJulianDay(readPod<std::int64_t>(s)));
    case FieldKind::Time:
        return Value(QTime::fromMSecsSinceStartOfDay(readPod<std::int32_t>(s)));
    case FieldKind::DateTime:
        // A date-time comes back marked as UTC, built from the day at offset 0 and the
        // milliseconds at offset 8.
        return Value(QDateTime(QDate::fromJulianDay(readPod<std::int64_t>(s)),
                               QTime::fromMSecsSinceStartOfDay(readPod<std::int32_t>(s.substr(8))), Qt::UTC));
    default:
        // Every integer kind is stored as int64, whatever its width.
        return Value(readPod<std::int64_t>(s));
    }
}

int compareStored(const FieldDef& field, std::string_view a, std::string_view b, bool caseInsensitive)
{
    auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::FixedText:
    case FieldKind::Memo:
        return compareText(a, b, caseInsensitive);
    case FieldKind::WideText: {
        // Wide text is decoded and compared by Qt's rules rather than by the Windows-1252 order,
        // and the result is reduced to -1, 0 or 1.
        const QString x = loadValue(field, a).asText();
        const QString y = loadValue(field, b).asText();
        const int c = x.compare(y, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return three(c, 0);
    }
    case FieldKind::Binary:
        // Bytes compare as memcmp does, with a shorter prefix first.
        return three(a.compare(b), 0);
    case FieldKind::Boolean:
        return three(readPod<std::uint8_t>(a), readPod<std::uint8_t>(b));
    case FieldKind::Float4:
    case FieldKind::Float8:
        return three(readPod<double>(a), readPod<double>(b));
    case FieldKind::Time:
        return three(readPod<std::int32_t>(a), readPod<std::int32_t>(b));
    case FieldKind::DateTime: {
        const int c = three(readPod<std::int64_t>(a), readPod<std::int64_t>(b));
        // The day decides; only on the same day do the milliseconds at offset 8 decide.
        return c ? c : three(readPod<std::int32_t>(a.substr(8)), readPod<std::int32_t>(b.substr(8)));
    }
    default:   // integers, Decimal (one scale per column), Date
        return three(readPod<std::int64_t>(a), readPod<std::int64_t>(b));
    }
}

} // namespace data::detail
