/*
 * Handles a plain Enter on item views in two ways. openOnEnter attaches an event filter that runs
 * an action on the current row. takeGridEnter is called from a grid's own key handling; it opens
 * the current cell's editor or steps to the row below.
 */
#include "platform/ui/GridEnterKey.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <utility>

namespace ui {

namespace {

bool isPlainEnter(const QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is masked out so both keys count;
    // Shift+Enter is not plain.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Watches the keys of one view and runs its action on Enter.
class EnterOpens final : public QObject {
public:
    // Parented to the view, so it is deleted with it.
    EnterOpens(QAbstractItemView& view, std::function<void()> action)
        : QObject(&view), m_view(view), m_action(std::move(action))
    {
        view.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_view || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isPlainEnter(*key))
            return false;
        // Enter is consumed even with no current row, so it never reaches the window's default
        // button.
        key->accept();
        if (m_view.currentIndex().isValid())
            m_action();
        return true;
    }

private:
    QAbstractItemView& m_view;
    std::function<void()> m_action;
};

} // namespace

void openOnEnter(QAbstractItemView& view, std::function<void()> action)
{
    // Each call adds another filter, and each filter's action runs.
    new EnterOpens(view, std::move(action));
}

bool takeGridEnter(QAbstractItemView& grid, QKeyEvent& event)
{
    if (!isPlainEnter(event))
        return false;
    event.accept();
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid())
        return true;
    // A grid that opens no editor by any trigger is read-only, whatever its model allows.
    const bool typedInto = grid.editTriggers() != QAbstractItemView::NoEditTriggers;
    // Opens the editor only when the grid has an edit trigger and the cell's flags allow editing.
    if (typedInto && (current.flags() & Qt::ItemIsEditable)) {
        grid.edit(current);
        return true;
    }
    // On the last row the sibling is invalid and the current cell stays, yet the key still counts
    // as taken.
    const QModelIndex below = current.siblingAtRow(current.row() + 1);
    if (below.isValid())
        grid.setCurrentIndex(below);
    return true;
}

} // namespace ui
