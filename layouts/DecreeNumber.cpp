#include "layouts/DecreeNumber.h"

#include "core/TextRoutines.h"

namespace gen {

QString decreeText(const QString& number, const QString& year)
{
    return strZero(5, number) + QLatin1Char('/') + year;
}

} // namespace gen
