/*
 * Checks the small text helpers against fixed inputs: one-based search and substring, SQL quoting,
 * integer parsing and its error text, space-only trimming, digit filtering, ASCII-only
 * upper-casing, and zero-padding that keeps the rightmost characters.
 */
#include "core/SharedRoutines.h"
#include "platform/text/ConvertError.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/IntegerText.h"
#include "platform/text/SqlLiteral.h"

#include <gtest/gtest.h>

TEST(OneBasedText, PosNeverFindsAnEmptyNeedleAndCopyCutsAtTheEnd)
{
    // An empty needle gives 0, the not-found value, so it can never be taken for a match at
    // position 1.
    EXPECT_EQ(onebased::pos("", "abc"), 0);
    EXPECT_FALSE(onebased::occursIn("", "abc"));
    EXPECT_EQ(onebased::pos("b", "abcb"), 2);
    // The third argument is a one-based start: starting at 3 skips the b at 2 and finds the one at
    // 4.
    EXPECT_EQ(onebased::pos("b", "abcb", 3), 4);
    EXPECT_EQ(onebased::pos("x", "abc"), 0);
    EXPECT_EQ(onebased::copy("ABCDEFG", 6, 2), "FG");
    // A count past the end is cut to what is left: from position 6 of a 7-character string only FG
    // remains.
    EXPECT_EQ(onebased::copy("ABCDEFG", 6, 10), "FG");
    EXPECT_EQ(onebased::copy("ABC", 5, 2), "");
    // A start of 0 is read as 1.
    EXPECT_EQ(onebased::copy("ABC", 0, 2), "AB");
    EXPECT_EQ(onebased::copy("ABC", 2, 0), "");
}

TEST(SqlLiteral, DoublesSingleQuotes)
{
    EXPECT_EQ(sql::quotedStr("Mirassol d'Oeste"), "'Mirassol d''Oeste'");
    EXPECT_EQ(sql::quotedStr(""), "''");
    EXPECT_EQ(sql::quotedStr("'"), "''''");
    // dateLiteral writes day.month.year, with day and month padded to two digits, inside single
    // quotes.
    EXPECT_EQ(sql::dateLiteral(QDate(2015, 3, 7)), "'07.03.2015'");
}

TEST(IntegerText, ReadsLikeStrToInt)
{
    EXPECT_EQ(integertext::toInt("  12"), 12);
    EXPECT_EQ(integertext::toInt("-05"), -5);
    // The $ prefix reads hexadecimal, so 1F gives 1*16+15 = 31.
    EXPECT_EQ(integertext::toInt("$1F"), 31);
    // Leading spaces are accepted but trailing ones are not, so "12 " falls back to the default.
    EXPECT_EQ(integertext::toIntDef("12 ", 7), 7);
    EXPECT_EQ(integertext::toIntDef("", 7), 7);
    EXPECT_THROW(integertext::toInt("1a"), ConvertError);
    try {
        integertext::toInt("ab");
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'ab' não é um número inteiro válido."));
    }
}

TEST(TextRoutines, BlanksAreSpacesOnly)
{
    EXPECT_TRUE(isEmptyOrBlank(""));
    EXPECT_TRUE(isEmptyOrBlank("   "));
    // Only the space character counts as blank; a tab makes the text non-blank.
    EXPECT_FALSE(isEmptyOrBlank("\t"));
    EXPECT_FALSE(isEmptyOrBlank(" a "));
    // allTrim removes every space, inner ones too, but keeps the tab.
    EXPECT_EQ(allTrim(" a b\tc "), "ab\tc");
    EXPECT_EQ(rTrim("ab  "), "ab");
    // rTrim of spaces only leaves one space, not an empty string.
    EXPECT_EQ(rTrim("   "), " ");
    EXPECT_EQ(rTrim(""), "");
    EXPECT_EQ(rTrim(" a\t "), " a\t");
}

TEST(TextRoutines, Digits)
{
    EXPECT_EQ(onlyDigits("12.345-6/7a"), "1234567");
    EXPECT_EQ(onlyDigits("abc"), "");
    EXPECT_EQ(onlyDigits("R$ 1,50"), "150");
}

TEST(TextRoutines, UpperChangesAsciiLettersOnly)
{
    // Accented letters stay as they are; only a to z are raised.
    EXPECT_EQ(toUpperAscii(QStringLiteral("Operação não permitida")), QStringLiteral("OPERAçãO NãO PERMITIDA"));
}

TEST(TextRoutines, LastCharactersAndRepetition)
{
    // Asking for more characters than exist returns the whole string.
    EXPECT_EQ(lastChars("APLIC_XML\\", 10), "APLIC_XML\\");
    EXPECT_EQ(lastChars("ABCDEF", 2), "EF");
    EXPECT_EQ(lastChars("ABC", 0), "");
    EXPECT_EQ(replicate(3, '0'), "000");
    // A negative count gives an empty string.
    EXPECT_EQ(replicate(-1, '0'), "");
}

TEST(TextRoutines, ZeroFillingPadsAndKeepsTheLastCharacters)
{
    struct Case { int n; const char* text; const char* expected; };
    const Case strCases[] = {
        {6, "12.3-4", "001234"}, {3, "12345", "345"}, {4, "", "0000"}, {2, "7", "07"}, {0, "123", ""},
    };
    // strZero drops non-digits, pads on the left with zeros to n and keeps the last n digits:
    // "12.3-4" gives 1234 and then 001234, and "12345" at 3 gives 345.
    for (const auto& c : strCases) {
        EXPECT_EQ(strZero(c.n, c.text), c.expected) << c.n << " " << c.text;
    }
    EXPECT_EQ(intZero(4, 7), "0007");
    // intZero pads the decimal text with its minus sign, so -5 at width 3 becomes 0-5; 123 at
    // width 2 keeps the last two, 23.
    EXPECT_EQ(intZero(3, -5), "0-5");
    EXPECT_EQ(intZero(2, 123), "23");
    EXPECT_EQ(intZero(2, 9), "09");
}
