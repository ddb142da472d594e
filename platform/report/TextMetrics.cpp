#include "platform/report/TextMetrics.h"

namespace rpt {
namespace {

constexpr qreal MmPerInch = 25.4;

bool isFixedPitch(const QString& lower)
{
    return lower.contains(QLatin1String("courier")) || lower.contains(QLatin1String("mono"))
        || lower.contains(QLatin1String("consolas")) || lower.contains(QLatin1String("lucida console"));
}

bool isSerif(const QString& lower)
{
    if (lower.contains(QLatin1String("sans"))) return false;
    for (const char* face : {"times", "serif", "georgia", "garamond", "bookman", "roman", "century"})
        if (lower.contains(QLatin1String(face))) return true;
    return false;
}

QString key(const FontSpec& f)
{
    return QStringLiteral("%1|%2|%3%4%5").arg(f.family).arg(f.pointSize).arg(f.bold).arg(f.italic).arg(f.underline);
}

} // namespace

QString installedFamily(const QString& family)
{
    const QString lower = family.trimmed().toLower();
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
    f.setKerning(false);
    // Any letter spacing turns ligatures off, so that "fi" stays two
    // letters in a PDF's text; a 64th of a pixel changes no width that matters.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return f;
}

TextMetrics::TextMetrics() : m_device(8, 8, QImage::Format_ARGB32)
{
    const int dotsPerMeter = qRound(Resolution / MmPerInch * 1000);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
}

TextMetrics::~TextMetrics() = default;

const QFontMetricsF& TextMetrics::metrics(const FontSpec& font)
{
    const QString k = key(font);
    auto it = m_metrics.find(k);
    if (it == m_metrics.end()) it = m_metrics.insert(k, std::make_shared<QFontMetricsF>(toQFont(font), &m_device));
    return *it.value();
}

qreal TextMetrics::lineHeight(const FontSpec& font)
{
    return metrics(font).lineSpacing() * MmPerInch / Resolution;
}

qreal TextMetrics::width(const FontSpec& font, const QString& text)
{
    return metrics(font).horizontalAdvance(text) * MmPerInch / Resolution;
}

QStringList TextMetrics::wrap(const FontSpec& font, const QString& paragraph, qreal lineWidth, qreal* firstIndent)
{
    QString text = paragraph;
    int tabs = 0;
    while (tabs < text.size() && text[tabs] == QLatin1Char('\t')) ++tabs;
    text.remove(0, tabs);
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const qreal indent = qMin(tabs * TabStop, lineWidth / 2);
    if (firstIndent) *firstIndent = indent;

    QStringList lines;
    QString line;
    qreal avail = lineWidth - indent;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        if (!line.isEmpty()) {
            const QString candidate = line + QLatin1Char(' ') + word;
            if (width(font, candidate) <= avail) {
                line = candidate;
                continue;
            }
            lines << line;
            line.clear();
            avail = lineWidth;
        }
        // A word wider than the line is cut where it no longer fits.
        while (width(font, word) > avail && word.size() > 1) {
            int n = word.size() - 1;
            while (n > 1 && width(font, word.left(n)) > avail) --n;
            lines << word.left(n);
            word.remove(0, n);
            avail = lineWidth;
        }
        line = word;
    }
    lines << line;
    return lines;
}

} // namespace rpt
