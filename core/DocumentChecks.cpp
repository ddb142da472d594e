#include "core/DocumentChecks.h"

#include <vector>

namespace {

// Collects the digits of text; false when it holds a character not allowed.
bool digitsOf(const QString& text, std::vector<int>& digits)
{
    static const QString allowed = QStringLiteral(" .-/_");
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.push_back(c.unicode() - '0');
        else if (!allowed.contains(c)) return false;
    }
    return true;
}

bool allEqual(const std::vector<int>& digits)
{
    for (const int d : digits)
        if (d != digits.front()) return false;
    return true;
}

// Check digit over the first `count` digits with the given weights (applied
// from the first digit): 11 - (sum mod 11), or 0 when the rest is below 2.
int checkDigit(const std::vector<int>& digits, const std::vector<int>& weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) sum += digits[i] * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool valid(const QString& text, size_t length, const std::vector<int>& first, const std::vector<int>& second)
{
    std::vector<int> digits;
    if (!digitsOf(text, digits)) return false;
    if (digits.empty()) return true;
    if (digits.size() != length || allEqual(digits)) return false;
    return checkDigit(digits, first) == digits[length - 2] && checkDigit(digits, second) == digits[length - 1];
}

} // namespace

bool isValidCpf(const QString& text)
{
    return valid(text, 11, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool isValidCnpj(const QString& text)
{
    return valid(text, 14, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}
