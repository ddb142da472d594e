#pragma once

#include <QDate>

namespace lrf {

// The two months of a bimester of the fiscal year: the first and last day of
// each. Every amount of the citizen LRF files is summed over one of them, or up
// to the end of one of them.
struct BimesterPeriod {
    QDate start1;   // first day of the first month
    QDate end1;     // last day of the first month
    QDate start2;   // first day of the second month
    QDate end2;     // last day of the second month (31/12 for the sixth bimester)
};

// bimester 0 ("1º Bim", January and February) to 5 ("6º Bim", November and December).
BimesterPeriod bimesterPeriod(int bimester, int year);

} // namespace lrf
