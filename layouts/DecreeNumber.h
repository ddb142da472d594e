#pragma once

#include <QString>

namespace gen {

// The court's decree number: the decree in five digits, "/" and the year of
// its date ("00012/2015"). The decree, budget change and advance layouts name
// a decree in this one form, so that the court can match them. Empty without
// the decree's digits or its year (NumberWithYear.h).
QString decreeText(const QString& number, const QString& year);

} // namespace gen
