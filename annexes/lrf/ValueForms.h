#pragma once

#include "platform/Error.h"
#include "platform/data/Value.h"
#include "platform/money/Decimal.h"

#include <QString>

namespace lrf {

// A row value that cannot be written in its field (an amount column that holds
// no number). The file being written is reported as not created.
class FieldError : public Error {
public:
    using Error::Error;
};

// An amount column read as a fixed-point currency value (four decimals); a sum
// over no rows (NULL) reads as zero. Throws FieldError for a value that is no number.
Decimal currencyValue(const Value& value);

// "0.00": two decimals rounded half away from zero, no thousands separator,
// `decimalSeparator` between units and cents, "-" before a negative amount.
// An amount that rounds to zero is written without a sign ("0,00", never "-0,00").
QString amountText(const Decimal& amount, QChar decimalSeparator);

// A stored revenue code ("1112.04.31.00") in the form d.d.d.d.dd.dd
// ("1.1.1.2.04.31"): characters 1 to 4 each followed by ".", characters 6
// and 7, ".", characters 9 and 10; a shorter code gives what is there.
QString revenueCodeText(const QString& storedCode);

// A code or text column as the database returns it (NULL is empty).
QString plainText(const Value& value);

} // namespace lrf
