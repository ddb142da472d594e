#include "core/SharedRoutines.h"
#include "platform/text/ConvertError.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/IntegerText.h"
#include "platform/text/SqlLiteral.h"

#include <gtest/gtest.h>

TEST(OneBasedText, PosNeverFindsAnEmptyNeedleAndCopyCutsAtTheEnd)
{
    EXPECT_EQ(onebased::pos("", "abc"), 0);
    EXPECT_FALSE(onebased::occursIn("", "abc"));
    EXPECT_EQ(onebased::pos("b", "abcb"), 2);
    EXPECT_EQ(onebased::pos("b", "abcb", 3), 4);
    EXPECT_EQ(onebased::pos("x", "abc"), 0);
    EXPECT_EQ(onebased::copy("ABCDEFG", 6, 2), "FG");
    EXPECT_EQ(onebased::copy("ABCDEFG", 6, 10), "FG");
    EXPECT_EQ(onebased::copy("ABC", 5, 2), "");
    EXPECT_EQ(onebased::copy("ABC", 0, 2), "AB");
    EXPECT_EQ(onebased::copy("ABC", 2, 0), "");
}

TEST(SqlLiteral, DoublesSingleQuotes)
{
    EXPECT_EQ(sql::quotedStr("Mirassol d'Oeste"), "'Mirassol d''Oeste'");
    EXPECT_EQ(sql::quotedStr(""), "''");
    EXPECT_EQ(sql::quotedStr("'"), "''''");
    EXPECT_EQ(sql::dateLiteral(QDate(2015, 3, 7)), "'07.03.2015'");
}

TEST(IntegerText, ReadsLikeStrToInt)
{
    EXPECT_EQ(integertext::toInt("  12"), 12);
    EXPECT_EQ(integertext::toInt("-05"), -5);
    EXPECT_EQ(integertext::toInt("$1F"), 31);
    EXPECT_EQ(integertext::toIntDef("12 ", 7), 7);
    EXPECT_EQ(integertext::toIntDef("", 7), 7);
    EXPECT_THROW(integertext::toInt("1a"), ConvertError);
    try {
        integertext::toInt("ab");
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), "'ab' is not a valid integer value");
    }
}

TEST(TextRoutines, BlanksAreSpacesOnly)
{
    EXPECT_TRUE(isEmptyOrBlank(""));
    EXPECT_TRUE(isEmptyOrBlank("   "));
    EXPECT_FALSE(isEmptyOrBlank("\t"));
    EXPECT_FALSE(isEmptyOrBlank(" a "));
    EXPECT_EQ(allTrim(" a b\tc "), "ab\tc");
    EXPECT_EQ(rTrim("ab  "), "ab");
    EXPECT_EQ(rTrim("   "), " ");
    EXPECT_EQ(rTrim(""), "");
    EXPECT_EQ(rTrim(" a\t "), " a\t");
}

TEST(TextRoutines, DigitsAndCharacters)
{
    EXPECT_EQ(onlyDigits("12.345-6/7a"), "1234567");
    EXPECT_EQ(onlyDigits("abc"), "");
    EXPECT_EQ(pegaNumero("R$ 1,50"), "150");
    EXPECT_EQ(onlyCarac(QStringLiteral("Rua 7, nº 3")), "Rua   n   ");
    EXPECT_TRUE(isDigitText("5"));
    EXPECT_FALSE(isDigitText(""));
    EXPECT_FALSE(isDigitText("a"));
    EXPECT_TRUE(isCarac("w"));
    EXPECT_TRUE(isCarac(" "));
    EXPECT_FALSE(isCarac(""));
    EXPECT_FALSE(isCarac(QStringLiteral("ç")));
}

TEST(TextRoutines, UpperChangesAsciiLettersOnly)
{
    EXPECT_EQ(toUpperAscii(QStringLiteral("Operação não permitida")), QStringLiteral("OPERAçãO NãO PERMITIDA"));
}

TEST(TextRoutines, RightReplicIifSubstitui)
{
    EXPECT_EQ(lastChars("APLIC_XML\\", 10), "APLIC_XML\\");
    EXPECT_EQ(lastChars("ABCDEF", 2), "EF");
    EXPECT_EQ(lastChars("ABC", 0), "");
    EXPECT_EQ(replicate(3, '0'), "000");
    EXPECT_EQ(replicate(-1, '0'), "");
    EXPECT_EQ(iifStr(true, "a", "b"), "a");
    EXPECT_EQ(iifStr(false, "a", "b"), "b");
    EXPECT_EQ(replaceChar("1.234.5", '.', ','), "1,234,5");
}

TEST(TextRoutines, ZeroFillingPadsAndKeepsTheLastCharacters)
{
    struct Case { int n; const char* text; const char* expected; };
    const Case strCases[] = {
        {6, "12.3-4", "001234"}, {3, "12345", "345"}, {4, "", "0000"}, {2, "7", "07"}, {0, "123", ""},
    };
    for (const auto& c : strCases) {
        EXPECT_EQ(strZero(c.n, c.text), c.expected) << c.n << " " << c.text;
        EXPECT_EQ(strZero1(c.text, c.n), c.expected) << c.n << " " << c.text;
    }
    EXPECT_EQ(intZero(4, 7), "0007");
    EXPECT_EQ(intZero(3, -5), "0-5");
    EXPECT_EQ(intZero(2, 123), "23");
    EXPECT_EQ(intZero1(9, 2), "09");
}

TEST(TextRoutines, RetornaCutsUpToTheNextDoubleQuote)
{
    const QString text = "violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"";
    const int at = onebased::pos("\"", text) + 1;
    EXPECT_EQ(lineUpToQuote(at, text), "\nFK_X\"");
    EXPECT_EQ(lineUpToQuote(3, "abcdef"), "\ncdef");
    EXPECT_EQ(lineUpToQuote(10, "abc"), "\n");
}
