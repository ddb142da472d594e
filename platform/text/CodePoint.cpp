/*
 * Writes a code as "U+" and four or more uppercase hex digits.
 */
#include "platform/text/CodePoint.h"

namespace codepoint {

QString name(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace codepoint
