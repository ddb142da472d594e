#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <array>

// A modal window shown over a dimmed, semi-transparent backdrop that covers the
// desktop work area. Backdrops stack: a window shown this way can show another
// one the same way, up to five levels.
namespace ui {

class Backdrop final : public QDialog {
    Q_OBJECT
public:
    // level 1 to 5; hosted is the window it hosts (not owned).
    Backdrop(int level, QDialog* hosted, QWidget* parent = nullptr);

    int level() const { return m_level; }
    QDialog* hosted() const { return m_hosted; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeOverWorkArea();
    void startShowTimer();
    void showHosted();

    int m_level;
    QPointer<QDialog> m_hosted;
    QTimer m_showTimer;
    bool m_hostedShown = false;
};

inline constexpr int backdropLevels = 5;

// The backdrops while they are shown, level 1 at index 0 (null when the level
// is free).
extern std::array<QPointer<Backdrop>, backdropLevels> backdrops;

// Shows form modally over the first free backdrop and returns its modal result
// (msg::Ok, msg::Cancel, ...; a window closed by its border or rejected gives
// msg::Cancel). Returns 0 and shows nothing when all five levels are in use.
// The form is not freed: the caller owns it.
int showModalOverBackdrop(QDialog* form);

} // namespace ui
