#pragma once

#include "platform/db/EmptyColumn.h"

namespace data { class RecordSetModel; }

namespace ui {

// Says every value the grid's model refuses in a warning box ("Atenção"),
// through the message service, as the user leaves the cell. Once per model:
// a second call adds nothing. The grids' delegate (GridRowDelegate) calls it
// for the model it writes to, so that no grid refuses a value silently.
void warnOfRefusedValues(data::RecordSetModel& model);

// The headings under which the grid's model shows the database's columns (a
// column is matched by the table and column its field was read from), for a
// refusal of the database to name a column as the grid heads it.
db::ColumnHeadings columnHeadingsOf(const data::RecordSetModel& model);

} // namespace ui
