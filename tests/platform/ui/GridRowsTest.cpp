#include "platform/ui/GridRows.h"

#include "tests/platform/ui/InSight.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

// A grid as tall as gridHeightForRows(n) shows n whole rows, with or without
// its heading, whether its columns need the horizontal scroll bar or not.
TEST(GridRows, AGridAsTallAsItsRowsWantShowsThemWhole)
{
    struct Case {
        int rows;
        bool wideColumns;   // the horizontal scroll bar shows
        bool heading;
    };
    for (const Case& c : {Case{8, true, true}, Case{8, false, true}, Case{1, true, true}, Case{3, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, wide " << c.wideColumns << ", heading " << c.heading);
        QStandardItemModel model(30, 4);
        QTableView grid;
        grid.setModel(&model);
        grid.verticalHeader()->hide();
        grid.horizontalHeader()->setVisible(c.heading);
        for (int column = 0; column < 4; ++column)
            grid.setColumnWidth(column, c.wideColumns ? 300 : 40);
        grid.resize(400, ui::gridHeightForRows(&grid, c.rows));
        grid.show();
        QApplication::processEvents();
        EXPECT_EQ(grid.horizontalScrollBar()->isVisible(), c.wideColumns);
        const int seen = testui::rowsInSight(&grid, &grid);
        EXPECT_GE(seen, c.rows);
        // No more than the row the missing scroll bar leaves room for.
        EXPECT_LE(seen, c.rows + (c.wideColumns ? 0 : 1));
    }
}
