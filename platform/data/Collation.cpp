/*
 * Orders Windows-1252 bytes by tables of weights built once from each byte's Unicode character.
 * Symbols get ranks from 0 up in byte order, and digits get 1000 to 1009. A letter gets 2000, plus
 * 1024 per base letter, plus twice its accent variant, plus one in the exact table for upper case.
 * compareText walks both texts byte by byte through one of the two tables.
 */
#include "platform/data/Collation.h"

#include "platform/text/Cp1252.h"

#include <QChar>
#include <QString>
#include <array>

namespace data {
namespace {

struct Weights {
    std::array<unsigned short, 256> exact{};
    std::array<unsigned short, 256> folded{};
};

// The letter a byte stands for ('a'..'z'), or 0 for digits and symbols.
char baseLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case 0x00E6: return 'a';   // æ
    case 0x0153: return 'o';   // œ
    case 0x00F8: return 'o';   // ø
    case 0x00F0: return 'd';   // ð
    case 0x00FE: return 't';   // þ
    case 0x00DF: return 's';   // ß
    case 0x0192: return 'f';   // ƒ
    default: break;
    }
    if (!c.isLetter() || c.unicode() == 0xAA || c.unicode() == 0xBA || c.unicode() == 0xB5) return 0;
    const QString d = c.toLower().decomposition();
    // Decomposition puts the base letter first, as 'é' gives 'e' and then a combining accent.
    const QChar base = d.isEmpty() ? c.toLower() : d.at(0);
    return base.unicode() >= 'a' && base.unicode() <= 'z' ? char(base.unicode()) : 0;
}

Weights buildWeights()
{
    Weights w;
    unsigned short symbolRank = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QChar c = cp1252::decode(&byte, 1).at(0);
        if (b >= '0' && b <= '9') {
            w.exact[b] = w.folded[b] = static_cast<unsigned short>(1000 + (b - '0'));
            continue;
        }
        const char base = baseLetter(c);
        if (!base) {
            w.exact[b] = w.folded[b] = symbolRank++;
            continue;
        }
        const QChar lower = c.toLower();
        // Accented forms after the plain letter, ordered by their lower-case code point.
        const int variant = lower.unicode() == char16_t(base) ? 0 : 1 + (lower.unicode() & 0xFF);
        const int caseBit = c.isUpper() ? 1 : 0;
        // For example 'a' weighs 2000, and 'A' weighs 2000 folded but 2001 exact. 'á' (0xE1)
        // weighs 2000 + 226*2 = 2452, still below 'b' at 3024, since a variant is at most 256.
        w.folded[b] = static_cast<unsigned short>(2000 + (base - 'a') * 1024 + variant * 2);
        w.exact[b] = static_cast<unsigned short>(w.folded[b] + caseBit);
    }
    return w;
}

const Weights& weights()
{
    static const Weights w = buildWeights();
    return w;
}

} // namespace

int compareText(std::string_view a, std::string_view b, bool caseInsensitive)
{
    const auto& table = caseInsensitive ? weights().folded : weights().exact;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = a[i], y = b[i];
        // Equal bytes skip the lookup; different bytes with equal weight, such as 'a' and 'A' in
        // the folded table, go on to the next byte.
        if (x == y) continue;
        const int d = int(table[x]) - int(table[y]);
        if (d) return d < 0 ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter one sorts first: "ab" < "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalTextIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compareText(a, b, true) == 0;
}

unsigned short foldedWeight(unsigned char byte)
{
    return weights().folded[byte];
}

} // namespace data
