/*
 * Measures report text in millimetres at a fixed 1200 dots per inch, whatever the screen or
 * printer. Each report font is mapped to an installed family and kept as one QFontMetricsF built
 * on an off-screen image set to that resolution. width, lineHeight and the cached word widths
 * convert its units to millimetres. wrap lays words into lines from those widths and caches whole
 * results; the word and wrap caches are cleared wholesale past a fixed size.
 */
#include "platform/report/TextMetrics.h"

#include <algorithm>

namespace rpt {
namespace {

constexpr qreal kMmPerInch = 25.4;

bool isFixedPitch(const QString& lower)
{
    return lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono"))
        || lower.contains(QLatin1String("consolas")) || lower.contains(QLatin1String("lucida console"));
}

bool isSerif(const QString& lower)
{
    // A name containing "sans" is never serif even when it also contains "serif": "ms sans serif"
    // returns false here and becomes the sans family.
    if (lower.contains(QLatin1String("sans"))) return false;
    for (const char* face : {"times", "serif", "georgia", "garamond", "bookman", "roman", "century"})
        if (lower.contains(QLatin1String(face))) return true;
    return false;
}

// Cache key of family, size and style flags, e.g. Arial 10 bold gives "Arial|10b--".
QString key(const FontSpec& f)
{
    QString k = f.family;
    k += QLatin1Char('|');
    k += QString::number(f.pointSize);
    k += QLatin1Char(f.bold ? 'b' : '-');
    k += QLatin1Char(f.italic ? 'i' : '-');
    k += QLatin1Char(f.underline ? 'u' : '-');
    return k;
}

} // namespace

QString installedFamily(const QString& family)
{
    const QString lower = family.trimmed().toLower();
    // Exact DejaVu names keep their own case; other names go by substrings, fixed-pitch tested
    // before serif, sans when nothing matches.
    if (lower == QLatin1String("dejavu sans") || lower == QLatin1String("dejavu serif")
        || lower == QLatin1String("dejavu sans mono"))
        return family.trimmed();
    if (isFixedPitch(lower)) return QStringLiteral("DejaVu Sans Mono");
    if (isSerif(lower)) return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

QFont toQFont(const FontSpec& spec)
{
    QFont f(installedFamily(spec.family));
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without kerning a string's advance is the sum of its parts, which wrap relies on when it
    // adds word and blank widths.
    f.setKerning(false);
    // Any letter spacing turns ligatures off, so that "fi" stays two
    // letters in a PDF's text; a 64th of a pixel changes no width that matters.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return f;
}

TextMetrics::TextMetrics() : m_device(8, 8, QImage::Format_ARGB32)
{
    // The image is only the metrics device: 1200 / 25.4 × 1000 rounds to 47244 dots per metre.
    const int dotsPerMeter = qRound(kResolution / kMmPerInch * 1000);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

TextMetrics::~TextMetrics() = default;

TextMetrics::Measures& TextMetrics::measures(const FontSpec& font)
{
    if (m_last && m_lastFont == font) return *m_last;
    const QString k = key(font);
    auto it = m_measures.find(k);
    if (it == m_measures.end()) {
        // Entries are held by shared_ptr so that m_last keeps pointing at the same Measures when a
        // later insert rehashes the table.
        auto m = std::make_shared<Measures>();
        m->metrics = std::make_unique<QFontMetricsF>(toQFont(font), &m_device);
        it = m_measures.insert(k, std::move(m));
    }
    m_last = it.value().get();
    m_lastFont = font;
    return *m_last;
}

qreal TextMetrics::wordWidth(const FontSpec& font, const QString& word)
{
    Measures& m = measures(font);
    if (const auto it = m.words.constFind(word); it != m.words.cend()) return *it;
    if (m.words.size() > 20000) m.words.clear();
    // Device units at 1200 dpi to millimetres: an advance of 600 units is 12.7 mm.
    const qreal w = m.metrics->horizontalAdvance(word) * kMmPerInch / kResolution;
    m.words.insert(word, w);
    return w;
}

qreal TextMetrics::lineHeight(const FontSpec& font)
{
    return measures(font).metrics->lineSpacing() * kMmPerInch / kResolution;
}

qreal TextMetrics::width(const FontSpec& font, const QString& text)
{
    return measures(font).metrics->horizontalAdvance(text) * kMmPerInch / kResolution;
}

QStringList TextMetrics::wrap(const FontSpec& font, const QString& paragraph, qreal lineWidth, qreal* firstIndent)
{
    const QString cacheKey = key(font) + QLatin1Char('|') + QString::number(lineWidth, 'f', 4) + QLatin1Char('|') + paragraph;
    if (const auto it = m_wraps.constFind(cacheKey); it != m_wraps.cend()) {
        if (firstIndent) *firstIndent = it->indent;
        return it->lines;
    }

    QString text = paragraph;
    int tabs = 0;
    while (tabs < text.size() && text[tabs] == QLatin1Char('\t')) ++tabs;
    text.remove(0, tabs);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Each leading tab adds 12.7 mm, capped at half the line: three tabs on a 60 mm line give 30
    // mm, not 38.1 mm; tabs further in become blanks.
    const qreal indent = qMin(tabs * kTabStop, lineWidth / 2);

    // Without kerning and ligatures a line is as wide as its words and blanks.
    const qreal blank = wordWidth(font, QStringLiteral(" "));
    QStringList lines;
    QString line;
    qreal lineUsed = 0;
    qreal avail = lineWidth - indent;
    // Runs of blanks collapse to one; an empty or blank paragraph has no words and returns a
    // single empty line.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        qreal w = wordWidth(font, word);
        if (!line.isEmpty()) {
            if (lineUsed + blank + w <= avail + 1e-9) {
                line += QLatin1Char(' ') + word;
                lineUsed += blank + w;
                continue;
            }
            lines << line;
            line.clear();
            avail = lineWidth;
        }
        // A word wider than the line is cut where it no longer fits; a path
        // is cut after the last of its separators that fits.
        while (w > avail && word.size() > 1) {
            // Shrinks from one character short of the word until the prefix fits, stopping at one
            // character, so each pass removes at least one character and the loop ends.
            int n = word.size() - 1;
            while (n > 1 && width(font, word.left(n)) > avail) --n;
            const qsizetype separator = std::max(word.lastIndexOf(QLatin1Char('/'), n - 1),
                                                 word.lastIndexOf(QLatin1Char('\\'), n - 1));
            // A separator at position 0 is ignored; e.g. if "/usr/loc" fits, the separator found
            // at 4 makes the piece "/usr/".
            if (separator >= 1)
                n = int(separator) + 1;
            lines << word.left(n);
            word.remove(0, n);
            w = width(font, word);
            avail = lineWidth;
        }
        line = word;
        lineUsed = w;
    }
    lines << line;

    if (m_wraps.size() > 4096) m_wraps.clear();
    m_wraps.insert(cacheKey, {lines, indent});
    if (firstIndent) *firstIndent = indent;
    return lines;
}

} // namespace rpt
