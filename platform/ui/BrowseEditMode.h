#pragma once

class QWidget;

// Switches a register window between browse mode and edit mode. Both walk the
// window's controls and act by kind, by tag (see ControlTag.h) and by the
// button names BTNOK and BTNCANCEL:
// - data-bound edits, combo boxes, spin boxes and memos, date edits, plain combo
//   boxes: browse disables them and paints them grey ($E8E8E8; plain combo boxes
//   also lose their selection); edit enables them in the window colour (edits
//   and date edits with tag 99 are left as they are);
// - plain (unbound) line edits, masked edits and memos are emptied in both modes
//   (memos with tag 99 are never touched; plain edits with tag 99 not in edit mode);
// - check boxes, data-bound radio groups (group boxes) and tool buttons are
//   disabled in browse mode and enabled in edit mode;
// - grids (table views): browse enables them painted $E6EFEF (the button colour
//   with tag 55; disabled in the button colour with tag 2); edit disables them in
//   the button colour ($E6EFEF with tag 55; enabled $E6EFEF with tag 2; tag 77
//   untouched);
// - push buttons: browse enables them (disables with tag 2); edit disables them
//   (enables with tag 2); BTNOK and BTNCANCEL the reverse.
// Other widgets, and the parts inside composite controls, are not touched.
namespace ui {

void enterBrowseMode(QWidget* form);
void enterEditMode(QWidget* form);

} // namespace ui
