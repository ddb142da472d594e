/*
 * Tests for formatByLetter, which turns a Value into export text according to a kind letter and a
 * width, and raises FormatError naming the column when it cannot. Each test builds a table of
 * cases, and expectCases runs every row through formatByLetter with the shared column reference
 * and compares the result. The amount, date, text and integer groups fix the rounding, padding,
 * trimming and empty-value rules. The error groups check which inputs are rejected and what the
 * thrown error carries.
 */
#include "generator/ValueFormatter.h"

#include <gtest/gtest.h>

using gen::FormatError;
using gen::formatByLetter;

namespace {

// Shared column reference for every table row; the error tests expect its layout and column names
// back from FormatError.
const gen::ColumnRef where{u"EMPENHO", u"EMP_Valor"};

// One table row; expected is UTF-8 and is converted with fromUtf8 so accented results compare
// correctly.
struct Case {
    const char* kind;
    Value value;
    int width;
    const char* expected;
};

void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const QString got = formatByLetter(c.kind, c.value, c.width, where);
        // All rows share one test, so the failure text carries kind, value and width to identify
        // the failing row.
        EXPECT_EQ(got, QString::fromUtf8(c.expected))
            << "kind " << c.kind << " value \"" << c.value.asText().toStdString() << "\" width " << c.width;
    }
}

} // namespace

TEST(ValueFormatterAmount, WritesTwoDecimalsWithAPointFromRegionalAndExactSources)
{
    // Comma or point decimals and surrounding spaces are accepted, and width sets the decimal
    // count ("7,25" at width 1 gives "7.3"); the lowercase row shows width 0 still writing two
    // decimals.
    expectCases({
        {"V", "1234,5", 2, "1234.50"},
        {"V", "-0,5", 2, "-0.50"},
        {"V", "12,345", 2, "12.35"},
        {"V", "7,25", 1, "7.3"},
        {"V", "1234.5", 2, "1234.50"},
        {"V", " 12,5 ", 2, "12.50"},
        {"V", "0", 2, "0.00"},
        {"V", "0", 1, "0.0"},
        {"V", Decimal(0, 2), 17, "0.00"},
        {"V", Decimal(123456789012345678, 2), 17, "1234567890123456.78"},
        {"V", Decimal(-100000000000001, 2), 2, "-1000000000000.01"},
        {"V", std::int64_t(7), 2, "7.00"},
        {"V", 12.345, 2, "12.35"},
        {"V", 0.1 + 0.2, 2, "0.30"},
        {"v", "3", 0, "3.00"},
    });
}

TEST(ValueFormatterAmount, EmptyValueIsZeroWithTwoDecimalsEvenForWidthOne)
{
    // An empty or null amount is written "0.00" at any width, unlike "0", which follows the width
    // ("0.0" at width 1).
    expectCases({
        {"V", "", 2, "0.00"},
        {"V", "", 1, "0.00"},
        {"V", Value(), 1, "0.00"},
        {"V", Value(), 17, "0.00"},
    });
}

TEST(ValueFormatterAmount, RoundsTheLastDecimalHalfAwayFromZero)
{
    // Ties round away from zero in both signs: 0.125 becomes 0.13 and -0.125 becomes -0.13.
    expectCases({
        {"V", Decimal(125, 3), 2, "0.13"},
        {"V", Decimal(-125, 3), 2, "-0.13"},
        {"V", Decimal(124, 3), 2, "0.12"},
        {"V", Decimal(25, 2), 1, "0.3"},
        {"V", Decimal(-25, 2), 1, "-0.3"},
        {"V", Decimal(5, 2), 1, "0.1"},
        {"V", Decimal(-5, 2), 1, "-0.1"},
        {"V", Decimal(1, 0), 1, "1.0"},
    });
}

TEST(ValueFormatterAmount, KeepsFourDecimalsTiesToEvenBeforeWriting)
{
    // 0.004951 is held as 0.0050, which at one decimal is 0.0; 0.049995 is held as 0.0500, a tie
    // at one decimal, so it is written 0.1.
    expectCases({
        // 0.00495 is first held as 0.0050 (tie, odd digit goes up), then written 0.01
        {"V", Decimal(495, 5), 2, "0.01"},
        {"V", Decimal(-495, 5), 2, "-0.01"},
        // 0.00485 is held as 0.0048 (tie, even digit stays), then written 0.00
        {"V", Decimal(485, 5), 2, "0.00"},
        {"V", "0,00495", 2, "0.01"},
        {"V", Decimal(4951, 6), 1, "0.0"},
        {"V", Decimal(49995, 6), 1, "0.1"},
    });
}

