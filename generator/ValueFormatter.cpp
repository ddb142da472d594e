/*
 * Turns source values into the text a court file holds for each layout column, and reads amounts
 * and dates back from their text forms. formatByLetter maps the kind letter to a FormatKind and
 * hands over to formatValue, which sends each kind down its own path. Dates go through dateOf and
 * formatDate. Amounts go through amountOf, then formatAmount. Texts and integers go through
 * sourceText. Any value a kind cannot read, and any unknown letter, ends in a FormatError that
 * carries the layout, the column and the value's source text.
 */
#include "generator/ValueFormatter.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Regional.h"

#include <QLocale>
#include <cmath>
#include <cstdint>

namespace gen {

namespace {

constexpr int AmountWorkingScale = 4;   // amounts are held to four decimals before they are written

// Multiplies by ten n times: n = 3 gives 1000; n = 0 gives 1.
std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// The amount kept to `scale` decimals, ties to the even last digit.
Decimal roundHalfEven(const Decimal& d, int scale)
{
    // Already at or below the wanted scale: there is nothing to drop, so the value comes back
    // unchanged.
    if (d.scale() <= scale) return d;
    const std::int64_t divisor = pow10(d.scale() - scale);
    // Integer division truncates toward zero, so q is the kept part and r is the dropped part,
    // with the sign of the units. Worked example at scale 5 to 4: units 12355 give q = 1235 and r
    // = 5.
    std::int64_t q = d.units() / divisor;
    const std::int64_t r = d.units() % divisor;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    // A remainder above half always moves q away from zero. An exact half moves q only when q is
    // odd. So 12355 (q = 1235, odd) becomes 1236, while 12345 (q = 1234, even) stays 1234. For
    // -12355, q moves down to -1236.
    if (twice > divisor || (twice == divisor && q % 2 != 0)) q += d.units() < 0 ? -1 : 1;
    return Decimal(q, scale);
}

std::optional<Decimal> decimalOfDouble(double v)
{
    // NaN and infinities give no amount, so formatValue reports them as unreadable.
    if (!std::isfinite(v)) return std::nullopt;
    // The shortest decimal text that reads back as the same double, so 0.1 becomes the decimal 0.1
    // and not its long binary expansion.
    return Decimal::parse(QString::number(v, 'f', QLocale::FloatingPointShortest));
}

bool isEmptyValue(const Value& v)
{
    // Only null or a zero-length text counts as empty. A text of blanks is not empty and goes on
    // to be read.
    return v.isNull() || (v.kind() == Value::Kind::Text && v.asText().isEmpty());
}

// The value as the text a text or integer column receives: the text the
// system shows for a field of its type ("AsString"). Numbers are written as
// the regional settings write them (12,5 for a NUMERIC 12.50), not in the
// point notation of the court's amounts.
QString sourceText(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Bool: return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Int: return QString::number(v.asInt());
    // A non-finite float shows as an empty text rather than being passed to the regional writer.
    case Value::Kind::Float: return std::isfinite(v.asDouble()) ? regional().floatToStr(v.asDouble()) : QString();
    case Value::Kind::Decimal: return regional().floatToStr(v.asDecimal());
    case Value::Kind::Date: return formatDate(v.asDate());
    case Value::Kind::Time: return v.asTime().toString(QStringLiteral("HH:mm:ss"));
    case Value::Kind::DateTime: {
        const QDateTime dt = v.asDateTime();
        // At midnight only the date is shown. Any other time follows the date after one blank.
        if (dt.time() == QTime(0, 0)) return formatDate(dt.date());
        return formatDate(dt.date()) + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case Value::Kind::Text: return v.asText();
    // Byte values are read as Windows-1252 text.
    case Value::Kind::Bytes: return cp1252::decode(v.asBytes());
    }
    return {};
}

std::optional<Decimal> amountOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Int:
    // Integers and decimals both come back through asDecimal. Bool, date, time and byte values
    // fall to the default and give no amount.
    case Value::Kind::Decimal: return v.asDecimal();
    case Value::Kind::Float: return decimalOfDouble(v.asDouble());
    case Value::Kind::Text: return parseAmountText(v.asText());
    default: return std::nullopt;
    }
}

std::optional<QDate> dateOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Date:
    // A date and time keeps only its date part. Texts must pass parseDateText.
    case Value::Kind::DateTime: return v.asDate();
    case Value::Kind::Text: return parseDateText(v.asText());
    default: return std::nullopt;
    }
}

// The letter a kind is written with in error messages, the inverse of formatKindFromLetter.
QChar kindLetter(FormatKind kind)
{
    switch (kind) {
    case FormatKind::Date: return QLatin1Char('D');
    case FormatKind::Amount: return QLatin1Char('V');
    case FormatKind::Text: return QLatin1Char('S');
    case FormatKind::Integer: return QLatin1Char('I');
    }
    return QLatin1Char('?');
}

[[noreturn]] void throwUnreadable(FormatKind kind, const Value& v, const ColumnRef& where)
{
    const QString value = sourceText(v);
    // Only the Date and Amount paths call this, so any kind other than Amount is worded as an
    // invalid date.
    const QString what = kind == FormatKind::Amount ? QStringLiteral("Valor numérico inválido")
                                                    : QStringLiteral("Data inválida");
    throw FormatError(what + QStringLiteral(" \"") + value + QStringLiteral("\" na coluna ")
                          + where.column.toString() + QStringLiteral(" do layout ") + where.layout.toString()
                          + QStringLiteral(" (formato ") + kindLetter(kind) + QStringLiteral(")."),
                      where.layout.toString(), where.column.toString(), value);
}

