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
