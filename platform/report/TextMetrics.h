#pragma once

#include "platform/report/ReportDocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

namespace rpt {

// The installed family that stands in for a family named by a report: the
// reports were drawn with Windows fonts; every printer, PDF and test here
// uses the DejaVu families (Debian package fonts-dejavu-core), so that the
// layout is the same on every machine. Sans-serif faces ("Arial",
// "Tahoma", "MS Sans Serif", ...) become "DejaVu Sans", serif faces
// ("Times New Roman", ...) "DejaVu Serif", fixed-pitch faces ("Courier
// New", ...) "DejaVu Sans Mono"; a DejaVu family stays as named.
QString installedFamily(const QString& family);

// The Qt font for a report font, with hinting off so that widths scale
// linearly from the layout resolution to any device.
QFont toQFont(const FontSpec& spec);

// Measures text as the layout sees it: at a fixed resolution, independent of
// the screen or printer, in millimetres.
class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    qreal lineHeight(const FontSpec& font);
    qreal width(const FontSpec& font, const QString& text);

    // Word-wraps one paragraph (no line breaks inside) to `width` mm. A
    // leading tab indents the first line to the next half-inch stop: its
    // indent is returned in `firstIndent`. Words wider than a line are cut.
    QStringList wrap(const FontSpec& font, const QString& paragraph, qreal width, qreal* firstIndent);

    static constexpr qreal kResolution = 1200;   // dots per inch of the layout
    static constexpr qreal kTabStop = 12.7;     // mm

private:
    struct Measures {
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, qreal> words;
    };
    Measures& measures(const FontSpec& font);
    qreal wordWidth(const FontSpec& font, const QString& word);

    struct Wrapped {
        QStringList lines;
        qreal indent = 0;
    };

    QImage m_device;
    QHash<QString, std::shared_ptr<Measures>> m_measures;
    Measures* m_last = nullptr;   // the font asked for last, asked again most of the time
    FontSpec m_lastFont;
    QHash<QString, Wrapped> m_wraps;   // the layout measures a group before placing it: same texts again
};

} // namespace rpt
