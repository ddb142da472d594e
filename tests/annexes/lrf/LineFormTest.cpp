/*
 * Tests the layer below the exporter: amount and revenue-code formatting, turning a ResultTable
 * into file bytes through a FileDescription, and replacing an existing file with writeFile. The
 * field builders (revenueCode, negatedAmount, amountSum, text, amount) name result columns.
 * fileContent applies them to each row in turn, ends every field with ';' and every line with
 * CRLF, and encodes the text as Windows-1252.
 */
#include "annexes/lrf/FileWriter.h"
#include "annexes/lrf/ValueForms.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using lrf::amountText;

// Dereferences the parse result without a check, so every literal passed here must be a valid
// decimal.
Decimal dec(const char* text) { return *Decimal::parse(QString::fromLatin1(text)); }

TEST(LrfValueForms, AmountsHaveTwoRoundedDecimalsAndTheRegionalSeparator)
{
    // Rounding to two places goes away from zero, so 0.005 gives 0,01 and -0.005 gives -0,01.
    const struct { const char* value; QChar sep; const char* text; } cases[] = {
        {"1234567.891", ',', "1234567,89"},
        {"0.005", ',', "0,01"},
        {"-0.005", ',', "-0,01"},
        {"-100", ',', "-100,00"},
        {"12.5", '.', "12.50"},
        {"0", ',', "0,00"},
        {"-0.004", ',', "0,00"},       // rounds to zero: no minus sign
        {"-0.0000", ',', "0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(amountText(dec(c.value), c.sep), QString::fromLatin1(c.text)) << c.value;
}

TEST(LrfValueForms, AmountColumnsReadAsCurrencyWithNullAsZero)
{
    EXPECT_EQ(lrf::currencyValue(Value()), dec("0"));
    EXPECT_EQ(lrf::currencyValue(Value(std::int64_t(7))), dec("7"));
    // Currency keeps four decimals, so 1.23456 rounds to 1.2346, and the double 0.1 comes out as
    // exactly 0.1.
    EXPECT_EQ(lrf::currencyValue(Value(dec("1.23456"))), dec("1.2346"));
    EXPECT_EQ(lrf::currencyValue(Value(0.1)), dec("0.1"));
    EXPECT_THROW(lrf::currencyValue(Value(QString("abc"))), lrf::FieldError);
}

// Characters 1 to 4 come out one by one and characters 6–7 and 9–10 as pairs, all joined by dots.
// A short code leaves empty slots, so "1112.0" gives "1.1.1.2.0." and "" still gives five dots.
TEST(LrfValueForms, RevenueCodesKeepCharactersOneToFourSixSevenNineTen)
{
    EXPECT_EQ(lrf::revenueCodeText("1112.04.31.00"), "1.1.1.2.04.31");
    EXPECT_EQ(lrf::revenueCodeText("9721.01.11.00"), "9.7.2.1.01.11");
    EXPECT_EQ(lrf::revenueCodeText("1112.0"), "1.1.1.2.0.");
    EXPECT_EQ(lrf::revenueCodeText(""), ".....");
}

lrf::ResultTable sampleRows()
{
    lrf::ResultTable rows({"CODRE", "TOTOR", "MES1", "ATU"});
    rows.addRow({Value(QString("9721.01.11.00")), Value(dec("100.00")), Value(dec("-20.50")), Value()});
    rows.addRow({Value(QString("1112.04.31.00")), Value(dec("0.00")), Value(), Value(dec("0.004"))});
    return rows;
}

const lrf::FileDescription SampleFile{
    "SAMPLE.TXT", "",
    {lrf::revenueCode("CODRE"), lrf::negatedAmount("TOTOR"), lrf::negatedAmount("MES1"), lrf::amountSum("TOTOR", "ATU"),
     lrf::text("CODRE")},
};

TEST(LrfFileWriter, LinesEndEveryFieldWithSemicolonAndEndInCrLf)
{
    // Row one: negatedAmount turns 100.00 into -100,00 and -20.50 into 20,50, and amountSum adds
    // TOTOR 100.00 to a null ATU read as zero. Row two: the null MES1 and the 0.00 + 0.004 sum
    // both print 0,00.
    EXPECT_EQ(lrf::fileContent(SampleFile, sampleRows(), ','),
              QByteArray("9.7.2.1.01.11;-100,00;20,50;100,00;9721.01.11.00;\r\n"
                         "1.1.1.2.04.31;0,00;0,00;0,00;1112.04.31.00;\r\n"));
}

TEST(LrfFileWriter, TextIsWrittenInWindows1252)
{
    lrf::ResultTable rows({"COD"});
    rows.addRow({Value(QString::fromUtf8("Saúde € ção"))});
    const lrf::FileDescription spec{"X.TXT", "", {lrf::text("COD")}};
    // The three accented letters are single bytes, and the euro sign becomes 0x80, a code
    // Windows-1252 has and Latin-1 lacks.
    EXPECT_EQ(lrf::fileContent(spec, rows, ','), QByteArray("Sa\xfa" "de \x80 \xe7\xe3o;\r\n"));
}

TEST(LrfFileWriter, OutputPathAddsASeparatorOnlyWhenMissing)
{
    EXPECT_EQ(lrf::outputPath("/tmp/out", "A.TXT"), "/tmp/out/A.TXT");
    EXPECT_EQ(lrf::outputPath("/tmp/out/", "A.TXT"), "/tmp/out/A.TXT");
    EXPECT_EQ(lrf::outputPath("C:\\LRF\\", "A.TXT"), "C:\\LRF\\A.TXT");
}

TEST(LrfFileWriter, AFailedFileLeavesThePreviousFileUntouchedAndNoTemporaryBehind)
{
    const QDir dir(testsupport::tempDir("lrf-line-form"));
    const QString path = dir.filePath("SAMPLE.TXT");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\r\n");
    }
    // A field on a column the rows lack makes writeFile fail before the target is replaced, so the
    // folder must keep only the old file and no temporary.
    lrf::FileDescription missingColumn = SampleFile;
    missingColumn.fields << lrf::amount("NO_SUCH_COLUMN");
    EXPECT_FALSE(lrf::writeFile(path, missingColumn, sampleRows(), ','));

    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old content\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"SAMPLE.TXT"}));

    // A later valid write to the same path still replaces the old content.
    ASSERT_TRUE(lrf::writeFile(path, SampleFile, sampleRows(), ','));
    kept.close();
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("9.7.2.1.01.11;-100,00;"));
}

} // namespace
