// What a run of the citizen LRF export logs and counts.

#include "tests/annexes/lrf/LrfTestSupport.h"

#include "annexes/lrf/FileWriter.h"
#include "platform/db/Error.h"
#include "platform/os/DiskSync.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The ten file names in the order a full run writes and logs them.
const QStringList TenFiles{"DED_ORCD.TXT", "DED_RZDA.TXT", "DES_ORCD.TXT", "DES_RZDA.TXT", "DFS_ORCD.TXT",
                           "DFS_RZDA.TXT", "DSO_ORCD.TXT", "DSA_ORCD.TXT", "REC_ORCD.TXT", "REC_RZDA.TXT"};

class LrfRunLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test opens its own database, named after the test and cut to 40 characters, then
        // seeds it, so a test that drops a table leaves the others untouched.
        connection.open(testsupport::paramsFor(testsupport::freshDatabase(QString::fromLatin1(info->name()).left(40))));
        lrftest::seedSmallAccounts(connection);
        settings.folder = testsupport::tempDir("lrf-run");
        // Bimester 5 is November and December, so the second month of the statements ends on 31
        // December.
        settings.bimester = 5;
        settings.year = 2015;
        settings.tickedBoxes = lrftest::allBoxes();
    }

    lrf::RunResult run() { return lrf::Exporter(connection).run(settings, observer); }

    db::Connection connection;
    lrf::RunSettings settings;
    lrftest::RecordingObserver observer;
};

TEST_F(LrfRunLog, AFullRunLogsTenFilesCreatedInRunOrder)
{
    const lrf::RunResult result = run();
    EXPECT_EQ(result.created, 10);
    EXPECT_EQ(result.failed, 0);
    QStringList expected;
    for (const QString& file : TenFiles)
        expected << "Arquivo " + file + " criado com sucesso!";
    expected << ".: Finalizei :."
             << "10 arquivo(s) criado(s) com sucesso!"
             << QString::fromUtf8("0 arquivo(s) NÃO CRIADO(S) por algum ERRO!");
    EXPECT_EQ(observer.log, expected);
    EXPECT_EQ(observer.boxesDone, 13);   // the three boxes without a file advance the bar too
    // Ten yields for thirteen boxes: here one comes from each box that writes a file.
    EXPECT_EQ(observer.yields, 10);
    ASSERT_EQ(observer.statements.size(), 10);
    // Each statement log opens with a banner naming its file, and the first reads RECORC for
    // DED_ORCD.TXT.
    EXPECT_TRUE(observer.statements[0].startsWith(" \n-- ############ DED_ORCD.TXT) ############\n \nSELECT CODRE, TOTOR FROM RECORC"));
    // The sixth bimester's statements end their second month on 31/12.
    EXPECT_TRUE(observer.statements[1].contains("BETWEEN '2015-12-01' AND '2015-12-31'"));
    QStringList written = QDir(settings.folder).entryList(QDir::Files);
    written.sort();
    QStringList sorted = TenFiles;
    sorted.sort();
    EXPECT_EQ(written, sorted);
}

