/*
 * Builds report elements from a few fields each. Every text builder goes through textElement,
 * which sets the kind to Text and fills in the rect, content and text. The other builders set the
 * kind and one or two properties themselves. The memo builders reuse field and label and then
 * apply stretching(). printedSize puts the stored page measures in the order the orientation asks
 * for.
 */
#include "platform/report/ReportDefinition.h"

namespace rpt {
namespace {

// Shared by every text builder; `text` holds the label text, field name, variable name or total
// name, depending on `content`.
Element textElement(const QRectF& rect, Element::Content content, const QString& text)
{
    Element e;
    e.kind = Element::Kind::Text;
    e.rect = rect;
    e.content = content;
    e.text = text;
    return e;
}

} // namespace

Element label(const QRectF& rect, const QString& text) { return textElement(rect, Element::Content::Label, text); }

Element field(const QRectF& rect, const QString& name) { return textElement(rect, Element::Content::Field, name); }

Element field(const QRectF& rect, const QString& source, const QString& name)
{
    Element e = textElement(rect, Element::Content::Field, name);
    e.source = source;
    return e;
}

// stretching() turns on both wordWrap and stretches, so the wrapped text makes the band grow
// instead of being cut to the rect's height.
Element memo(const QRectF& rect, const QString& name) { return field(rect, name).stretching(); }

Element memoText(const QRectF& rect, const QString& text) { return label(rect, text).stretching(); }

Element variable(const QRectF& rect, const QString& name) { return textElement(rect, Element::Content::Variable, name); }

Element total(const QRectF& rect, const QString& name) { return textElement(rect, Element::Content::Total, name); }

Element systemField(const QRectF& rect, SystemValue value)
{
    // System and computed elements leave `text` empty; the layout reads `system` or `compute` for
    // them instead.
    Element e = textElement(rect, Element::Content::System, {});
    e.system = value;
    return e;
}

Element computed(const QRectF& rect, Expression expression)
{
    Element e = textElement(rect, Element::Content::Computed, {});
    e.compute = std::move(expression);
    return e;
}

Element line(const QPointF& from, const QPointF& to, qreal width)
{
    Element e;
    e.kind = Element::Kind::Line;
    // The rect's top-left is `from` and its bottom-right is `to`, so width and height are negative
    // when `to` lies left of or above `from`. The layout rebuilds the end point by adding the
    // rect's width and height to its top-left, so the direction is kept.
    e.rect = QRectF(from, to);
    e.penWidth = width;
    return e;
}

Element hline(qreal x, qreal y, qreal length, qreal width) { return line({x, y}, {x + length, y}, width); }

Element vline(qreal x, qreal y, qreal length, qreal width) { return line({x, y}, {x, y + length}, width); }

Element box(const QRectF& rect, qreal border)
{
    Element e;
    e.kind = Element::Kind::Box;
    e.rect = rect;
    e.penWidth = border;
    return e;
}

// A border of 0 draws no outline, so only the fill shows.
Element shade(const QRectF& rect, const QColor& fill) { return box(rect, 0).filled(fill); }

Element picture(const QRectF& rect, const QImage& image)
{
    Element e;
    e.kind = Element::Kind::Image;
    e.rect = rect;
    e.picture = image;
    return e;
}

// `text` holds the field name here; the layout decodes the field's bytes into a picture, and
// validation checks that the field exists in `source`.
Element picture(const QRectF& rect, const QString& source, const QString& name)
{
    Element e;
    e.kind = Element::Kind::Image;
    e.rect = rect;
    e.source = source;
    e.text = name;
    return e;
}

// The children's rects are relative to the region's top-left, and hiding the region hides all of
// them.
Element region(const QString& name, const QRectF& rect, QList<Element> children)
{
    Element e;
    e.kind = Element::Kind::Region;
    e.name = name;
    e.rect = rect;
    e.children = std::move(children);
    return e;
}

QSizeF PageSetup::printedSize() const
{
    // Measures are sorted first, so the stored size may be given either way round. For example,
    // {210, 297} in landscape gives 297 × 210, and {297, 210} in portrait still gives 210 × 297.
    const qreal shortSide = qMin(size.width(), size.height());
    const qreal longSide = qMax(size.width(), size.height());
    return orientation == QPageLayout::Landscape ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
}

} // namespace rpt
