/*
 * Tests GridRowDelegate's background colours, first by calling its static background() with a
 * record number, two flags and a mode, and then by rendering a real view and sampling pixels.
 * Either flag gives the highlight colour; otherwise Striped mode alternates two colours by record
 * number and HighlightOnly paints nothing. The last test shows that a value the model refuses is
 * reported once through the installed message service.
 */
#include "platform/ui/GridRowDelegate.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/ui/GridRefusals.h"
#include "tests/platform/ui/CellTyping.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using ui::GridRowDelegate;

TEST(GridRowDelegate, ColoursByRecordNumberAndHighlight)
{
    using M = GridRowDelegate::Mode;
    // Record numbers count from 1, so odd and even records take the two stripes.
    EXPECT_EQ(GridRowDelegate::background(1, false, false, M::Striped), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(GridRowDelegate::background(2, false, false, M::Striped), QColor(0xF7, 0xF7, 0xEF));
    const QColor highlight(0xF7, 0xDE, 0x9C);
    EXPECT_EQ(GridRowDelegate::background(2, true, false, M::Striped), highlight);
    EXPECT_EQ(GridRowDelegate::background(3, false, true, M::Striped), highlight);
    EXPECT_EQ(GridRowDelegate::background(3, true, true, M::HighlightOnly), highlight);
    // With neither flag set, HighlightOnly gives an invalid colour, so no background is painted.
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
    // Row 2 is current but not selected, and only rows 0 and 1 are sampled.
    view.selectionModel()->clearSelection();
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    auto at = [&](int row, int column) {
        const QRect r = view.visualRect(model.index(row, column));
        // The sample is taken 3 pixels inside the cell's left edge at its vertical middle, inside
        // the cell's painted background.
        return image.pixelColor(r.left() + 3, r.center().y());
    };
    // View row 0 is painted as record 1, so rows map to records by adding one.
    EXPECT_EQ(at(0, 0), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(at(1, 0), QColor(0xF7, 0xF7, 0xEF));
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::Select);
    view.viewport()->render(&image);
    EXPECT_EQ(at(1, 1), QColor(0xF7, 0xDE, 0x9C));
}

// A value the grid's model refuses is said in a warning by the grid's own
// delegate, once, with no connection made by the window.
TEST(GridRowDelegate, SaysWhatTheModelRefuses)
{
    msg::ScriptedMessageService messages;
    // The scripted service takes the place of the real one for this scope and records each
    // message.
    msg::ScopedService scope{messages};
    // A text field of at most 3 characters, so typing four is refused.
    data::RecordSet rs({data::FieldDef::text("CODIGO", 3)});
    rs.appendRecord({"01"});
    data::RecordSetModel model(&rs);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new GridRowDelegate(&view));
    // typeIntoCell opens the editor with its first key, so any key press must start editing.
    view.setEditTriggers(QAbstractItemView::AnyKeyPressed);
    view.show();
    ASSERT_TRUE(testui::typeIntoCell(&view, model.index(0, 0), QStringLiteral("ABCD")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Texto Inválido no Campo CODIGO!\rInforme no máximo 3 caracteres."));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    // The refused text never reaches the record set.
    EXPECT_EQ(rs.value(0, 0), Value("01"));

    ui::warnOfRefusedValues(model);   // a window that still says it adds no second box
    ASSERT_TRUE(testui::typeIntoCell(&view, model.index(0, 0), QStringLiteral("WXYZ")));
    // One message per refused entry: warnOfRefusedValues does not add a second one.
    EXPECT_EQ(messages.count(), 2);
}
