/*
 * Bimester b covers months 2b+1 and 2b+2; bimester 2 gives 1 to 31 May and 1 to 30 June.
 */
#include "annexes/lrf/BimesterPeriod.h"

namespace lrf {

BimesterPeriod bimesterPeriod(int bimester, int year)
{
    const int firstMonth = 2 * bimester + 1;
    BimesterPeriod p;
    p.start1 = QDate(year, firstMonth, 1);
    p.start2 = QDate(year, firstMonth + 1, 1);
    p.end1 = p.start2.addDays(-1);
    p.end2 = p.start2.addMonths(1).addDays(-1);
    return p;
}

} // namespace lrf
