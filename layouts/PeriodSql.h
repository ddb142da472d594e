#pragma once

#include <QString>

// SQL conditions on the period of a run, shared by the layout queries.
namespace gen {

struct RunContext;

// A date column in the month of the load, in the fiscal year of the database
// (CADCLI.MEXER), in parentheses so that it can stand beside OR:
// "(EXTRACT(MONTH FROM A.DATAE) = '03' AND EXTRACT(YEAR FROM A.DATAE) = (...))".
QString inMonth(const QString& dateColumn, const RunContext& run);

} // namespace gen
