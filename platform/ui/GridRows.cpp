/*
 * Adds the frame on both sides, the visible heading, rows times the default row height and the
 * horizontal bar. Example: frame 1, heading 20, 5 rows of 22, bar 17 gives 2+20+110+17 = 149.
 */
#include "platform/ui/GridRows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace ui {

int gridHeightForRows(const QTableView* grid, int rows)
{
    const QHeaderView* heading = grid->horizontalHeader();
    const int headingHeight = heading->isHidden() ? 0 : heading->sizeHint().height();
    const int bar = grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
        ? 0
        : grid->horizontalScrollBar()->sizeHint().height();
    return 2 * grid->frameWidth() + headingHeight + rows * grid->verticalHeader()->defaultSectionSize() + bar;
}

} // namespace ui
