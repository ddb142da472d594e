#pragma once

#include "platform/text/FloatFormat.h"

namespace floatformat {

// A double's 15 significant digits (as floatToStr reads it) in plain
// decimals, without scientific form or thousands separator: 1e-7 gives
// "0,0000001", where floatToStr gives "1E-7". A number that takes more than
// eighteen digits before the separator or seventeen after it (1E20, 1E-18)
// is written as floatToStr writes it.
QString plainFloatToStr(double value, const Separators& sep);

} // namespace floatformat
