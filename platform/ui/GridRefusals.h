#pragma once

namespace data { class RecordSetModel; }

namespace ui {

// Says every value the grid's model refuses in a warning box ("Atenção"),
// through the message service, as the user leaves the cell. Once per model:
// a second call adds nothing. The grids' delegate (GridRowDelegate) calls it
// for the model it writes to, so that no grid refuses a value silently.
void warnOfRefusedValues(data::RecordSetModel& model);

} // namespace ui
