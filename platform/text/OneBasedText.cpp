/*
 * Maps 1-based positions onto QString's 0-based indexOf and mid, clamping indexes below 1 to 1 and
 * giving 0 or an empty string past the end.
 */
#include "platform/text/OneBasedText.h"

#include <algorithm>

namespace onebased {

int pos(const QString& needle, const QString& text, int from)
{
    if (needle.isEmpty() || from > text.size()) return 0;
    // pos("b", "abcb", 3) searches from index 2 and returns 4.
    const qsizetype at = text.indexOf(needle, std::max(from, 1) - 1);
    return at < 0 ? 0 : int(at) + 1;
}

QString copy(const QString& text, int index, int count)
{
    if (index < 1) index = 1;
    if (count <= 0 || index > text.size()) return {};
    return text.mid(index - 1, count);
}

QString copyFrom(const QString& text, int index)
{
    if (index < 1) index = 1;
    if (index > text.size()) return {};
    return text.mid(index - 1);
}

} // namespace onebased
