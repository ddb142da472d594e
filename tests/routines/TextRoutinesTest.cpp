/*
 * Checks the text routines against fixed cases. They cover Delphi-style 1-based search and copy,
 * SQL quoting, and integer parsing that throws ConvertError. They also cover the program's
 * trimming, digit filtering, zero padding and quote-bounded cutting.
 */
#include "app/Funcoes.h"
#include "platform/text/ConvertError.h"
#include "platform/text/DelphiStrings.h"
#include "platform/text/IntegerText.h"
#include "platform/text/SqlLiteral.h"

#include <gtest/gtest.h>

TEST(DelphiStrings, PosNeverFindsAnEmptyNeedleAndCopyCutsAtTheEnd)
{
    // Positions count from 1, and 0 means not found; an empty needle is never found.
    EXPECT_EQ(delphi::pos("", "abc"), 0);
    EXPECT_FALSE(delphi::occursIn("", "abc"));
    EXPECT_EQ(delphi::pos("b", "abcb"), 2);
    EXPECT_EQ(delphi::pos("b", "abcb", 3), 4);
    EXPECT_EQ(delphi::pos("x", "abc"), 0);
    // copy takes a 1-based start and a count clipped at the end: from position 6 of "ABCDEFG" only
    // "FG" remains, and a start past the end gives empty.
    EXPECT_EQ(delphi::copy("ABCDEFG", 6, 2), "FG");
    EXPECT_EQ(delphi::copy("ABCDEFG", 6, 10), "FG");
    EXPECT_EQ(delphi::copy("ABC", 5, 2), "");
    EXPECT_EQ(delphi::copy("ABC", 0, 2), "AB");
    EXPECT_EQ(delphi::copy("ABC", 2, 0), "");
}

TEST(SqlLiteral, DoublesSingleQuotes)
{
    // Each single quote is doubled inside the surrounding quotes, and dates become 'dd.mm.yyyy'.
    EXPECT_EQ(sql::quotedStr("Mirassol d'Oeste"), "'Mirassol d''Oeste'");
    EXPECT_EQ(sql::quotedStr(""), "''");
    EXPECT_EQ(sql::quotedStr("'"), "''''");
    EXPECT_EQ(sql::dateLiteral(QDate(2015, 3, 7)), "'07.03.2015'");
}

TEST(IntegerText, ReadsLikeStrToInt)
{
    EXPECT_EQ(integertext::toInt("  12"), 12);
    EXPECT_EQ(integertext::toInt("-05"), -5);
    // A leading $ reads hex, so $1F is 31. Leading blanks are allowed but a trailing blank is not,
    // so "12 " falls back to the default.
    EXPECT_EQ(integertext::toInt("$1F"), 31);
    EXPECT_EQ(integertext::toIntDef("12 ", 7), 7);
    EXPECT_EQ(integertext::toIntDef("", 7), 7);
    EXPECT_THROW(integertext::toInt("1a"), ConvertError);
    try {
        integertext::toInt("ab");
    } catch (const ConvertError& e) {
        // The message quotes the rejected text as it came in.
        EXPECT_EQ(e.message(), "'ab' is not a valid integer value");
    }
}

TEST(TextRoutines, BlanksAreSpacesOnly)
{
    EXPECT_TRUE(Empty(""));
    EXPECT_TRUE(Empty("   "));
    EXPECT_FALSE(Empty("\t"));
    EXPECT_FALSE(Empty(" a "));
    // AllTrim drops every space, inner ones too, but keeps the tab.
    EXPECT_EQ(AllTrim(" a b\tc "), "ab\tc");
    EXPECT_EQ(RTrim("ab  "), "ab");
    EXPECT_EQ(RTrim("   "), " ");
    EXPECT_EQ(RTrim(""), "");
    EXPECT_EQ(RTrim(" a\t "), " a\t");
}

TEST(TextRoutines, DigitsAndCharacters)
{
    // Everything but digits is dropped, so "12.345-6/7a" keeps 1234567.
    EXPECT_EQ(OnlyDigit("12.345-6/7a"), "1234567");
    EXPECT_EQ(OnlyDigit("abc"), "");
    EXPECT_EQ(Peganumero("R$ 1,50"), "150");
    EXPECT_EQ(OnlyCarac(QStringLiteral("Rua 7, nº 3")), "Rua   n   ");
    EXPECT_TRUE(IsDigit("5"));
    EXPECT_FALSE(IsDigit(""));
    EXPECT_FALSE(IsDigit("a"));
    EXPECT_TRUE(IsCarac("w"));
    EXPECT_TRUE(IsCarac(" "));
    EXPECT_FALSE(IsCarac(""));
    EXPECT_FALSE(IsCarac(QStringLiteral("ç")));
}

TEST(TextRoutines, UpperChangesAsciiLettersOnly)
{
    // Only a to z change, so accented letters such as ç and ã stay lowercase.
    EXPECT_EQ(Upper(QStringLiteral("Operação não permitida")), QStringLiteral("OPERAçãO NãO PERMITIDA"));
}

TEST(TextRoutines, RightReplicIifSubstitui)
{
    EXPECT_EQ(Right("APLIC_XML\\", 10), "APLIC_XML\\");
    EXPECT_EQ(Right("ABCDEF", 2), "EF");
    EXPECT_EQ(Right("ABC", 0), "");
    EXPECT_EQ(Replic(3, '0'), "000");
    // A negative count gives an empty text.
    EXPECT_EQ(Replic(-1, '0'), "");
    EXPECT_EQ(IifStr(true, "a", "b"), "a");
    EXPECT_EQ(IifStr(false, "a", "b"), "b");
    EXPECT_EQ(SubstituiChar("1.234.5", '.', ','), "1,234,5");
}

TEST(TextRoutines, ZeroFillingPadsAndKeepsTheLastCharacters)
{
    struct Case { int n; const char* text; const char* expected; };
    const Case strCases[] = {
        {6, "12.3-4", "001234"}, {3, "12345", "345"}, {4, "", "0000"}, {2, "7", "07"}, {0, "123", ""},
    };
    for (const auto& c : strCases) {
        // Both routines keep the digits only, pad them on the left with zeros to n, and keep the
        // last n. So "12.3-4" gives 1234, padded to 001234, and "12345" in 3 gives 345.
        EXPECT_EQ(StrZero(c.n, c.text), c.expected) << c.n << " " << c.text;
        EXPECT_EQ(StrZero1(c.text, c.n), c.expected) << c.n << " " << c.text;
    }
    EXPECT_EQ(IntZero(4, 7), "0007");
    // The number's text is padded as it stands, so -5 keeps its sign after the zero.
    EXPECT_EQ(IntZero(3, -5), "0-5");
    EXPECT_EQ(IntZero(2, 123), "23");
    EXPECT_EQ(IntZero1(9, 2), "09");
}

TEST(TextRoutines, RetornaCutsUpToTheNextDoubleQuote)
{
    const QString text = "violation of FOREIGN KEY constraint \"FK_X\" on table \"T\"";
    // at is the position just after the first double quote, where FK_X begins.
    const int at = delphi::pos("\"", text) + 1;
    // The result starts with a line break and runs up to and including the next double quote, or
    // to the end when none follows. A start past the end gives just the line break.
    EXPECT_EQ(RETORNA(at, text), "\nFK_X\"");
    EXPECT_EQ(RETORNA(3, "abcdef"), "\ncdef");
    EXPECT_EQ(RETORNA(10, "abc"), "\n");
}
