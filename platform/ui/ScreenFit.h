#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window of the program inside the screen's available area (the
// screen less its task bar). A window larger than the area is made smaller;
// one whose content cannot shrink that far shows its content in a scrolling
// area, with the row of buttons at its bottom kept outside the scrolling part
// so that they stay visible. The window is then moved so that its frame lies
// inside the area.
//
// The program installs one ScreenFit on the application: every top-level
// window is fitted each time it is shown, after its own show handling.
namespace ui {

class ScreenFit final : public QObject {
    Q_OBJECT
public:
    explicit ScreenFit(QObject* parent = nullptr);
    ~ScreenFit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The area a window must fit in: its screen's available geometry, or the
// area put in place by setAvailableAreaOverride.
QRect availableAreaFor(const QWidget* window);
// The size a window's content may take: its area less the frame the window
// system puts around it.
QSize roomFor(const QWidget* window);
// Makes every window fit `area` instead of its screen's (a laptop screen in
// the tests); an empty rectangle returns to the screen's.
void setAvailableAreaOverride(const QRect& area);

// Fits one window: shrinks it, puts its content in a scrolling area when
// needed and moves it inside the area.
void fitToScreen(QWidget* window);
// Whether the window's content was put in a scrolling area.
bool contentScrolls(const QWidget* window);

} // namespace ui
