#pragma once

#include "platform/money/Decimal.h"

#include <QString>

// An amount of money written out in Portuguese words, as the cash-balance
// term prints it: "um mil, duzentos e trinta e quatro reais",
// "um real e cinquenta centavos", "um milhão de reais". The amount is taken
// at two decimals (half away from zero). Zero and amounts of one trillion or
// more give an empty text; a negative amount gives the words of its absolute
// value (the printed figure carries the sign).
QString amountInWords(const Decimal& amount);
