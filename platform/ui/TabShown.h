#pragma once

class QTabWidget;
class QWidget;

namespace ui {

// Shows or hides the tab of `page`. A hidden tab is also one the tab bar's
// keys (the arrows, Ctrl+PageDown) cannot reach: the bar skips disabled tabs
// but would otherwise stop on a hidden one, showing its page with no tab
// marked. The page itself stays enabled.
void setTabShown(QTabWidget& tabs, QWidget* page, bool shown);

} // namespace ui
