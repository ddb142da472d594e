/*
 * Hides or shows a page's tab and enables it to match; a page not in the widget changes nothing.
 */
#include "platform/ui/TabShown.h"

#include <QTabBar>
#include <QTabWidget>

namespace ui {

void setTabShown(QTabWidget& tabs, QWidget* page, bool shown)
{
    const int index = tabs.indexOf(page);
    if (index < 0)
        return;
    tabs.setTabVisible(index, shown);
    tabs.tabBar()->setTabEnabled(index, shown);
}

} // namespace ui
