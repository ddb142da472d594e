#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

// The chain of court ancestors of a revenue code, as the revenue table keeps
// it in its level columns N1..N7 (codes in the notation d.d.d.d.dd.dd.dd).
namespace revenue {

// 1 + the position (0..6) of the last group that is not zero; 1 when every
// group is zero. "1.1.1.2.51.00.00" is of level 5.
int codeLevel(const QString& notation);
// True when every group of the code is zero.
bool allZero(const QString& notation);

// The parent (ESPRC_CONTA_PAI, in any notation) of a code of the court's
// revenue code table; nullopt when the code is not in it.
using ParentOf = std::function<std::optional<QString>(const QString& notation)>;

// N1..N7 of a court code (index 0 is N1): from N7 down to the code's own
// level the code itself, below it each level the parent of the level above;
// a level the court chart skips repeats the nearest ancestor. nullopt when
// the code itself is not in the court table.
std::optional<std::array<QString, 7>> levelsOf(const QString& notation, const ParentOf& parentOf);

} // namespace revenue