TEST_F(LrfRunLog, NoBoxTickedWritesNothingAndCountsNothing)
{
    settings.tickedBoxes.clear();
    run();
    EXPECT_EQ(observer.log, QStringList({".: Finalizei :.", "0 arquivo(s) criado(s) com sucesso!",
                                         QString::fromUtf8("0 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
    EXPECT_TRUE(QDir(settings.folder).entryList(QDir::Files).isEmpty());
}

TEST_F(LrfRunLog, BoxesWithoutAFileOnlyAdvanceTheBar)
{
    // Of these four captions only Rec_orcd.txt yields a file. All four count as done, and the log
    // holds that file's line plus the three closing lines.
    settings.tickedBoxes = {"Div_rzda.txt", "Dpr_orcd.txt", "Dpr_rzda.txt", "Rec_orcd.txt"};
    run();
    EXPECT_EQ(observer.boxesDone, 4);
    EXPECT_EQ(observer.log.first(), "Arquivo REC_ORCD.TXT criado com sucesso!");
    EXPECT_EQ(observer.log.size(), 4);
    EXPECT_EQ(QDir(settings.folder).entryList(QDir::Files), QStringList({"REC_ORCD.TXT"}));
}

TEST_F(LrfRunLog, AStatementWithoutRowsGivesAnEmptyFileCountedAsCreated)
{
    // No seeded entity is 99, so the deduction statement returns no rows, yet DED_ORCD.TXT is
    // still written with zero bytes and counted as created.
    settings.entities = lrf::EntityFilter({99});
    settings.tickedBoxes = {"Ded_orcd.txt", "Dso_orcd.txt"};
    const lrf::RunResult result = run();
    EXPECT_EQ(result.created, 2);
    const QFileInfo deductions(QDir(settings.folder).filePath("DED_ORCD.TXT"));
    EXPECT_TRUE(deductions.exists());
    EXPECT_EQ(deductions.size(), 0);
    // The health groups give their eight lines whatever the entities.
    EXPECT_EQ(lrftest::readFile(QDir(settings.folder).filePath("DSO_ORCD.TXT")).count("\r\n"), 8);
}

TEST_F(LrfRunLog, FilesThatCannotBeWrittenAreLoggedAndTheRunGoesOn)
{
    // A subfolder that does not exist makes every write fail; each failure is logged and counted,
    // and the remaining boxes still run.
    settings.folder = QDir(settings.folder).filePath("no-such-folder");
    const lrf::RunResult result = run();
    EXPECT_EQ(result.created, 0);
    EXPECT_EQ(result.failed, 10);
    EXPECT_EQ(observer.log.first(), QString::fromUtf8("==> ERRO NA CRIAÇÃO DO ARQUIVO:  DED_ORCD.TXT"));
    EXPECT_EQ(observer.log.at(9), QString::fromUtf8("==> ERRO NA CRIAÇÃO DO ARQUIVO:  REC_RZDA.TXT"));
    EXPECT_EQ(observer.log.mid(10), QStringList({".: Finalizei :.", "0 arquivo(s) criado(s) com sucesso!",
                                                 QString::fromUtf8("10 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
}

TEST_F(LrfRunLog, ARefusedStatementEndsTheRunAndKeepsTheFilesWrittenBeforeIt)
{
    connection.execute("DROP TABLE VIEWLIQ");   // read first by DES_RZDA.TXT
    // The database error escapes run(). The three files written before it stay, and DES_RZDA.TXT
    // is never created.
    EXPECT_THROW(run(), db::Error);
    EXPECT_EQ(observer.log, QStringList({"Arquivo DED_ORCD.TXT criado com sucesso!", "Arquivo DED_RZDA.TXT criado com sucesso!",
                                         "Arquivo DES_ORCD.TXT criado com sucesso!"}));
    EXPECT_TRUE(QFileInfo::exists(QDir(settings.folder).filePath("DES_ORCD.TXT")));
    EXPECT_FALSE(QFileInfo::exists(QDir(settings.folder).filePath("DES_RZDA.TXT")));
}

// The ten files go into one folder, synced once after the last of them; when
// the disk does not confirm it, the ten files are in place and counted as
// created, but not as a success, and the window's box says why.
TEST_F(LrfRunLog, TheFolderIsSyncedOnceAtTheEndAndARefusalIsNoSuccess)
{
    // The sync hook gets the canonical folder path, so the expected value is resolved the same
    // way.
    const QString folder = QFileInfo(settings.folder).canonicalFilePath();
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        observer.log.clear();
        QStringList synced;
        // The hook records each folder it is asked to sync and reports an I/O error on the refused
        // pass; the previous hook is put back right after the run.
        const FolderSync previous = setFolderSync([&](const QString& f) {
            synced << f;
            return refused ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
        const lrf::RunResult result = run();
        setFolderSync(previous);
        EXPECT_EQ(synced, QStringList{folder});
        EXPECT_EQ(QDir(settings.folder).entryList(QDir::Files).size(), 10);
        if (!refused) {
            EXPECT_EQ(result.created, 10);
            EXPECT_TRUE(result.failures.isEmpty());
            continue;
        }
        // After a refused sync the files still count as created and not failed, but all ten are
        // unconfirmed and the summary's middle line changes.
        EXPECT_EQ(result.created, 10);
        EXPECT_EQ(result.failed, 0);
        EXPECT_EQ(result.unconfirmed, 10);
        EXPECT_EQ(observer.log.mid(10), QStringList({".: Finalizei :.",
                                                     QString::fromUtf8("10 arquivo(s) criado(s), mas NÃO "
                                                                       "CONFIRMADO(S) pelo disco!"),
                                                     QString::fromUtf8("0 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
        // The single failure names the last file written, REC_RZDA.TXT, counts the other nine in
        // the same folder, and states the error in words.
        const QString refusal = "O arquivo \"" + QDir::toNativeSeparators(lrf::outputPath(settings.folder, "REC_RZDA.TXT"))
            + "\" foi gravado com outros 9 arquivos da mesma pasta, mas o disco não confirmou a gravação da pasta \""
            + QDir::toNativeSeparators(folder)
            + "\" (erro de leitura ou gravação no disco); se faltar energia, essas alterações podem se perder.";
        EXPECT_EQ(result.failures, QStringList{refusal});
        // failuresText gives the summary line, two carriage returns, then the failure message.
        EXPECT_EQ(lrf::failuresText(result),
                  QString::fromUtf8("10 arquivo(s) criado(s), mas NÃO CONFIRMADO(S) pelo disco!\r\r") + refusal);
    }
}

} // namespace
