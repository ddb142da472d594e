/*
 * Checks the Regional text conventions: decimal and thousand separators, month and day names, date
 * pictures and parsing, and number output both with pictures and with fifteen significant digits.
 * Each test builds one Regional value and compares what its methods return for fixed inputs. The C
 * locale gives the Brazilian conventions, and a real locale gives its own separators and names
 * while keeping the program's day-first date format. Numbers are checked as both Decimal and
 * double, since the class takes either.
 */
#include "platform/text/Regional.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

TEST(Regional, BrazilianSettingsByDefault)
{
    // Per the assertions below, QLocale::c() does not yield C conventions here; it yields the
    // comma decimal and Portuguese names.
    const Regional br = Regional::fromLocale(QLocale::c());
    EXPECT_EQ(br.decimalSeparator(), ',');
    EXPECT_EQ(br.thousandSeparator(), '.');
    EXPECT_EQ(br.shortDateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(br.longMonthName(3), QStringLiteral("março"));
    EXPECT_EQ(br.shortMonthName(12), "dez");
    // A month outside 1 to 12 gives an empty name rather than failing.
    EXPECT_EQ(br.longMonthName(13), "");
    EXPECT_EQ(br.longDayName(Qt::Saturday), QStringLiteral("sábado"));
    EXPECT_EQ(br.shortDayName(Qt::Sunday), "dom");
    EXPECT_EQ(br.dateToStr(QDate(2015, 3, 7)), "07/03/2015");
    EXPECT_EQ(br.dateTimeToStr(QDateTime(QDate(2015, 3, 7), QTime(13, 5, 9))), "07/03/2015 13:05:09");
    // A time of exactly midnight is left out, so the text shows the date alone.
    EXPECT_EQ(br.dateTimeToStr(QDateTime(QDate(2015, 3, 7), QTime(0, 0))), "07/03/2015");
}

TEST(Regional, AnotherRealLocaleGivesItsOwnSeparators)
{
    const Regional us = Regional::fromLocale(QLocale("en_US"));
    EXPECT_EQ(us.decimalSeparator(), '.');
    EXPECT_EQ(us.thousandSeparator(), ',');
    // In the picture, "," marks grouping and "." the decimal point, and each is written with the
    // locale's own character.
    EXPECT_EQ(us.formatFloat("#,0.00", *Decimal::parse("1234.5")), "1,234.50");
    EXPECT_EQ(us.longMonthName(1), "January");
    EXPECT_EQ(us.dateToStr(QDate(2015, 3, 7)), "07/03/2015");   // the program's own date format
}

TEST(Regional, ReadsDatesDayFirst)
{
    const Regional br = Regional::brazilian();
    const QDate today(2015, 6, 1);
    EXPECT_EQ(br.strToDate("07/03/2015", today), QDate(2015, 3, 7));
    EXPECT_EQ(br.strToDate("7/3/2015", today), QDate(2015, 3, 7));
    // Two-digit years are placed relative to the given today: with today in 2015, 15 and 64 land
    // in the 2000s and 80 in the 1900s.
    EXPECT_EQ(br.strToDate("01/01/15", today), QDate(2015, 1, 1));
    EXPECT_EQ(br.strToDate("01/01/80", today), QDate(1980, 1, 1));
    EXPECT_EQ(br.strToDate("01/01/64", today), QDate(2064, 1, 1));
    // An impossible day gives no date at all rather than one rolled into March.
    EXPECT_FALSE(br.strToDate("31/02/2015", today));
    EXPECT_FALSE(br.strToDate("2015-03-07", today));
    EXPECT_FALSE(br.strToDate("", today));
}

TEST(Regional, FormatDateTimePictures)
{
    const Regional br = Regional::brazilian();
    const QDateTime t(QDate(2015, 12, 31), QTime(8, 4, 5));
    EXPECT_EQ(br.formatDateTime("dd/mm/yyyy hh:nn:ss", t), "31/12/2015 08:04:05");
    // "mm" right after "hh" is read as minutes, while after "dd/" it is the month; "nn" is minutes
    // in any place.
    EXPECT_EQ(br.formatDateTime("hh:mm", t), "08:04");
    // Quoted text is copied as it stands, and "mmmm" gives the long month name.
    EXPECT_EQ(br.formatDateTime("d 'de' mmmm 'de' yyyy", t), "31 de dezembro de 2015");
    EXPECT_EQ(br.formatDateTime("dddd, mmm/yy", t), QStringLiteral("quinta-feira, dez/15"));
}

TEST(FloatToStr, FifteenSignificantDigitsWithTheRegionalSeparator)
{
    const Regional br = Regional::brazilian();
    struct Case { double value; const char* text; };
    // Values are shown to fifteen significant digits, which hides binary error: 0.1 + 0.2 gives
    // 0,3. A sixteen-digit integer switches to an exponent with fifteen digits, and 0.0000015 also
    // takes an exponent while 0.00001 stays plain.
    const Case cases[] = {
        {100, "100"}, {0.1 + 0.2, "0,3"}, {33.33 + 33.33 + 33.34, "100"}, {-1.5, "-1,5"}, {0, "0"},
        {1234567.891, "1234567,891"}, {0.00001, "0,00001"}, {0.0000015, "1,5E-6"}, {1e20, "1E20"},
        {123456789012345.0, "123456789012345"}, {1234567890123456.0, "1,23456789012346E15"},
        {2.0 / 3.0, "0,666666666666667"},
    };
    for (const auto& c : cases) EXPECT_EQ(br.floatToStr(c.value), c.text) << c.value;
    EXPECT_EQ(br.floatToStr(std::nan("")), "NAN");
    // Trailing zeros are dropped, and sixteen nines round to fifteen digits, giving 1.
    EXPECT_EQ(br.floatToStr(*Decimal::parse("100.00")), "100");
    EXPECT_EQ(br.floatToStr(*Decimal::parse("-12.50")), "-12,5");
    EXPECT_EQ(br.floatToStr(*Decimal::parse("0.0000015")), "1,5E-6");
    EXPECT_EQ(br.floatToStr(*Decimal::parse("0.9999999999999999")), "1");
}

TEST(FormatFloat, PicturesWithRegionalSeparators)
{
    const Regional br = Regional::brazilian();
    struct Case { const char* picture; const char* value; const char* text; };
    // A ";" splits the positive, negative and zero sections, "#" leaves out a leading zero (",5"),
    // -0.4 rounded to no decimals shows no sign, and "%" is copied without scaling the value:
    // 12.34 gives 12,3%.
    const Case cases[] = {
        {"#,0.00", "1234.5", "1.234,50"},
        {"#,0.00", "0.5", "0,50"},
        {"#,0.00", "-1234567.891", "-1.234.567,89"},
        {"#,##0.00", "1234567", "1.234.567,00"},
        {"0.00", "1.005", "1,01"},
        {"0.##", "1.5", "1,5"},
        {"0.##", "1", "1"},
        {"#.##", "0.5", ",5"},
        {"000", "7", "007"},
        {"0", "-0.4", "0"},
        {"#,0.00;(#,0.00)", "-5", "(5,00)"},
        {"#,0.00;(#,0.00);zero", "0", "zero"},
        {"\"R$ \"#,0.00", "12", "R$ 12,00"},
        {"0.0%", "12.34", "12,3%"},
        {"#,0", "1234567", "1.234.567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(br.formatFloat(c.picture, *Decimal::parse(c.value)), c.text) << c.picture << " " << c.value;
    EXPECT_EQ(br.formatFloat("#,0.00", 1234.5), "1.234,50");
    // The double 2.675 lies just below 2.675, yet it rounds up to 2,68, as its decimal text would.
    EXPECT_EQ(br.formatFloat("0.00", 2.675), "2,68");
    EXPECT_EQ(br.formatNumber(*Decimal::parse("-1234.567"), 2), "-1.234,57");
    EXPECT_EQ(br.formatNumber(*Decimal::parse("12"), 0), "12");
    // Only the regional decimal comma is accepted; a thousands separator makes the text fail to
    // parse.
    EXPECT_EQ(br.strToDecimal("1234,56"), Decimal::parse("1234.56"));
    EXPECT_FALSE(br.strToDecimal("1.234,56"));
}
