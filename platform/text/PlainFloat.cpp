#include "platform/text/PlainFloat.h"

namespace floatformat {

QString plainFloatToStr(double value, const Separators& sep)
{
    const std::optional<Decimal> plain = decimalFromDouble(value);
    // A scale at the limit may have been rounded, a zero may be a tiny number.
    if (!plain || plain->scale() >= Decimal::kMaxScale || (plain->isZero() && value != 0))
        return floatToStr(value, sep);
    return plain->toString().replace(QLatin1Char('.'), sep.decimal);
}

} // namespace floatformat
