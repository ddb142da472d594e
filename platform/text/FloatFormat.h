#pragma once

#include "platform/money/Decimal.h"

#include <QChar>
#include <QString>
#include <optional>

// Number-to-text conversions in the forms the program's texts use: shortest
// form with up to 15 significant digits, pictures with "0", "#", "." and ",",
// and fixed decimals with thousands grouping. The separators are given by the
// caller (normally the regional settings, see Regional).
namespace floatformat {

struct Separators {
    QChar decimal = QLatin1Char(',');
    QChar thousands = QLatin1Char('.');   // null: no grouping
};

// The decimal value a double stands for when read to `significant` digits
// (a double carries 15): 1.005 gives 1.005, 0.1 + 0.2 gives 0.3. Trailing
// zeros are dropped. nullopt for NaN, infinities and values whose units do
// not fit in a Decimal.
std::optional<Decimal> decimalFromDouble(double value, int significant = 15);

// The number with at most `decimals` decimals that a stored double stands
// for: the double nearest to it (its shortest round-trip form has no more
// decimals), or a double off it by the noise of float arithmetic, which reads
// as it to the 15 significant digits a double carries (33 - 7.24 gives
// 25.759999999999998, which is 25.76). nullopt for a double that holds more
// decimals (10.555 at two), NaN and infinities.
std::optional<Decimal> decimalWithin(double value, int decimals);

// The double nearest to the decimal, as a file of 8-byte floats keeps it: its
// shortest round-trip form is the decimal again for up to 15 significant
// digits (and for more, when the double can tell them apart).
double nearestDouble(const Decimal& value);

// FloatToStr: up to 15 significant digits, no thousands separator, trailing
// zeros dropped; scientific form ("1,5E-6", "1E20") for values below 0.00001
// or with more than 15 integer digits. NaN and infinities: "NAN", "INF", "-INF".
QString floatToStr(double value, const Separators& sep);
// The same for an exact decimal (rounded half away from zero to 15
// significant digits).
QString floatToStr(const Decimal& value, const Separators& sep);

// FormatFloat with a picture: up to three sections "positive;negative;zero";
// "0" a digit always written, "#" a digit written when significant, "." the
// place of the decimal separator, "," anywhere in the integer part turns on
// thousands grouping, text between single or double quotes and any other
// character are written as they stand. The value is rounded half away from
// zero to the number of decimal placeholders. An empty picture gives
// floatToStr. (Scientific pictures with "E+" are not used by the program
// and are written literally.)
QString formatFloat(const QString& picture, const Decimal& value, const Separators& sep);
QString formatFloat(const QString& picture, double value, const Separators& sep);

// The amount with thousands grouping and exactly `decimals` decimals
// (number format with thousands separators): "1.234,50", "-0,01".
QString formatNumber(const Decimal& value, int decimals, const Separators& sep);

} // namespace floatformat
