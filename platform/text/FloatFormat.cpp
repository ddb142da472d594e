/*
 * Formats numbers as text: general notation with 15 significant digits, picture strings, and a
 * fixed count of decimals with grouping, using the separators passed in. General notation reduces
 * a double or a Decimal to sign, significant digits and exponent, then places the separator or
 * writes an E exponent. Pictures work on Decimal values: a double is converted by
 * decimalFromDouble, the picture is split into sections, shapeOf counts placeholders, and
 * applySection rounds and walks the section writing digits, separators and literals.
 */
#include "platform/text/FloatFormat.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace floatformat {
namespace {

// Digits and exponent of |value| rounded to `significant` digits:
// value = 0.d1d2d3... x 10^(exponent+1), i.e. d1 is at 10^exponent.
struct Scientific {
    QString digits;   // no trailing zeros, at least one digit
    int exponent = 0;
    bool negative = false;
};

Scientific scientificOf(double value, int significant)
{
    Scientific s;
    // Qt does the rounding: e.g. 123.45 at 15 digits is "1.23450000000000e+02", read as digits
    // "12345" and exponent 2 once the point and trailing zeros are dropped.
    const QByteArray text = QByteArray::number(value, 'e', significant - 1);   // "-1.23450000000000e+02"
    qsizetype i = 0;
    if (text.startsWith('-')) {
        s.negative = true;
        ++i;
    }
    const qsizetype e = text.indexOf('e');
    for (qsizetype k = i; k < e; ++k)
        if (text[k] != '.') s.digits += QLatin1Char(text[k]);
    s.exponent = text.mid(e + 1).toInt();
    while (s.digits.size() > 1 && s.digits.back() == QLatin1Char('0')) s.digits.chop(1);
    return s;
}

Scientific scientificOf(const Decimal& value, int significant)
{
    Scientific s;
    s.negative = value.isNegative();
    QString digits = value.abs().toString();
    digits.remove(QLatin1Char('.'));
    const qsizetype lead = [&] {
        qsizetype k = 0;
        while (k < digits.size() && digits[k] == QLatin1Char('0')) ++k;
        return k;
    }();
    if (lead == digits.size()) return {QStringLiteral("0"), 0, false};
    // position of the first significant digit relative to the point
    const int integerDigits = int(digits.size()) - value.scale();
    s.exponent = integerDigits - int(lead) - 1;
    QString sig = digits.mid(lead);
    if (sig.size() > significant) {
        // round half away from zero at `significant` digits
        const bool up = sig[significant].unicode() >= '5';
        sig.truncate(significant);
        if (up) {
            qsizetype k = sig.size() - 1;
            while (k >= 0 && sig[k] == QLatin1Char('9')) sig[k--] = QLatin1Char('0');
            if (k < 0) {
                sig.prepend(QLatin1Char('1'));
                sig.chop(1);
                ++s.exponent;
            } else {
                sig[k] = QChar(sig[k].unicode() + 1);
            }
        }
    }
    while (sig.size() > 1 && sig.back() == QLatin1Char('0')) sig.chop(1);
    s.digits = sig;
    return s;
}

QString generalText(const Scientific& s, const Separators& sep)
{
    if (s.digits == QLatin1String("0")) return QStringLiteral("0");
    QString out;
    if (s.negative) out += QLatin1Char('-');
    const int n = int(s.digits.size());
    // Scientific form outside exponents -5..14, with no plus sign: digits "12345" give "1,2345E20"
    // at exponent 20 and "1,2345E-7" at -7 when the decimal separator is a comma.
    if (s.exponent >= 15 || s.exponent < -5) {
        out += s.digits[0];
        if (n > 1) out += sep.decimal + s.digits.mid(1);
        out += QLatin1Char('E');
        if (s.exponent < 0) out += QLatin1Char('-');
        out += QString::number(std::abs(s.exponent));
        return out;
    }
    // Exponent -3 with digits "5" gives "0,005"; digits "12" at exponent 4 are padded to "12000";
    // "12345" at exponent 2 splits as "123,45".
    if (s.exponent < 0) {
        out += QLatin1Char('0') + QString(sep.decimal) + QString(-s.exponent - 1, QLatin1Char('0')) + s.digits;
    } else if (n <= s.exponent + 1) {
        out += s.digits + QString(s.exponent + 1 - n, QLatin1Char('0'));
    } else {
        out += s.digits.left(s.exponent + 1) + sep.decimal + s.digits.mid(s.exponent + 1);
    }
    return out;
}

QString grouped(const QString& integerDigits, QChar thousands)
{
    if (thousands.isNull()) return integerDigits;
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The separator goes before a digit when the count of digits from it to the end is a
        // multiple of three: "1234567" becomes "1.234.567" with a dot.
        if (i > 0 && (n - i) % 3 == 0) out += thousands;
        out += integerDigits[i];
    }
    return out;
}

