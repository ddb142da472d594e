/*
 * Draws the five 16-pixel state images on transparent pixmaps and hands them out as icons by
 * index. Four of them start from roundBadge, a filled circle with a darker rim, and paint a white
 * mark over it. The warning image draws its own amber triangle with a black mark instead.
 * stateImage builds all five into a function-local static array on its first call, so later calls
 * return the same icons, and an index outside 0 to StateImageCount - 1 gives a null icon.
 */
#include "generator/ui/StateImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace gen {

namespace {

// Edge length in pixels of every pixmap here; the marks' coordinates below are laid out for a
// 16-pixel square.
constexpr int Size = 16;

QPixmap roundBadge(const QColor& fill)
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(150), 1));
    p.setBrush(fill);
    // The 1.5 inset keeps the 1-pixel rim inside the pixmap: the circle's edge runs from 1.5 to
    // 14.5, and a pen centred on it reaches from 1 to 15.
    p.drawEllipse(QRectF(1.5, 1.5, Size - 3, Size - 3));
    return pm;
}

QPixmap errorImage()
{
    QPixmap pm = roundBadge(QColor(0xD0, 0x20, 0x20));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return pm;
}

QPixmap successImage()
{
    QPixmap pm = roundBadge(QColor(0x20, 0xA0, 0x30));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    return pm;
}

QPixmap noRowsImage()
{
    QPixmap pm = roundBadge(QColor(0xB0, 0xB0, 0xB0));
    QPainter p(&pm);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    return pm;
}

QPixmap fillingImage()
{
    QPixmap pm = roundBadge(QColor(0x30, 0x70, 0xD0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(8, 4), QPointF(8, 8));
    p.drawLine(QPointF(8, 8), QPointF(11, 10));
    return pm;
}

QPixmap warningImage()
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(8, 1.5);
    triangle.lineTo(14.5, 14);
    triangle.lineTo(1.5, 14);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(0xA0, 0x70, 0x00), 1));
    p.setBrush(QColor(0xF0, 0xB0, 0x10));
    p.drawPath(triangle);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
    p.drawPoint(QPointF(8, 12));
    return pm;
}

} // namespace

QIcon stateImage(int index)
{
    // Initialised once, on the first call. QPixmap needs a running QGuiApplication, so that first
    // call must come after the application object exists.
    static const QIcon images[StateImageCount] = {
        QIcon(errorImage()), QIcon(successImage()), QIcon(noRowsImage()), QIcon(fillingImage()), QIcon(warningImage()),
    };
    if (index < 0 || index >= StateImageCount)
        return {};
    return images[index];
}

} // namespace gen
