/*
 * Checks picture formatting and half-away-from-zero rounding. Each case runs through both the
 * Decimal overload and the double overload, and the two must agree.
 */
#include "core/SharedRoutines.h"

#include <gtest/gtest.h>

TEST(AmountPicture, LaysTheAmountOnThePicture)
{
    struct Case { const char* mask; const char* value; const char* out; };
    // Unfilled '#' slots become spaces, so the text is as wide as the mask: "###.###.##0,00" with
    // 1234.5 gives six spaces then "1.234,50". The minus sign takes the slot before the first
    // digit. A negative value that rounds to zero prints with no sign, so -0.004 gives "0,00". A
    // value wider than the mask overflows it: "##0,00" with 123456.7 gives "123456,70".
    const Case cases[] = {
        {"###.###.##0,00", "1234.5", "      1.234,50"},
        {"###.##0,00", "-123.45", "   -123,45"},
        {"###.###.##0,00", "-1234.5", "     -1.234,50"},
        {"###.###.##0,00", "-123456.78", "   -123.456,78"},
        {"###.###.###.##0,00", "1234567890.12", "  1.234.567.890,12"},
        {"###.###.###.##0,000", "0.0005", "              0,001"},
        {"###.###.###.##0,00", "0", "              0,00"},
        {"###.###.###.##0,00", "-0.004", "              0,00"},
        {"##0,00", "123456.7", "123456,70"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatOnPicture(c.mask, *Decimal::parse(c.value)), c.out) << c.mask << " " << c.value;
        EXPECT_EQ(formatOnPicture(c.mask, Decimal::parse(c.value)->toDouble()), c.out) << c.mask << " " << c.value;
    }
}

TEST(RoundDecimal, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    struct Case { const char* value; int decimals; const char* out; };
    // 1.005 and 2.675 must round up even through the double overload. "1.2" at four decimals stays
    // "1.2", which shows that toString adds no trailing zeros.
    const Case cases[] = {
        {"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"}, {"2.675", 2, "2.68"}, {"1.004", 2, "1.00"},
        {"0.5", 0, "1"}, {"-0.5", 0, "-1"}, {"1.2", 4, "1.2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundDecimal(*Decimal::parse(c.value), c.decimals).toString(), c.out) << c.value;
        EXPECT_DOUBLE_EQ(roundDecimal(Decimal::parse(c.value)->toDouble(), c.decimals), Decimal::parse(c.out)->toDouble()) << c.value;
    }
}
