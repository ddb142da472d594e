/*
 * Computes the level of a dotted revenue code and the N1..N7 chain of its ancestors. levelsOf
 * walks from level 7 down, asking the caller's ParentOf for each parent and rewriting it in the
 * levels notation.
 */
#include "core/RevenueLevels.h"

#include "core/RevenueCodes.h"

#include <QStringList>

namespace revenue {
namespace {

bool isZeroGroup(const QString& group)
{
    // rightJustified pads but never cuts, so "", "0" and "00" count as zero, while a group of
    // three or more characters never does.
    return group.rightJustified(2, QLatin1Char('0')) == QLatin1String("00");
}

} // namespace

int codeLevel(const QString& notation)
{
    const QStringList groups = notation.split(QLatin1Char('.'));
    int level = 1;
    // Only the first seven groups count. "1.0.0.0.00.00.00" and an all-zero code are both of level
    // 1.
    for (int i = 0; i < groups.size() && i < 7; ++i)
        if (!isZeroGroup(groups[i]))
            level = i + 1;
    return level;
}

bool allZero(const QString& notation)
{
    const QStringList groups = notation.split(QLatin1Char('.'));
    for (const QString& group : groups)
        if (!isZeroGroup(group))
            return false;
    return true;
}

std::optional<std::array<QString, 7>> levelsOf(const QString& notation, const ParentOf& parentOf)
{
    // The code must be known to parentOf; here only the presence of its parent is used, not its
    // value.
    if (!parentOf(notation))
        return std::nullopt;
    const int level = codeLevel(notation);
    std::array<QString, 7> levels;
    QString current = notation;
    for (int k = 7; k >= 1; --k) {
        QString candidate = current;
        // Take a level-5 code whose parent is of level 3. At k=4 the parent is taken; at k=3 the
        // parent's own level is 3, so it is kept, and N4 and N3 both hold that parent.
        if (k < level) {
            if (const auto parent = parentOf(current))
                candidate = revenueCodeByLevels(*parent);
        }
        // A level at or above the current code's own keeps the code itself.
        if (!allZero(current) && k >= codeLevel(current))
            candidate = current;
        levels[k - 1] = candidate;
        // Each step starts from the value just stored, so parents are asked one level at a time
        // down the chain.
        current = candidate;
    }
    return levels;
}

} // namespace revenue