TEST(ValueFormatterAmount, AnAmountThatRoundsToZeroCarriesNoMinusSign)
{
    // -0.04 at one decimal rounds to zero and is written "0.0", not "-0.0".
    expectCases({
        {"V", Decimal(-1, 3), 2, "0.00"},
        {"V", "-0,004", 2, "0.00"},
        {"V", Decimal(-4, 2), 1, "0.0"},
    });
}

TEST(ValueFormatterDate, WritesDayMonthYear)
{
    // Day and month are zero-padded, spaces are trimmed, a date-time keeps only its date, and
    // empty, null or invalid dates become "00/00/0000".
    expectCases({
        {"D", QDate(2015, 3, 5), 10, "05/03/2015"},
        {"D", "05/03/2015", 10, "05/03/2015"},
        {"D", "5/3/2015", 10, "05/03/2015"},
        {"d", " 31/12/2014 ", 10, "31/12/2014"},
        {"D", QDateTime(QDate(2016, 2, 29), QTime(13, 5)), 10, "29/02/2016"},
        {"D", "", 10, "00/00/0000"},
        {"D", Value(), 10, "00/00/0000"},
        {"D", QDate(), 10, "00/00/0000"},
    });
}

TEST(ValueFormatterText, CutsToTheWidthWithoutPaddingOrTrimming)
{
    // Text is cut by characters, not bytes ("AÇÃO" at width 2 gives "AÇ"); zero or negative width
    // gives "", and non-text values are converted first.
    expectCases({
        {"S", "ABCDEF", 4, "ABCD"},
        {"S", "ABCDEF", 0, ""},
        {"S", "ABCDEF", -1, ""},
        {"S", "AB", 5, "AB"},
        {"s", " A ", 5, " A "},
        {"S", "AÇÃO", 2, "AÇ"},
        {"S", "", 10, ""},
        {"S", Value(), 10, ""},
        {"S", std::int64_t(12345), 3, "123"},
        {"S", QDate(2015, 3, 5), 10, "05/03/2015"},
    });
}

TEST(ValueFormatterInteger, KeepsTheValueAsItIs)
{
    // Width is ignored and text is kept as written, including leading zeros and spaces; empty
    // becomes "0" and Decimal 5.00 becomes "5".
    expectCases({
        {"I", "007", 0, "007"},
        {"i", " 7 ", 1, " 7 "},
        {"I", "", 0, "0"},
        {"I", Value(), 10, "0"},
        {"I", std::int64_t(42), 2, "42"},
        {"I", Decimal(500, 2), 0, "5"},
        {"I", Decimal(-3, 0), 0, "-3"},
    });
}

TEST(ValueFormatterErrors, UnreadableValuesNameTheLayoutColumnAndValue)
{
    struct Bad {
        const char* kind;
        Value value;
    };
    // Rejected inputs include thousands separators, repeated commas, blank text, booleans and
    // dates for amounts, and ISO order, impossible days, two-digit years and integers for dates.
    const Bad bad[] = {
        {"V", "abc"},       {"V", "1.234,56"}, {"V", "12,3,4"}, {"V", "   "}, {"V", true},
        {"V", QDate(2015, 1, 1)}, {"D", "2015-03-05"}, {"D", "31/02/2015"}, {"D", "05/03/15"},
        {"D", "abc"},       {"D", std::int64_t(5)},
    };
    for (const Bad& b : bad) {
        try {
            formatByLetter(b.kind, b.value, 2, where);
            // ADD_FAILURE is non-fatal, so the remaining rows are still checked.
            ADD_FAILURE() << "no error for kind " << b.kind << " value " << b.value.asText().toStdString();
        } catch (const FormatError& e) {
            EXPECT_EQ(e.layout(), "EMPENHO");
            EXPECT_EQ(e.column(), "EMP_Valor");
            EXPECT_TRUE(e.message().contains("EMPENHO")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("EMP_Valor")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(e.value())) << e.message().toStdString();
        }
    }
}

TEST(ValueFormatterErrors, UnknownKindIsAnError)
{
    // "VNA" and "DD" start with known letters yet must still throw.
    for (const char* kind : {"X", "VNA", "", "DD"})
        EXPECT_THROW(formatByLetter(kind, "1", 2, where), FormatError) << kind;
}

TEST(ValueFormatterErrors, TheMessageQuotesTheOffendingText)
{
    try {
        // A different column reference shows that the message is built from the reference passed
        // in, not from where.
        formatByLetter("V", "12x", 2, {u"LIQUIDACAO_EMPENHO", u"LIQ_Valor"});
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_EQ(e.value(), "12x");
        EXPECT_EQ(e.message(),
                  QString::fromUtf8("Valor numérico inválido \"12x\" na coluna LIQ_Valor do layout LIQUIDACAO_EMPENHO (formato V)."));
    }
}
