#include "platform/ui/GridRowDelegate.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using ui::GridRowDelegate;

TEST(GridRowDelegate, ColoursByRecordNumberAndHighlight)
{
    using M = GridRowDelegate::Mode;
    EXPECT_EQ(GridRowDelegate::background(1, false, false, M::Striped), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(GridRowDelegate::background(2, false, false, M::Striped), QColor(0xF7, 0xF7, 0xEF));
    const QColor highlight(0xF7, 0xDE, 0x9C);
    EXPECT_EQ(GridRowDelegate::background(2, true, false, M::Striped), highlight);
    EXPECT_EQ(GridRowDelegate::background(3, false, true, M::Striped), highlight);
    EXPECT_EQ(GridRowDelegate::background(3, true, true, M::HighlightOnly), highlight);
    EXPECT_FALSE(GridRowDelegate::background(3, false, false, M::HighlightOnly).isValid());
}

TEST(GridRowDelegate, PaintsTheRowsOfAView)
{
    QStandardItemModel model(3, 2);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new GridRowDelegate(&view));
    view.resize(300, 200);
    view.setCurrentIndex(model.index(2, 1));
    view.selectionModel()->clearSelection();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    auto at = [&](int row, int column) {
        const QRect r = view.visualRect(model.index(row, column));
        return image.pixelColor(r.left() + 3, r.center().y());
    };
    EXPECT_EQ(at(0, 0), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(at(1, 0), QColor(0xF7, 0xF7, 0xEF));
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    view.viewport()->render(&image);
    EXPECT_EQ(at(1, 1), QColor(0xF7, 0xDE, 0x9C));
}
