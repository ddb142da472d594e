/*
 * Builds a run's hash list and orders it by a collation of its own. compareHashOrder runs three
 * passes over the texts: group and base character first, then accent, then case. Each pass
 * compares position by position through weightOf. HashList collects the lines in the order they
 * are added, sorts a copy of them when asked, and encodes the sorted copy as Windows-1252 with CR
 * LF endings. It then writes the result atomically. Read and write failures reach the caller as
 * HashListError.
 */
#include "core/HashList.h"

#include "core/FileRoutines.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileError.h"
#include "platform/text/Cp1252.h"

#include <QCryptographicHash>
#include <algorithm>

namespace gen {

namespace {

// The numbers set the group order: symbols before digits before letters.
enum Group { Symbol = 0, Digit = 1, Letter = 2 };

struct CharWeight {
    int group;
    char32_t primary;   // code of the symbol, value of the digit, base letter in lower case
    char32_t accent;    // 0 for a plain letter
    int caseRank;       // 0 lower case, 1 upper case
};

// For example, 'É' decomposes into 'E' and U+0301. That gives base 'e', accent 0x301 and case rank
// 1, while a plain 'e' has accent 0 and case rank 0.
CharWeight weightOf(QChar c)
{
    if (c.isDigit()) return {Digit, char32_t(c.digitValue()), 0, 0};
    if (c.isLetter()) {
        const QString decomposed = c.decomposition();
        const QChar base = decomposed.isEmpty() ? c : decomposed.front();
        const char32_t accent = decomposed.size() > 1 ? decomposed.at(1).unicode() : 0;
        return {Letter, base.toLower().unicode(), accent, c.isUpper() ? 1 : 0};
    }
    return {Symbol, c.unicode(), 0, 0};
}

int threeWay(auto x, auto y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// The first position that differs at this level decides. If the shorter text is a prefix of the
// longer, length decides, so the later passes are only reached for texts of equal length.
template <class Level>
int compareLevel(QStringView a, QStringView b, Level level)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const int r = level(weightOf(a[i]), weightOf(b[i]))) return r;
    return threeWay(a.size(), b.size());
}

} // namespace

int compareHashOrder(QStringView a, QStringView b)
{
    if (const int r = compareLevel(a, b, [](const CharWeight& x, const CharWeight& y) {
            if (x.group != y.group) return threeWay(x.group, y.group);
            return threeWay(x.primary, y.primary);
        }))
        return r;
    // Reached only when group and base agree at every position, as in "Ação" against "Acao".
    if (const int r = compareLevel(a, b, [](const CharWeight& x, const CharWeight& y) {
            return threeWay(x.accent, y.accent);
        }))
        return r;
    return compareLevel(a, b, [](const CharWeight& x, const CharWeight& y) {
        return threeWay(x.caseRank, y.caseRank);
    });
}

QString md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

// Any read failure becomes nullopt; its reason is dropped.
std::optional<QString> md5HexOfFile(const QString& path)
{
    try {
        return md5OfFile(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

QString hashLine(const QString& fileName, const QString& md5Hex)
{
    return fileName + QLatin1Char(';') + md5Hex;
}

void HashList::addFile(const QString& fileName, const QString& filePath)
{
    QString digest;
    try {
        digest = md5OfFile(filePath);
    } catch (const FileError& e) {
        // The system's reason and the added sentence are joined by a carriage return.
        throw HashListError(e.message() + QStringLiteral("\rO hash do arquivo não pôde ser calculado."));
    }
    addLine(hashLine(fileName, digest));
}

QStringList HashList::sortedLines() const
{
    QStringList sorted = m_lines;
    // The sort is stable, so lines that compare equal keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return hashOrderLess(a, b); });
    return sorted;
}

QByteArray HashList::contents() const
{
    QByteArray bytes;
    for (const QString& line : sortedLines()) {
        // Characters that Windows-1252 cannot hold go through whatever cp1252::encode does with
        // them.
        bytes += cp1252::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

void HashList::write(const QString& path) const
{
    if (const FileOutcome written = writeFileAtomically(path, contents()); !written)
        throw HashListError(written.message());
}

} // namespace gen
