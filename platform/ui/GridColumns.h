#pragma once

class QTableView;
class QWidget;

// Column widths of the program's grids: each column as wide as its heading
// and its values, and the whole within the room there is.
namespace ui {

// Sizes every column to its heading and its values. When the columns need
// more than `room` pixels (the grid's viewport width when negative), the
// widest columns give up width, never below their heading's width, until the
// columns fit; the narrow columns (codes, dates, keys) keep theirs.
void sizeColumnsToContents(QTableView* grid, int room = -1);
// The width the grid's columns take together.
int columnsWidth(const QTableView* grid);
// Widens `window` (never narrows it) so that the grid's columns show whole,
// within the screen's available area; the columns are then fitted to the
// grid's new width.
void widenToColumns(QWidget* window, QTableView* grid);

} // namespace ui
