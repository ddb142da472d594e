#pragma once

namespace data { class RecordSetModel; }

namespace ui {

// Says every value the grid's model refuses in a warning box ("Atenção"),
// through the message service, as the user leaves the cell.
void warnOfRefusedValues(data::RecordSetModel& model);

} // namespace ui
