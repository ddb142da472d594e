#include "core/SharedRoutines.h"
#include "platform/text/ConvertError.h"

#include <gtest/gtest.h>

TEST(DateRoutines, LeapYears)
{
    EXPECT_TRUE(isLeapYear(2016));
    EXPECT_FALSE(isLeapYear(2015));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2000));
}

TEST(DateRoutines, LastDayOfTheMonthAsText)
{
    struct Case { const char* month; const char* year; const char* day; };
    const Case cases[] = {
        {"2", "2016", "29"}, {"02", "2015", "28"}, {"02", "2000", "29"}, {"02", "1900", "28"},
        {"1", "2015", "31"}, {"04", "2015", "30"}, {"12", "2015", "31"}, {"11", "x", "30"},
        {"13", "2015", ""}, {"0", "2015", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lastDayText(c.month, c.year), c.day) << c.month << "/" << c.year;
    EXPECT_THROW(lastDayText("fev", "2015"), ConvertError);
    EXPECT_THROW(lastDayText("02", "dois mil"), ConvertError);
}

TEST(DateRoutines, LastDayOfTheMonthAsNumber)
{
    EXPECT_EQ(lastDayOfMonth(2, 2016), 29);
    EXPECT_EQ(lastDayOfMonth(2, 2015), 28);
    EXPECT_EQ(lastDayOfMonth(12, 2015), 31);
    EXPECT_EQ(lastDayOfMonth(9, 2015), 30);
    EXPECT_THROW(lastDayOfMonth(13, 2015), ConvertError);
}

TEST(DateRoutines, MonthNames)
{
    EXPECT_EQ(mesExtenso("1"), "Janeiro");
    EXPECT_EQ(mesExtenso("03"), "Marco");
    EXPECT_EQ(mesExtenso("12"), "Dezembro");
    EXPECT_EQ(mesExtenso("0"), "");
    EXPECT_EQ(mesExtenso("13"), "");
    EXPECT_THROW(mesExtenso("mar"), ConvertError);
    ASSERT_EQ(monthNames.size(), 12);
}

TEST(DateRoutines, PeriodsMoveBackInTheirOwnForm)
{
    struct Case { const char* period; int n; const char* out; };
    const Case cases[] = {
        {"0301", 2, "0211"}, {"201501", 1, "201412"}, {"01/15", 1, "12/14"}, {"0001", 1, "9912"},
        {"03/2015", 3, "12/2014"}, {"1506", 0, "1506"}, {"201503", 14, "201401"}, {"1512", 11, "1501"},
    };
    for (const auto& c : cases) EXPECT_EQ(previousPeriod(c.period, c.n), c.out) << c.period << " - " << c.n;
    EXPECT_THROW(previousPeriod("ab12", 1), ConvertError);
}
