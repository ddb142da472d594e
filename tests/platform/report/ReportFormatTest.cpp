/*
 * Checks how report values become text. Number masks use '.' to group thousands and ',' for
 * decimals, take ';' sections for negative and zero values, pad with zeros and keep literal
 * prefixes. Date masks read mm as month or minutes depending on context. formatValue picks the
 * form by the kind of value and uses the plain form when no mask is given.
 */
#include "platform/report/ReportFormat.h"

#include <gtest/gtest.h>

using rpt::formatDateTime;
using rpt::formatNumber;
using rpt::formatValue;

namespace {

// Every text passed in must parse, because the parsed result is dereferenced without a check.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

} // namespace

TEST(ReportFormat, NumberMasksUseBrazilianSeparators)
{
    struct Case { const char* value; const char* mask; const char* expected; };
    // A mask has up to three sections separated by ';', used for positive, negative and zero
    // values in that order. An empty mask prints the number as it is, with a decimal comma.
    const Case cases[] = {
        {"1234567.891", "#,0.00;-#,0.00", "1.234.567,89"},
        {"-1234.5", "#,0.00;-#,0.00", "-1.234,50"},
        {"0", "#,0.00;-#,0.00", "0,00"},
        {"-0.004", "#,0.00;-#,0.00", "0,00"},          // rounds to zero: no minus sign
        {"0.005", "#,0.00;-#,0.00", "0,01"},           // half away from zero
        {"-0.005", "#,0.00;-#,0.00", "-0,01"},
        {"999.995", "#,0.00", "1.000,00"},
        {"-12.5", "#,0.00", "-12,50"},                 // one section: the minus goes in front
        {"42", "#000000", "000042"},
        {"12345678", "#000000", "12345678"},
        {"7", "000", "007"},
        {"1234.56", "R$,0.00", "R$1.234,56"},
        {"0", "R$,0.00", "R$0,00"},
        {"1234.5", "$#,0.00;-$#,0.00", "$1.234,50"},
        {"-1234.5", "$#,0.00;-$#,0.00", "-$1.234,50"},
        {"1.5", "0.##", "1,5"},
        {"2", "0.##", "2"},
        {"0", "#,0.00;-#,0.00;'zero'", "zero"},
        {"123456789012345.67", "#,0.00", "123.456.789.012.345,67"},
        {"1234.5", "", "1234,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(dec(c.value), QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
            << c.value << " with " << c.mask;
}

TEST(ReportFormat, DateMasks)
{
    const QDateTime moment(QDate(2015, 5, 5), QTime(9, 7, 3));
    EXPECT_EQ(formatDateTime(moment, "dd/mm/yyyy"), "05/05/2015");
    EXPECT_EQ(formatDateTime(moment, "hh:nn:ss"), "09:07:03");
    // 'nn' is minutes, and 'mm' right after 'hh' is also read as minutes; in a date mask 'mm' is
    // the month, 05 here.
    EXPECT_EQ(formatDateTime(moment, "hh:mm"), "09:07");
    EXPECT_EQ(formatDateTime(moment, "dd 'de' mmmm 'de' yyyy'.'"), QString::fromUtf8("05 de maio de 2015."));
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2016, 3, 31), QTime()), "d 'de' mmmm"), QString::fromUtf8("31 de março"));
}

TEST(ReportFormat, ValuesByKind)
{
    EXPECT_EQ(formatValue(Value()), "");
    EXPECT_EQ(formatValue(Value(QDate(2015, 12, 31))), "31/12/2015");
    EXPECT_EQ(formatValue(Value(QTime(14, 5, 0))), "14:05:00");
    EXPECT_EQ(formatValue(Value(Decimal(123450, 2))), "1234,5");
    EXPECT_EQ(formatValue(Value(Decimal(123450, 2)), "#,0.00;-#,0.00"), "1.234,50");
    EXPECT_EQ(formatValue(Value(std::int64_t(17))), "17");
    EXPECT_EQ(formatValue(Value(std::int64_t(17)), "#000000"), "000017");
    // As a double, 0.1 + 0.2 is slightly above 0.3; rounded to two decimals it prints as 0,30.
    EXPECT_EQ(formatValue(Value(0.1 + 0.2), "#,0.00"), "0,30");
    // Text made only of digits takes a numeric mask, so 1 becomes 001; other text prints as it is.
    EXPECT_EQ(formatValue(Value("341"), "000"), "341");
    EXPECT_EQ(formatValue(Value("1"), "000"), "001");          // a code kept as text
    EXPECT_EQ(formatValue(Value("ABC"), "000"), "ABC");
}