void appendTwoDigits(QString& out, int n)
{
    // The arithmetic assumes 0 to 99, which day and month numbers always satisfy.
    out.append(QLatin1Char(char('0' + n / 10)));
    out.append(QLatin1Char(char('0' + n % 10)));
}

bool allAsciiDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // The loop accepts an empty view, so emptiness is rejected here. A blank date part therefore
    // fails.
    return !s.isEmpty();
}

} // namespace

FormatError::FormatError(const QString& message, QString layout, QString column, QString value)
    : Error(message), m_layout(std::move(layout)),
      m_column(std::move(column)), m_value(std::move(value))
{
}

std::optional<FormatKind> formatKindFromLetter(QAnyStringView letter)
{
    // Only a single character can name a kind: "DD" or "" gives nullopt.
    if (letter.size() != 1) return std::nullopt;
    switch (letter.front().toUpper().unicode()) {
    case 'D': return FormatKind::Date;
    case 'V': return FormatKind::Amount;
    case 'S': return FormatKind::Text;
    case 'I': return FormatKind::Integer;
    default: return std::nullopt;
    }
}

QString formatByLetter(QAnyStringView kind, const Value& value, int width, const ColumnRef& where)
{
    const auto k = formatKindFromLetter(kind);
    if (!k) {
        const QString letter = kind.toString();
        // The error still carries the value's source text, the same as an unreadable value would.
        throw FormatError(QStringLiteral("Formato \"") + letter + QStringLiteral("\" desconhecido na coluna ")
                              + where.column.toString() + QStringLiteral(" do layout ")
                              + where.layout.toString() + QLatin1Char('.'),
                          where.layout.toString(), where.column.toString(), sourceText(value));
    }
    return formatValue(*k, value, width, where);
}

QString formatValue(FormatKind kind, const Value& value, int width, const ColumnRef& where)
{
    const bool empty = isEmptyValue(value);
    switch (kind) {
    // Each case returns or throws, so nothing falls through to the next kind.
    case FormatKind::Date: {
        if (empty) return QStringLiteral("00/00/0000");
        const auto d = dateOf(value);
        if (!d) throwUnreadable(kind, value, where);
        return formatDate(*d);
    }
    case FormatKind::Amount: {
        if (empty) return QStringLiteral("0.00");
        const auto a = amountOf(value);
        if (!a) throwUnreadable(kind, value, where);
        try {
            return formatAmount(*a, width);
        } catch (const std::overflow_error&) {
            throwUnreadable(kind, value, where);
        }
    }
    case FormatKind::Text:
        // Texts are cut and never padded. A width of zero or less gives an empty text, and a null
        // value gives an empty text through sourceText.
        return width <= 0 ? QString() : sourceText(value).left(width);
    case FormatKind::Integer:
        // A non-empty value is written as its source text unchanged, so a float arrives in the
        // regional form, with its decimal comma.
        return empty ? QStringLiteral("0") : sourceText(value);
    }
    return {};
}

QString formatAmount(const Decimal& amount, int width)
{
    // Worked example: 2.34565 first becomes 2.3456 (an exact half, with the even digit kept), and
    // only then drops to two decimals, or one when the width is 1.
    const int decimals = width == 1 ? 1 : 2;
    return roundHalfEven(amount, AmountWorkingScale).rescaled(decimals).toString();
}

QString formatDate(const QDate& date)
{
    // Besides invalid dates, years outside 1 to 9999 also give the zero date, since they cannot be
    // written in four digits.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return QStringLiteral("00/00/0000");
    QString out;
    out.reserve(10);
    appendTwoDigits(out, date.day());
    out.append(QLatin1Char('/'));
    appendTwoDigits(out, date.month());
    out.append(QLatin1Char('/'));
    // Years below 1000 are padded, so year 5 becomes "0005".
    out.append(QString::number(date.year()).rightJustified(4, QLatin1Char('0')));
    return out;
}

std::optional<Decimal> parseAmountText(const QString& text)
{
    const bool comma = text.contains(QLatin1Char(','));
    // A text holding both separators is refused outright: "1.234,56" gives nullopt, and is not
    // read with a thousands separator.
    if (comma && text.contains(QLatin1Char('.'))) return std::nullopt;
    return comma ? Decimal::parse(text, QLatin1Char(',')) : Decimal::parse(text);
}

std::optional<QDate> parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    const QStringList parts = t.split(QLatin1Char('/'));
    // Exactly two slashes are required, so "5-3-1999" and texts carrying a time part are refused.
    if (parts.size() != 3) return std::nullopt;
    const QString& day = parts[0];
    const QString& month = parts[1];
    const QString& year = parts[2];
    // Day and month take one or two digits and the year exactly four. A two-digit year is
    // rejected, not widened.
    if (!allAsciiDigits(day) || day.size() > 2 || !allAsciiDigits(month) || month.size() > 2
        || !allAsciiDigits(year) || year.size() != 4)
        return std::nullopt;
    const QDate d(year.toInt(), month.toInt(), day.toInt());
    // The parts may be well formed yet name no day, such as day 31 of a 30-day month. QDate then
    // marks the date invalid.
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace gen
