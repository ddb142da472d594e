/*
 * Checks Decimal, a number held at an explicit scale. Parsing and toString round-trip and keep
 * trailing zeros, while malformed text is refused. rescaled and dividedBy round half away from
 * zero, and repeated addition stays exact.
 */
#include "platform/money/Decimal.h"

#include <gtest/gtest.h>

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"0.01", "0.01"}, {"-1234.5600", "-1234.5600"}, {"12", "12"}, {".5", "0.5"},
        {"123456789012345.67", "123456789012345.67"}, {"-0.05", "-0.05"},
    };
    for (const auto& c : cases) {
        auto d = Decimal::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(d) << c.in;
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.out)) << c.in;
    }
    // An empty string, letters, two points, a comma separator and a lone sign are all refused.
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "-"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad))) << bad;
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // 0.125 to two places rounds the half away from zero, up to 0.13; -0.125 goes to -0.13.
    EXPECT_EQ(Decimal(125, 3).rescaled(2).toString(), "0.13");
    EXPECT_EQ(Decimal(-125, 3).rescaled(2).toString(), "-0.13");
    EXPECT_EQ(Decimal(124, 3).rescaled(2).toString(), "0.12");
    // -0.004 rounds to zero and prints with no sign.
    EXPECT_EQ(Decimal(-4, 3).rescaled(2).toString(), "0.00");
    EXPECT_EQ(Decimal(1, 0).dividedBy(Decimal(3, 0), 2)->toString(), "0.33");
    // 2 / -3 = -0.666..., rounded away from zero to -0.67 at scale 2.
    EXPECT_EQ(Decimal(2, 0).dividedBy(Decimal(-3, 0), 2)->toString(), "-0.67");
}

TEST(Decimal, SumsTenThousandCentsExactly)
{
    // A default Decimal starts at zero.
    Decimal sum;
    for (int i = 0; i < 10000; ++i) sum += Decimal(1, 2);
    EXPECT_EQ(sum.toString(), "100.00");
    // Equality ignores scale: 100.00 equals 100 at scale 0.
    EXPECT_EQ(sum, Decimal(100, 0));
}
