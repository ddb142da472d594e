#pragma once

#include <QString>

// Windows file-name wildcards: "*" any run of characters, "?" one character,
// compared without regard to case; "*.*" matches every name. No other
// character is special (a "[" is a character).
bool matchesWildcard(const QString& name, const QString& pattern);
bool hasWildcard(const QString& text);
