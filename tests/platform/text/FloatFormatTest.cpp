#include "platform/text/FloatFormat.h"
#include "platform/text/PlainFloat.h"

#include <QByteArray>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The double a file's text reads as.
double readBack(const char* text)
{
    double number = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), number);
    return number;
}

} // namespace

// A stored float stands for the number with at most the given decimals that
// it is the float of, or that it reads as once the noise of float arithmetic
// is set aside; a float that holds more decimals stands for none.
TEST(DecimalWithin, TheNumberAFloatStandsForWithAtMostTheGivenDecimals)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;   // nullptr: none
    };
    const Case cases[] = {
        {readBack("25.76"), 2, "25.76"},
        {readBack("25.759999999999998"), 2, "25.76"},   // 33 - 7.24
        {33 - 7.24, 2, "25.76"},
        {0.1 + 0.2, 2, "0.3"},
        {readBack("-25.759999999999998"), 2, "-25.76"},
        {100, 2, "100"},
        {0, 0, "0"},
        {readBack("12345678901234.56"), 2, "12345678901234.56"},   // 16 digits, still the float of it
        {readBack("10.555"), 2, nullptr},
        {readBack("10.555"), 3, "10.555"},
        {readBack("10.5"), 0, nullptr},
        {readBack("0.001"), 2, nullptr},
        {readBack("1e20"), 2, nullptr},   // no Decimal holds it
        {std::nan(""), 2, nullptr},
        {std::numeric_limits<double>::infinity(), 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QByteArray::number(c.value, 'g', 17).toStdString() + " at " + std::to_string(c.decimals));
        const std::optional<Decimal> within = floatformat::decimalWithin(c.value, c.decimals);
        if (!c.expected) {
            EXPECT_FALSE(within.has_value()) << within->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(within.has_value());
        EXPECT_EQ(within->toString(), QString::fromLatin1(c.expected));
    }
}

// The float a decimal is kept as is the one nearest to it: its shortest text
// is the decimal again, where 33 - 7.24 is not.
TEST(NearestDouble, IsTheFloatWhoseShortestTextIsTheDecimal)
{
    for (const char* text : {"25.76", "-0.01", "0.3", "300.25", "1234567890123.45", "0"}) {
        SCOPED_TRACE(text);
        const double number = floatformat::nearestDouble(*Decimal::parse(QString::fromLatin1(text)));
        EXPECT_EQ(number, readBack(text));
        EXPECT_EQ(QString::number(number, 'f', QLocale::FloatingPointShortest), QString::fromLatin1(text));
    }
    EXPECT_NE(floatformat::nearestDouble(*Decimal::parse(QStringLiteral("25.76"))), 33 - 7.24);
}

// A float in plain decimals: its fifteen significant digits, never the
// scientific form of FloatToStr; only numbers past eighteen digits before
// the separator or seventeen after it keep it.
TEST(PlainFloatToStr, WritesTheDigitsWithoutAnExponent)
{
    const floatformat::Separators sep;
    const std::pair<double, const char*> cases[] = {
        {1e-7, "0,0000001"},
        {-1.5e-6, "-0,0000015"},
        {readBack("25.759999999999998"), "25,76"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {1e15, "1000000000000000"},
        {100, "100"},
        {0, "0"},
        {1e20, "1E20"},
        {1e-17, "0,00000000000000001"},
        {1e-18, "1E-18"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(floatformat::plainFloatToStr(value, sep), QString::fromLatin1(expected));
    }
}