// Splits a picture into its sections at ";" outside quotes.
QStringList sectionsOf(const QString& picture)
{
    QStringList out;
    QString current;
    QChar quote;
    // Quote characters stay in the section text and a quoted ";" does not split, so "0;'a;b'"
    // gives two sections; applySection reads the quotes again.
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    out << current;
    return out;
}

struct PictureShape {
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;    // placeholders from the first "0" to the point
    int decimalPlaceholders = 0;
    int minDecimals = 0;         // up to the last "0" after the point
    bool grouping = false;
};

PictureShape shapeOf(const QString& section)
{
    // E.g. "#,##0.0#" has 4 integer placeholders with 1 required, 2 decimal placeholders with 1
    // required, and grouping; a "#" after the first integer "0" also counts as required, and
    // quoted text is skipped.
    PictureShape shape;
    QChar quote;
    bool afterPoint = false;
    bool seenZero = false;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint) shape.grouping = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++shape.decimalPlaceholders;
                if (c == QLatin1Char('0')) shape.minDecimals = shape.decimalPlaceholders;
            } else {
                ++shape.integerPlaceholders;
                if (c == QLatin1Char('0')) seenZero = true;
                if (seenZero) ++shape.minIntegerDigits;
            }
        }
    }
    return shape;
}

QString applySection(const QString& section, const Decimal& magnitude, bool minus, const Separators& sep)
{
    const PictureShape shape = shapeOf(section);
    // The section's decimal placeholders set the rounding; an integer part "0" is then dropped, so
    // "#.##" writes 0.5 as ".5" unless "0" placeholders ask for digits.
    const Decimal rounded = magnitude.rescaled(shape.decimalPlaceholders);
    QString text = rounded.toString();
    QString integerDigits = text;
    QString decimals;
    if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0) {
        integerDigits = text.left(point);
        decimals = text.mid(point + 1);
    }
    if (integerDigits == QLatin1String("0")) integerDigits.clear();
    if (integerDigits.size() < shape.minIntegerDigits)
        integerDigits.prepend(QString(shape.minIntegerDigits - integerDigits.size(), QLatin1Char('0')));
    while (decimals.size() > shape.minDecimals && decimals.back() == QLatin1Char('0')) decimals.chop(1);

    const int digitCount = int(integerDigits.size());
    QString out;
    // The sign is written only when the rounded value is non-zero: -0.001 under "0.00" gives
    // "0.00".
    if (minus && !rounded.isZero()) out += QLatin1Char('-');
    QChar quote;
    int integerSeen = 0;      // integer placeholders met so far
    int decimalSeen = 0;
    bool afterPoint = false;
    auto emitDigit = [&](int index) {   // index into integerDigits
        out += integerDigits[index];
        const int remaining = digitCount - index - 1;
        if (shape.grouping && remaining > 0 && remaining % 3 == 0 && !sep.thousands.isNull()) out += sep.thousands;
    };
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (decimalSeen < decimals.size()) out += decimals[decimalSeen];
                ++decimalSeen;
                continue;
            }
            // The k-th integer placeholder from the right writes the k-th digit
            // from the right; the first placeholder also writes every digit
            // beyond the placeholders.
            const int fromRight = shape.integerPlaceholders - integerSeen;   // 1-based
            // E.g. "#,##0" and 1234567: the first placeholder has index 3, so it writes 1, 2, 3
            // and then 4, with separators after 1 and 4; a negative index writes nothing.
            const int index = digitCount - fromRight;
            if (integerSeen == 0)
                for (int k = 0; k < index; ++k) emitDigit(k);
            if (index >= 0) emitDigit(index);
            ++integerSeen;
        } else if (c == QLatin1Char('.')) {
            // The decimal separator is written only when decimals remain, so "0.##" writes 3 as
            // "3".
            if (!afterPoint && !decimals.isEmpty()) out += sep.decimal;
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // grouping marker, writes nothing
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<Decimal> decimalFromDouble(double value, int significant)
{
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0) return Decimal(0, 0);
    const Scientific s = scientificOf(value, significant);
    // value = digits x 10^(exponent - (digits - 1))
    int power = s.exponent - int(s.digits.size() - 1);
    QString digits = s.digits;
    if (power >= 0) {
        // Whole numbers over 18 digits are refused: 1e20 is "1" followed by 20 zeros.
        if (digits.size() + power > 18) return std::nullopt;
        digits += QString(power, QLatin1Char('0'));
        power = 0;
    }
    const int scale = -power;
    // Scales past kMaxScale are rounded to it by rescaled; past twice kMaxScale the value is zero
    // straight away.
    if (scale > 2 * Decimal::kMaxScale) return Decimal(0, 0);   // below 10^-21: nothing left at 18 decimals
    const qint64 units = digits.toLongLong();
    const Decimal exact(s.negative ? -units : units, scale);
    return scale > Decimal::kMaxScale ? exact.rescaled(Decimal::kMaxScale) : exact;
}

