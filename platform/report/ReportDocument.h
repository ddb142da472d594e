#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>

// The paged document that a report definition is laid out into: pages of
// positioned text runs, lines, boxes and images, in millimetres from the
// page's top-left corner. Renderers paint it; tests read it.
namespace rpt {

enum class Align { Left, Center, Right, Justify };

// A font as the report definitions name it. The family is mapped to an
// installed family when painted (see TextMetrics.h).
struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    qreal pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

// One line of text: drawn inside `rect` with its top at rect.top(). A
// justified run spreads its words over the rect's whole width.
struct TextRun {
    QRectF rect;
    QString text;
    FontSpec font;
    Align align = Align::Left;
    QColor color = Qt::black;
};

struct LineItem {
    QPointF from;
    QPointF to;
    qreal width = 0.2;   // mm
    QColor color = Qt::black;
};

// A rectangle, filled and/or outlined (a border width of 0 draws no outline).
struct BoxItem {
    QRectF rect;
    QColor fill;          // invalid: not filled
    qreal border = 0;     // mm
    QColor borderColor = Qt::black;
};

// A picture scaled into its rect, keeping its proportions, centred.
struct ImageItem {
    QRectF rect;
    QImage image;
};

using Item = std::variant<BoxItem, LineItem, ImageItem, TextRun>;

struct Page {
    QList<Item> items;   // in painting order

    QList<TextRun> texts() const;
    // The texts of the page in reading order (top to bottom, then left to right).
    QStringList lines() const;
    bool contains(const QString& text) const;
    // The first run whose text equals `text`, or null.
    const TextRun* find(const QString& text) const;
};

struct ReportDocument {
    QString title;
    QSizeF pageSize{210, 297};                 // mm, as printed (landscape already swapped)
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // Every page's lines in order, pages one after another.
    QStringList lines() const;
};

} // namespace rpt
