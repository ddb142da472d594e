/*
 * Checks lrf::bimesterPeriod against a table of expected dates, where each bimester index and year
 * splits into two months, each given by its first and last day.
 */
#include "annexes/lrf/BimesterPeriod.h"

#include <gtest/gtest.h>

namespace {

struct PeriodCase {
    int bimester;
    int year;
    const char* start1;
    const char* end1;
    const char* start2;
    const char* end2;
};

// Parses day-first text such as "29/02/2016"; text that is no valid date yields an invalid QDate,
// which makes the comparison fail.
QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")); }

TEST(LrfBimesterPeriod, EachBimesterCoversItsTwoMonthsLeapYearsIncluded)
{
    // Bimester indexes run from 0 (January and February) to 5 (November and December); the
    // bimester-0 rows cover the leap rules, with 2016 and 2000 ending February on the 29th and
    // 2015 and 2100 on the 28th.
    const PeriodCase cases[] = {
        {0, 2015, "01/01/2015", "31/01/2015", "01/02/2015", "28/02/2015"},
        {0, 2016, "01/01/2016", "31/01/2016", "01/02/2016", "29/02/2016"},
        {0, 2000, "01/01/2000", "31/01/2000", "01/02/2000", "29/02/2000"},
        {0, 2100, "01/01/2100", "31/01/2100", "01/02/2100", "28/02/2100"},
        {1, 2015, "01/03/2015", "31/03/2015", "01/04/2015", "30/04/2015"},
        {2, 2015, "01/05/2015", "31/05/2015", "01/06/2015", "30/06/2015"},
        {3, 2015, "01/07/2015", "31/07/2015", "01/08/2015", "31/08/2015"},
        {4, 2015, "01/09/2015", "30/09/2015", "01/10/2015", "31/10/2015"},
        {5, 2015, "01/11/2015", "30/11/2015", "01/12/2015", "31/12/2015"},
        {5, 2016, "01/11/2016", "30/11/2016", "01/12/2016", "31/12/2016"},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bimester " << c.bimester << " of " << c.year);
        const lrf::BimesterPeriod p = lrf::bimesterPeriod(c.bimester, c.year);
        EXPECT_EQ(p.start1, d(c.start1));
        EXPECT_EQ(p.end1, d(c.end1));
        EXPECT_EQ(p.start2, d(c.start2));
        EXPECT_EQ(p.end2, d(c.end2));
    }
}

} // namespace
