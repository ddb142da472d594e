#pragma once

#include "platform/ui/ScreenFit.h"

#include <QRect>

namespace testui {

// A laptop screen of 1366×768 less a task bar of 40 pixels.
inline const QRect laptopArea(0, 0, 1366, 728);

// For a test's span: a screen of the given area, to which the program's
// fitting brings every window shown.
class FittedScreen {
public:
    explicit FittedScreen(const QRect& area = laptopArea) { ui::setAvailableAreaOverride(area); }
    ~FittedScreen() { ui::setAvailableAreaOverride({}); }
    FittedScreen(const FittedScreen&) = delete;
    FittedScreen& operator=(const FittedScreen&) = delete;

private:
    ui::ScreenFit m_fit;
};

} // namespace testui
