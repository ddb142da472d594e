#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The keyboard of data-entry windows: Enter and Down move the focus to the next
// control, Up to the previous one. Grids and multi-line text keep their own use
// of these keys, and Enter on a push button presses it.
namespace ui {

class EntryNavigation final : public QObject {
    Q_OBJECT
public:
    // Watches the keys of every control of window; lives as long as the window.
    static EntryNavigation* install(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryNavigation(QWidget* window);

    QPointer<QWidget> m_window;
};

// Moves the focus inside window to the next (or previous) control that takes
// focus by Tab, in tab order, wrapping round.
void focusNextControl(QWidget* window, bool forward);

} // namespace ui
