#pragma once

#include <QString>

namespace gen {

class LayoutMachinery;

// Adjusts the payroll system's file of the current layout (`layoutFile`) in the
// load-type folder: in the given column, every occurrence of the year before
// the run's year becomes the run's year. Nothing happens without the file.
void updatePayrollFileYear(LayoutMachinery& machinery, const QString& column);

} // namespace gen
