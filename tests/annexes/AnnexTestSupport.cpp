/*
 * Helpers shared by the annex tests. They render report pages as text for golden comparison and
 * page lookup, and print an annex into a scoped recording sink, returning its single entry. They
 * also derive a row-less variant of an annex and build per-test temporary folders and data modules
 * over a fresh or demo database.
 */
#include "tests/annexes/AnnexTestSupport.h"

#include "tests/support/Golden.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace annextest {

QString pagedText(const rpt::ReportDocument& document)
{
    QString text;
    // Each page gets a "=== page N" header numbered from 1, its lines joined by newlines, and a
    // trailing newline; for example, two one-line pages A and B give "=== page 1\nA\n=== page
    // 2\nB\n".
    for (int i = 0; i < document.pageCount(); ++i)
        text += QStringLiteral("=== page %1\n").arg(i + 1) + document.pages[i].lines().join(QLatin1Char('\n'))
                + QLatin1Char('\n');
    return text;
}

void expectGoldenPages(const rpt::ReportDocument& document, const QString& fileName)
{
    // The golden path is built by pasting the ZEVAZ_TEST_DATA_DIR macro string onto the literal,
    // and the text is compared as UTF-8.
    testsupport::expectMatchesGolden(pagedText(document).toUtf8(), QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/annexes/") + fileName);
}

int pageOf(const rpt::ReportDocument& document, const QString& text)
{
    // Returns the first page that holds the text, counting from 0.
    for (int i = 0; i < document.pageCount(); ++i)
        if (document.pages[i].contains(text))
            return i;
    return -1;
}

rpt::RecordingSink::Entry printed(const annex::AnnexDescription& description, MainDataModule& dataModule,
                                  const annex::AnnexChoice& choice, const QDateTime& printedAt)
{
    rpt::RecordingSink sink;
    // The scoped sink receives prints only for this call's duration, so entries from other prints
    // cannot leak in.
    rpt::ScopedSink scope(&sink);
    annex::printAnnex(description, dataModule, choice, printedAt);
    // A print that records zero or several entries is a non-fatal failure, and an empty entry is
    // returned so the caller can go on.
    EXPECT_EQ(sink.entries.size(), 1) << description.printForm.toStdString();
    return sink.entries.size() == 1 ? sink.entries[0] : rpt::RecordingSink::Entry{};
}

rpt::RecordingSink::Entry printed(const QString& printForm, MainDataModule& dataModule,
                                  const annex::AnnexChoice& choice, const QDateTime& printedAt)
{
    const annex::AnnexDescription* description = annex::findAnnex(printForm);
    EXPECT_NE(description, nullptr) << printForm.toStdString();
    // An unknown print form fails the EXPECT_NE and yields an empty entry instead of dereferencing
    // null.
    return description ? printed(*description, dataModule, choice, printedAt) : rpt::RecordingSink::Entry{};
}

annex::AnnexDescription withoutRows(const annex::AnnexDescription& description)
{
    annex::AnnexDescription empty = description;
    // The original query is captured by value, so the copy does not depend on the source
    // description living on; "WHERE 1 = 0" keeps the columns and drops every row.
    empty.query = [query = description.query](const annex::AnnexQueryInputs& in) {
        return QStringLiteral("SELECT * FROM (") + query(in) + QStringLiteral(") WHERE 1 = 0");
    };
    return empty;
}

QString testFolder(const QString& prefix)
{
    const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Only the first 30 characters of the test name are used in the folder name.
    return testsupport::tempDir(prefix + test.left(30)) + QLatin1Char('/');
}

DemoSession::DemoSession(const QString& name)
    : folder(testsupport::tempDir(name) + QLatin1Char('/')),
      dataModule(MainDataModuleFolders{{}, [this] { return folder; }})
{
    // Each session opens the demo database under its own name.
    dataModule.connection.open(testsupport::paramsFor(testsupport::demoDatabase(name)));
}

void SmallMunicipalityTest::SetUp()
{
    const QString name =
        m_prefix + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).left(30);
    folder = testsupport::tempDir(name) + QLatin1Char('/');
    // The folder lookup reads the member through `this`, so it always returns the folder set on
    // the line above.
    dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
    dataModule->connection.open(testsupport::paramsFor(testsupport::freshDatabase(name)));
    // Seeds the client record and the two entities that the fixture's tests rely on.
    sql("INSERT INTO CADCLI (CLNT1, MEXER, EMPRESA) VALUES ('Município de Serra Azul', '2015', 1)");
    sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE) VALUES (1, 'Prefeitura', 'T', '1111')");
    sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE) VALUES (2, 'Câmara', 'T', '2222')");
}

void SmallMunicipalityTest::sql(const QString& statement)
{
    dataModule->connection.execute(statement);
}

} // namespace annextest
