/*
 * Makes Enter and the Up and Down arrows move focus between a window's controls the way Tab and
 * Shift+Tab do. install creates an EntryNavigation as a child of the window, so it is deleted with
 * it. It filters key presses application-wide but acts only on the focused widget of its own
 * window. Item views and text editors keep these keys, and Enter on a push button clicks the
 * button instead of moving focus.
 */
#include "platform/ui/EntryNavigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace ui {
namespace {

bool takesTabFocus(const QWidget* w, const QWidget* window)
{
    // Widgets that have a focus proxy are skipped, and so are hidden, disabled and non-tab widgets
    // and those of other windows.
    return w->window() == window && w->isVisibleTo(window) && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

// Controls that use the arrows and Enter themselves.
bool keepsArrowsAndEnter(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QPlainTextEdit*>(p)
            || qobject_cast<const QTextEdit*>(p))
            return true;
        // The search for a view or editor stops at the window, so containers outside it do not
        // count.
        if (p->isWindow())
            break;
    }
    return false;
}

} // namespace

void focusNextControl(QWidget* window, bool forward)
{
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        start = window;
    QWidget* w = start;
    // Walks the focus chain from the focused widget, or from the window when focus lies elsewhere.
    // If the walk comes back to its start without finding a tab stop, focus stays where it is.
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (takesTabFocus(w, window)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w && w != start);
}

EntryNavigation* EntryNavigation::install(QWidget* window)
{
    return new EntryNavigation(window);
}

EntryNavigation::EntryNavigation(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

bool EntryNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events for every object in the program, so only key presses aimed at this
    // window's focused widget are handled.
    if (!widget || widget->window() != m_window || widget != QApplication::focusWidget())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier other than the keypad flag lets the key through, so Ctrl+Down keeps its usual
    // meaning while keypad Enter still counts as Enter.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool down = key->key() == Qt::Key_Down;
    const bool up = key->key() == Qt::Key_Up;
    if (!(enter || down || up) || keepsArrowsAndEnter(widget))
        return false;
    if (enter) {
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->animateClick();
            return true;
        }
    }
    // Up moves backward, and Down or Enter move forward. Returning true consumes the key so the
    // widget never sees it.
    focusNextControl(m_window, !up);
    return true;
}

} // namespace ui
