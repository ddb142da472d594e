#pragma once

#include <QString>

namespace codepoint {

// "U+4E2D": a character named by its code, as a message names one that may
// not show or that a code page lacks.
QString name(char32_t c);

} // namespace codepoint
