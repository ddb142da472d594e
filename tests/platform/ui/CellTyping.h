#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

// Typing into a grid's cells as the user does, key by key.
namespace testui {

// The editor the grid has open; null when none.
inline QWidget* openCellEditor(QAbstractItemView* grid)
{
    for (QWidget* child : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

// Makes the cell current and types `keys` into it: the first key opens the
// cell's editor (a grid that edits on any key, as the user starts typing), the
// others go to that editor, and Enter leaves the cell (the grid writes the
// cell once back in its event loop). False when no editor opened.
inline bool typeIntoCell(QAbstractItemView* grid, const QModelIndex& cell, const QString& keys)
{
    grid->setCurrentIndex(cell);
    grid->setFocus();
    QTest::keyClick(grid, keys.at(0).toLatin1());
    QWidget* editor = openCellEditor(grid);
    if (!editor)
        return false;
    QTest::keyClicks(editor, keys.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// Opens the cell's editor with F2, deletes what it shows (the editor opens
// with all of it selected) and leaves the cell with Enter.
inline bool clearCell(QAbstractItemView* grid, const QModelIndex& cell)
{
    grid->setCurrentIndex(cell);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = openCellEditor(grid);
    if (!editor)
        return false;
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

} // namespace testui
