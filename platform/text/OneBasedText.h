#pragma once

#include <QString>

// The rules the program's text handling relies on:
// positions are 1-based, an empty needle is never found, and a cut past the
// end gives what is there instead of failing.
namespace onebased {

// 1-based position of the first occurrence of needle in text at or after
// position from; 0 when not found. An empty needle is never found.
int pos(const QString& needle, const QString& text, int from = 1);

// "needle occurs in text" with the rule above (empty needle: false).
inline bool occursIn(const QString& needle, const QString& text) { return pos(needle, text) > 0; }

// count characters of text from the 1-based position index. An index below 1
// counts from 1; a cut beyond the end gives the characters that are there;
// a count of 0 or less gives "".
QString copy(const QString& text, int index, int count);

// Everything from the 1-based position index to the end.
QString copyFrom(const QString& text, int index);

} // namespace onebased
