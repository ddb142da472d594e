/*
 * Parses whole numbers by hand. tryParse walks the text once: it skips leading spaces, takes one
 * sign and a "$" or "0x"/"0X" prefix, then accumulates digits in an unsigned 64-bit value. toInt
 * and toIntDef narrow that result to int and differ only in what they do when parsing fails or the
 * value does not fit.
 */
#include "platform/text/IntegerText.h"

#include "platform/text/ConvertError.h"

#include <limits>

namespace integertext {

std::optional<std::int64_t> tryParse(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, and empty or all-blank text, give nullopt: "0x",
    // "-" and "   " all fail.
    if (i >= n) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // Any other character ends the parse with nullopt, trailing blanks included: " -$1F" gives
        // -31, but "12 " fails.
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    }
    const auto signedValue = std::int64_t(value);
    return negative ? -signedValue : signedValue;
}

int toInt(const QString& text)
{
    const auto v = tryParse(text);
    if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min())
        throw ConvertError(QStringLiteral("'%1' não é um número inteiro válido.").arg(text));
    return int(*v);
}

int toIntDef(const QString& text, int fallback)
{
    const auto v = tryParse(text);
    if (!v || *v > std::numeric_limits<int>::max() || *v < std::numeric_limits<int>::min()) return fallback;
    return int(*v);
}

} // namespace integertext
