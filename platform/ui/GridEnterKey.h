#pragma once

#include <functional>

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

// Enter (either key, no other modifier) on a list or grid whose rows a double
// click opens does what the double click does: `action` runs when a row is
// current, and the key goes no further (it never presses a button of the
// window). Other keys, and the keys of a cell being edited, are untouched.
void openOnEnter(QAbstractItemView& view, std::function<void()> action);

} // namespace ui
