/*
 * Passes the decree and year to numberWithYear, padding the decree to five digits.
 */
#include "layouts/DecreeNumber.h"

#include "layouts/NumberWithYear.h"

namespace gen {

QString decreeText(const QString& number, const QString& year)
{
    return numberWithYear(5, number, year);
}

} // namespace gen
