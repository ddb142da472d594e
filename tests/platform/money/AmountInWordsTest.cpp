// The amount in words: the worked examples and one case for each way the
// groups are joined, the limits, cents and negative amounts.

#include "platform/money/AmountInWords.h"

#include <gtest/gtest.h>

namespace {

TEST(AmountInWords, WordsOfEachGroupAndEachJoin)
{
    struct Case {
        const char* amount;
        const char* words;
    };
    const Case cases[] = {
        // worked examples
        {"1.50", "um real e cinquenta centavos"},
        {"0.01", "um centavo"},
        {"100.00", "cem reais"},
        {"1000.00", "um mil reais"},
        {"1234.00", "um mil, duzentos e trinta e quatro reais"},
        {"1000000.00", "um milhão de reais"},
        {"1500000.00", "um milhão e quinhentos mil reais"},
        {"2000001.00", "dois milhões e um reais"},
        // a million and one: no "de"
        {"1000001.00", "um milhão e um reais"},
        // cents after units, and below one real
        {"2.05", "dois reais e cinco centavos"},
        {"0.99", "noventa e nove centavos"},
        {"1.00", "um real"},
        {"1.99", "um real e noventa e nove centavos"},
        // groups: hundreds, teens, tens, "cem" only for exactly 100
        {"101.00", "cento e um reais"},
        {"115.00", "cento e quinze reais"},
        {"110.00", "cento e dez reais"},
        {"999.00", "novecentos e noventa e nove reais"},
        {"13.00", "treze reais"},
        {"20.00", "vinte reais"},
        // thousands group a multiple of 100, then units
        {"300000.00", "trezentos mil reais"},
        {"300005.00", "trezentos mil e cinco reais"},
        {"200300.00", "duzentos mil e trezentos reais"},
        {"2345.00", "dois mil, trezentos e quarenta e cinco reais"},
        {"2300.00", "dois mil e trezentos reais"},
        {"2035.00", "dois mil e trinta e cinco reais"},
        {"2000.00", "dois mil reais"},
        // millions joined to what follows
        {"1001001.00", "um milhão, um mil e um reais"},
        {"1234567.89", "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete reais e oitenta e nove centavos"},
        {"1200000.00", "um milhão e duzentos mil reais"},
        {"3000100.00", "três milhões e cem reais"},
        {"3000150.00", "três milhões, cento e cinquenta reais"},
        {"1000000.50", "um milhão de reais e cinquenta centavos"},
        // billions
        {"1000000000.00", "um bilhão de reais"},
        {"2000000000.00", "dois bilhões de reais"},
        {"1001000000.00", "um bilhão e um milhão de reais"},
        {"1250000000.00", "um bilhão, duzentos e cinquenta milhões de reais"},
        {"1002000003.00", "um bilhão, dois milhões e três reais"},
        {"999999999999.99",
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
         "novecentos e noventa e nove reais e noventa e nove centavos"},
        // limits: zero, one trillion and more, fractions of a cent
        {"0.00", ""},
        {"0.004", ""},
        {"0.005", "um centavo"},
        {"1000000000000.00", ""},
        {"5000000000000.00", ""},
        // negative: the words of the absolute value
        {"-1.50", "um real e cinquenta centavos"},
        {"-1000000000000.00", ""},
    };
    for (const Case& c : cases) {
        const auto amount = Decimal::parse(QString::fromLatin1(c.amount));
        ASSERT_TRUE(amount) << c.amount;
        EXPECT_EQ(amountInWords(*amount).toStdString(), std::string(c.words)) << c.amount;
    }
}

} // namespace
