#pragma once

#include <QString>

// SQL conditions on the period of a run, shared by the layout queries.
namespace gen {

struct RunContext;

// A date column in the month of the load, in the fiscal year of the database
// (CADCLI.MEXER), in parentheses so that it can stand beside OR:
// "(EXTRACT(MONTH FROM A.DATAE) = '03' AND EXTRACT(YEAR FROM A.DATAE) = (...)
// AND A.DATAE >= (...) AND A.DATAE < (...))". The last two say the same as
// the first two as a range of dates, which an index of the column serves.
QString inMonth(const QString& dateColumn, const RunContext& run);

// For the generation benchmark's measure of the earlier statements only:
// without the range of dates (on by default).
void setMonthAsDateRange(bool on);

} // namespace gen
