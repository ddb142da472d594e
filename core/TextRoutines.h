#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// Small text routines shared by every part of the program. "Blank" is the
// space character only; "digit" is 0 to 9; "letter" is an ASCII letter.

bool isEmptyOrBlank(const QString& text);                 // empty or blanks only (a tab is not a blank)
QString allTrim(const QString& text);            // every blank removed, inner ones too
QString rTrim(const QString& text);              // trailing blanks removed; blanks only keep one
QString onlyDigits(const QString& text);          // the digits, in order
std::optional<std::int64_t> wholeNumberOf(const QString& text);   // a typed whole number; nullopt when unreadable
QString toUpperAscii(const QString& text);              // a..z to A..Z only; accented letters unchanged
QString lastChars(const QString& text, int n);       // last n characters, or the whole text
QString replicate(int n, QChar c);                  // c repeated n times

// The digits of text left-padded with "0" to n characters, then the last n:
// strZero(6, "12.3-4") = "001234", strZero(3, "12345") = "345".
QString strZero(int n, const QString& text);
// The integer left-padded with "0" to n characters, then the last n:
// intZero(4, 7) = "0007", intZero(3, -5) = "0-5".
QString intZero(int n, long long value);
