#pragma once

#include "platform/money/Decimal.h"

#include <QString>

// Rounding and the picture layout of amounts. Neither depends on the
// machine's regional settings: the picture always uses "." for groups and
// "," for decimals, as the masks are written.

// x rounded half away from zero to the given decimals (a value that already
// has fewer decimals is returned unchanged).
Decimal roundDecimal(const Decimal& x, int decimals);
// The same for a binary number, read to its 15 significant digits first, so
// that 1.005 rounds to 1.01.
double roundDecimal(double x, int decimals);

// The amount laid out on a numeric picture such as "###.###.##0,00": the
// decimals are the characters after the first "," of the mask; groups are
// marked with "." where the mask has them; the result is left-padded with
// blanks to the mask's length; a "-" right before a group mark moves over
// it. formatOnPicture("###.###.##0,00", 1234.5) = "      1.234,50".
QString formatOnPicture(const QString& mask, const Decimal& x);
QString formatOnPicture(const QString& mask, double x);
