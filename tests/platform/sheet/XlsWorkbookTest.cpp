// The .xls reader on the test workbook written at build time by
// fixtures/workbook/make_workbook.py: its fourth sheet holds a heading, a
// text, a number, a date and a moment.

#include "platform/sheet/XlsWorkbook.h"

#include "fixtures/generator/SpreadsheetImportData.h"
#include "platform/text/Regional.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QString testWorkbook(const QString& name)
{
    return fixture::builtWorkbookFolder() + name;
}

} // namespace

TEST(XlsWorkbook, GivesCellsAsTextWithinTheUsedRowsAndColumns)
{
    const Regional brazilian = Regional::brazilian();
    const Regional american = Regional::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    XlsWorkbook book(testWorkbook(QStringLiteral("teste.xls")));
    EXPECT_EQ(book.sheetCount(), 4);
    book.selectSheet(4);
    EXPECT_EQ(book.usedRows(), 3);
    EXPECT_EQ(book.cellText(1, 1, brazilian), QStringLiteral("Informação"));
    EXPECT_EQ(book.cellText(3, 1, brazilian), "42");
    // A date and a moment as the regional settings write them.
    EXPECT_EQ(book.cellText(2, 2, brazilian), "10/03/2015");
    EXPECT_EQ(book.cellText(3, 2, brazilian), "10/03/2015 14:05:00");
    EXPECT_EQ(book.cellText(1, 2, brazilian), "");   // an empty cell inside the used range
    EXPECT_EQ(book.cellText(4, 1, brazilian), "");   // below the used rows
    EXPECT_EQ(book.cellText(1, 9, brazilian), "");   // right of the used columns
    EXPECT_EQ(book.cellText(0, 1, brazilian), "");
    book.selectSheet(1);
    EXPECT_EQ(book.cellText(4, 1, brazilian), "103,5");
    EXPECT_EQ(book.cellText(4, 1, american), "103.5");
}

TEST(XlsWorkbook, ASheetOrWorkbookThatIsNotThereThrows)
{
    XlsWorkbook book(testWorkbook(QStringLiteral("teste.xls")));
    const Regional regional = Regional::brazilian();
    EXPECT_THROW(book.cellText(1, 1, regional), XlsWorkbook::ReadError);   // no sheet chosen yet
    EXPECT_THROW(book.selectSheet(0), XlsWorkbook::ReadError);
    EXPECT_THROW(book.selectSheet(5), XlsWorkbook::ReadError);
    EXPECT_THROW(book.cellText(1, 1, regional), XlsWorkbook::ReadError);   // no sheet chosen after the failure
    EXPECT_THROW(XlsWorkbook(testWorkbook(QStringLiteral("nada.xls"))), XlsWorkbook::OpenError);
}

// A file that is no workbook because it is empty, tiny or cut short is said
// to be no readable spreadsheet, with why; not as a fault of the disk.
TEST(XlsWorkbook, AnEmptyTinyOrCutShortFileIsNoReadableSpreadsheet)
{
    const QString folder = QDir(testsupport::tempDir(QStringLiteral("xls-short"))).absolutePath() + QLatin1Char('/');
    QFile whole(testWorkbook(QStringLiteral("teste.xls")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray workbook = whole.readAll();
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"vazia.xls", QByteArray(), QStringLiteral("O arquivo não é uma planilha legível: está vazio.")},
        {"minuscula.xls", workbook.left(40),
         QStringLiteral("O arquivo não é uma planilha legível: tem só 40 bytes, pequeno demais para uma planilha.")},
        {"cortada.xls", workbook.left(1500),
         QStringLiteral("O arquivo não é uma planilha legível: termina antes do fim da planilha (foi cortado ou "
                        "copiado pela metade).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + QString::fromLatin1(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        try {
            XlsWorkbook book(path);
            ADD_FAILURE() << "opened";
        } catch (const XlsWorkbook::OpenError& e) {
            EXPECT_EQ(e.kind(), XlsWorkbook::OpenError::Kind::NotAWorkbook);
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível abrir a planilha \"%1\". %2")
                                       .arg(QDir::toNativeSeparators(path), c.reason));
        }
    }
}