std::optional<Decimal> decimalWithin(double value, int decimals)
{
    if (!std::isfinite(value)) return std::nullopt;
    const auto fits = [decimals](const std::optional<Decimal>& d) { return d && d->scale() <= decimals; };
    // Neither reading keeps trailing zeros: its scale is its count of decimals.
    const std::optional<Decimal> shortest =
        Decimal::parse(QString::number(value, 'f', QLocale::FloatingPointShortest));
    // The shortest text that reads back as the same double is tried first, the rounded reading
    // second: 0.1 + 0.2 reads as 0.30000000000000004, 17 decimals, so under 2 decimals only the
    // rounded reading can fit.
    if (fits(shortest)) return shortest;
    if (const std::optional<Decimal> read = decimalFromDouble(value); fits(read)) return read;
    return std::nullopt;
}

double nearestDouble(const Decimal& value)
{
    const QByteArray text = value.toString().toLatin1();
    double number = 0;
    // from_chars leaves number untouched when the text does not parse, so such a value gives 0.
    std::from_chars(text.constData(), text.constData() + text.size(), number);
    return number;
}

QString floatToStr(double value, const Separators& sep)
{
    // Positive and negative zero both give "0"; e.g. 1/3 with a comma separator gives
    // "0,333333333333333".
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0) return QStringLiteral("0");
    return generalText(scientificOf(value, 15), sep);
}

QString floatToStr(const Decimal& value, const Separators& sep)
{
    return generalText(scientificOf(value, 15), sep);
}

QString formatFloat(const QString& picture, const Decimal& value, const Separators& sep)
{
    if (picture.isEmpty()) return floatToStr(value, sep);
    const QStringList sections = sectionsOf(picture);
    QString section = sections[0];
    bool minus = value.isNegative();
    // A non-empty second section formats negatives and carries its own sign, so none is added; a
    // non-empty third replaces values that round to zero at the chosen section's decimals:
    // "0.00;(0.00);-" writes -0.004 as "-".
    if (minus && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        minus = false;
    }
    const Decimal magnitude = value.abs();
    const PictureShape shape = shapeOf(section);
    if (sections.size() > 2 && !sections[2].isEmpty() && magnitude.rescaled(shape.decimalPlaceholders).isZero())
        return applySection(sections[2], Decimal(0, 0), false, sep);
    return applySection(section, magnitude, minus, sep);
}

QString formatFloat(const QString& picture, double value, const Separators& sep)
{
    const auto d = decimalFromDouble(value);
    // Values decimalFromDouble cannot hold fall back to general text, ignoring the picture: 1e25
    // under "0.00" gives "1E25".
    if (!d) return floatToStr(value, sep);
    return formatFloat(picture, *d, sep);
}

QString formatNumber(const Decimal& value, int decimals, const Separators& sep)
{
    // E.g. 1234567.891 at 2 decimals with dot and comma gives "1.234.567,89"; with 0 decimals no
    // separator or fraction is written.
    const Decimal rounded = value.rescaled(decimals);
    QString text = rounded.abs().toString();
    QString integerDigits = text;
    QString fraction;
    if (const qsizetype point = text.indexOf(QLatin1Char('.')); point >= 0) {
        integerDigits = text.left(point);
        fraction = text.mid(point + 1);
    }
    QString out = rounded.isNegative() ? QStringLiteral("-") : QString();
    out += grouped(integerDigits, sep.thousands);
    if (decimals > 0) out += sep.decimal + fraction;
    return out;
}

} // namespace floatformat
