/*
 * Converts between Windows-1252 bytes and UTF-16 text. Bytes outside 0x80–0x9F stand for the code
 * point of the same value; that range goes through a 32-entry table, which byteOf reads the other
 * way by a linear search. encode and firstUnencodable both go through byteOf, so they agree on
 * which characters have a byte.
 */
#include "platform/text/Cp1252.h"

#include <array>

namespace cp1252 {
namespace {

// 0x80..0x9F differ from Latin-1; the five undefined bytes map to their C1 code points.
constexpr std::array<char16_t, 32> kUpperControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t charOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kUpperControlRange[byte - 0x80] : char16_t(byte);
}

int byteOf(char32_t c)
{
    // Any character outside these ranges is looked up in the table; a miss gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kUpperControlRange[std::size_t(i)] == c) return 0x80 + i;
    return -1;
}

QString decode(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i) d[i] = QChar(charOf(static_cast<unsigned char>(data[i])));
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) { d[i] = char(c); continue; }
        const int b = byteOf(c);
        d[i] = char(b < 0 ? '?' : b);
    }
    return out;
}

bool canEncode(const QString& text)
{
    return firstUnencodable(text) < 0;
}

qsizetype firstUnencodable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (byteOf(text[i].unicode()) < 0) return i;
    return -1;
}

} // namespace cp1252
