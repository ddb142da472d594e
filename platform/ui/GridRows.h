#pragma once

class QTableView;

// The height of the program's grids by the rows they show.
namespace ui {

// The height `grid` takes to show `rows` whole rows of its rows' default
// height under its heading, with room below them for its horizontal scroll
// bar (unless it never shows one).
int gridHeightForRows(const QTableView* grid, int rows);

} // namespace ui
