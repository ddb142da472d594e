/*
 * Checks the date routines against fixed cases: leap years, the last day of a month as text and as
 * a number, month names, and stepping a period back by months in the same layout it came in. Text
 * that is not a number throws ConvertError.
 */
#include "app/Funcoes.h"
#include "platform/text/ConvertError.h"

#include <gtest/gtest.h>

TEST(DateRoutines, LeapYears)
{
    // 1900 is divisible by 100 but not by 400, so it is not leap; 2000 is divisible by 400, so it
    // is.
    EXPECT_TRUE(AnoBiSexto(2016));
    EXPECT_FALSE(AnoBiSexto(2015));
    EXPECT_FALSE(AnoBiSexto(1900));
    EXPECT_TRUE(AnoBiSexto(2000));
}

TEST(DateRoutines, LastDayOfTheMonthAsText)
{
    struct Case { const char* month; const char* year; const char* day; };
    const Case cases[] = {
        {"2", "2016", "29"}, {"02", "2015", "28"}, {"02", "2000", "29"}, {"02", "1900", "28"},
        {"1", "2015", "31"}, {"04", "2015", "30"}, {"12", "2015", "31"}, {"11", "x", "30"},
        {"13", "2015", ""}, {"0", "2015", ""},
    };
    // A month outside 1 to 12 gives an empty text. The year is read only for February, so month
    // "11" with year "x" still gives 30.
    for (const auto& c : cases) EXPECT_EQ(PegaDia(c.month, c.year), c.day) << c.month << "/" << c.year;
    EXPECT_THROW(PegaDia("fev", "2015"), ConvertError);
    EXPECT_THROW(PegaDia("02", "dois mil"), ConvertError);
}

TEST(DateRoutines, LastDayOfTheMonthAsNumber)
{
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 2016), 29);
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 2015), 28);
    EXPECT_EQ(Retorna_ultimo_dia_mes(12, 2015), 31);
    EXPECT_EQ(Retorna_ultimo_dia_mes(9, 2015), 30);
    EXPECT_THROW(Retorna_ultimo_dia_mes(13, 2015), ConvertError);
}

TEST(DateRoutines, MonthNames)
{
    EXPECT_EQ(MesExtenso("1"), "Janeiro");
    EXPECT_EQ(MesExtenso("03"), "Marco");
    EXPECT_EQ(MesExtenso("12"), "Dezembro");
    EXPECT_EQ(MesExtenso("0"), "");
    EXPECT_EQ(MesExtenso("13"), "");
    EXPECT_THROW(MesExtenso("mar"), ConvertError);
    ASSERT_EQ(Meses.size(), 12);
}

TEST(DateRoutines, PeriodsMoveBackInTheirOwnForm)
{
    struct Case { const char* period; int n; const char* out; };
    // Each period keeps its layout: "201503" minus 14 months is 2014-01, and "0001" minus 1 wraps
    // to "9912".
    const Case cases[] = {
        {"0301", 2, "0211"}, {"201501", 1, "201412"}, {"01/15", 1, "12/14"}, {"0001", 1, "9912"},
        {"03/2015", 3, "12/2014"}, {"1506", 0, "1506"}, {"201503", 14, "201401"}, {"1512", 11, "1501"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecPeri(c.period, c.n), c.out) << c.period << " - " << c.n;
    EXPECT_THROW(DecPeri("ab12", 1), ConvertError);
}
