/*
 * Checks the date helpers of SharedRoutines: leap years, the last day of a month, and month names,
 * with month and year given as text.
 */
#include "core/SharedRoutines.h"
#include "platform/text/ConvertError.h"

#include <gtest/gtest.h>

TEST(DateRoutines, LeapYears)
{
    EXPECT_TRUE(isLeapYear(2016));
    EXPECT_FALSE(isLeapYear(2015));
    // 1900 is divisible by 100 but not 400, so it is not a leap year; 2000 is.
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
    // A month outside 1 to 12 gives "". Year "x" for November still gives 30, while a non-numeric
    // month or February year throws ConvertError.
    for (const auto& c : cases) EXPECT_EQ(lastDayText(c.month, c.year), c.day) << c.month << "/" << c.year;
    EXPECT_THROW(lastDayText("fev", "2015"), ConvertError);
    EXPECT_THROW(lastDayText("02", "dois mil"), ConvertError);
}

TEST(DateRoutines, MonthNames)
{
    EXPECT_EQ(monthNameOf("1"), "Janeiro");
    EXPECT_EQ(monthNameOf("03"), "Marco");
    EXPECT_EQ(monthNameOf("12"), "Dezembro");
    EXPECT_EQ(monthNameOf("0"), "");
    EXPECT_EQ(monthNameOf("13"), "");
    // Names come without accents ("Marco"); a month outside 1 to 12 gives "", and text throws.
    EXPECT_THROW(monthNameOf("mar"), ConvertError);
    ASSERT_EQ(monthNames.size(), 12);
}
