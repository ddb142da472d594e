#include "platform/ui/GridEnterKey.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace ui {

bool takeGridEnter(QAbstractItemView& grid, QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    event.accept();
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid())
        return true;
    // A grid that opens no editor by any trigger is read-only, whatever its model allows.
    const bool typedInto = grid.editTriggers() != QAbstractItemView::NoEditTriggers;
    if (typedInto && (current.flags() & Qt::ItemIsEditable)) {
        grid.edit(current);
        return true;
    }
    const QModelIndex below = current.siblingAtRow(current.row() + 1);
    if (below.isValid())
        grid.setCurrentIndex(below);
    return true;
}

} // namespace ui
