#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Whole numbers read from text the way the program has always read them:
// leading blanks are skipped, an optional sign, decimal digits or hexadecimal
// after "$" or "0x"; nothing may follow the digits.
namespace integertext {

std::optional<std::int64_t> tryParse(const QString& text);
// Throws ConvertError "'<text>' não é um número inteiro válido.".
int toInt(const QString& text);
int toIntDef(const QString& text, int fallback);

} // namespace integertext
