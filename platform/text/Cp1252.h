#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 ("ANSI" on the users' machines). The database sends text as raw
// bytes in this code page and the program writes its text files in it.
namespace cp1252 {

QString decode(const char* data, qsizetype size);
// The character of one byte.
char16_t charOf(unsigned char byte);
// The byte of one character; -1 when the code page lacks it.
int byteOf(char32_t c);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
// Characters that the code page lacks become '?'.
QByteArray encode(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool canEncode(const QString& text);
// Position of the first character of text that the code page lacks (the high
// half of a surrogate pair for characters beyond the basic plane), or -1.
qsizetype firstUnencodable(const QString& text);

} // namespace cp1252
