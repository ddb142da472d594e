#pragma once

class QAbstractItemView;
class QKeyEvent;

namespace ui {

// Enter (either key, no other modifier) on a grid that is not editing a
// cell, as the program's settings grids take it: on an editable cell (of a
// grid that has any edit trigger) it opens the cell's editor, on any other
// cell it moves to the row below (on the last row it stays). The key is the grid's own: it never reaches the
// window, so it never presses one of its buttons. True when `event` was that
// Enter and is done; false for any other key, which the grid handles as usual.
bool takeGridEnter(QAbstractItemView& grid, QKeyEvent& event);

} // namespace ui
