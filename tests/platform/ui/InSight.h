#pragma once

#include <QAbstractItemModel>
#include <QRect>
#include <QTableView>
#include <QWidget>

// What a user sees of a window without scrolling it.
namespace testui {

// The part of `w` in sight, in `top`'s coordinates: its rectangle cut by each
// of its ancestors' up to `top` (a scrolling area's viewport among them) and
// by `top`'s.
inline QRect partInSight(const QWidget* w, const QWidget* top)
{
    QRect seen(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        seen &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return seen & top->rect();
}

// Whether the whole of `w` is in sight in `top`.
inline bool wholeInSight(const QWidget* w, const QWidget* top)
{
    return w->isVisibleTo(top) && partInSight(w, top) == QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// The rows of the grid in sight whole, without scrolling the window (the
// grid keeps its own scrolling).
inline int rowsInSight(const QTableView* grid, const QWidget* top)
{
    if (!grid->isVisibleTo(top))
        return 0;
    const QRect seen = partInSight(grid->viewport(), top);
    if (seen.isEmpty())
        return 0;
    const int originY = grid->viewport()->mapTo(top, QPoint(0, 0)).y();
    int rows = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const int y = originY + grid->rowViewportPosition(r);
        rows += y >= seen.top() && y + grid->rowHeight(r) - 1 <= seen.bottom();
    }
    return rows;
}

} // namespace testui
