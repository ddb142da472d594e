// The citizen LRF export window: its list, its settings, its checks and a run.

#include "tests/annexes/lrf/LrfTestSupport.h"

#include "annexes/LrfExportWindow.h"
#include "annexes/lrf/EntityItems.h"
#include "platform/db/Error.h"
#include "platform/text/IniFile.h"
#include "platform/text/Regional.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QCoreApplication>
#include "tests/support/DiskFailures.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(LrfEntityItems, CodesArePaddedToTheLongestCode)
{
    QStringList texts;
    // Codes are zero-padded to the width of the longest code: with 12 present, 1 and 3 become "01"
    // and "03"; a lone 7 stays "7".
    for (const lrf::EntityItem& item : lrf::entityItems({{1, "A"}, {3, "B"}, {12, "C"}})) texts << item.text;
    EXPECT_EQ(texts, QStringList({"01 - A", "03 - B", "12 - C"}));
    EXPECT_EQ(lrf::entityItems({{7, "X"}}).first().text, "7 - X");
}

class LrfExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets a fresh database named after the test, truncated to 40 characters.
        connection.open(testsupport::paramsFor(testsupport::freshDatabase(QString::fromLatin1(info->name()).left(40))));
        lrftest::seedSmallAccounts(connection);
        // The data folder keeps a trailing slash because the ini path is built by plain
        // concatenation.
        dataFolder = testsupport::tempDir("lrf-data") + QLatin1Char('/');
        output = testsupport::tempDir("lrf-out");
    }

    void TearDown() override
    {
        // The QPointer is null once the window has freed itself, in which case delete does
        // nothing.
        delete window.data();
    }

    LrfExportWindow* open()
    {
        window = new LrfExportWindow(nullptr, connection, dataFolder);
        // The folder dialog is replaced by a counter that returns an empty path, as a cancelled
        // dialog would.
        window->folderChooser = [this](QWidget*) { ++folderDialogs; return QString(); };
        window->show();
        return window;
    }

    // Finds a child by object name, returning null when there is none.
    template <typename T> T* child(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }

    // Closes the window as the user does and lets it be freed.
    void closeWindow()
    {
        // Clicking close and then flushing deferred deletions lets the window be freed, so the
        // QPointer becomes null.
        child<QPushButton>("BtnFechar")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The generation settings live in TCEMTPARAM.INI inside the data folder.
    IniFile ini() const { return IniFile(dataFolder + "TCEMTPARAM.INI"); }

    db::Connection connection;
    QString dataFolder;
    QString output;
    QPointer<LrfExportWindow> window;
    int folderDialogs = 0;
    msg::ScriptedMessageService messages;
    // Declared after `messages`, so the scope ends before the service it installs is destroyed.
    msg::ScopedService scoped{messages};
};

TEST_F(LrfExportWindowTest, ListsEveryEntityUntickedAndEveryFileBoxTicked)
{
    open();
    auto* list = child<QListWidget>("Lista");
    // The seed holds three entities.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("2 - CÂMARA MUNICIPAL"));
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    const auto boxes = window->findChildren<QCheckBox*>();
    // Fourteen boxes start ticked, all of them.
    EXPECT_EQ(boxes.size(), 14);   // thirteen files and "Marca/Desmarca Todos"
    for (QCheckBox* box : boxes) EXPECT_TRUE(box->isChecked()) << qPrintable(box->text());

    child<QCheckBox>("CheckTodos")->click();
    for (QCheckBox* box : boxes) EXPECT_FALSE(box->isChecked()) << qPrintable(box->text());
}

TEST_F(LrfExportWindowTest, FolderAndBimesterAreKeptInTheGenerationSettingsFile)
{
    {
        IniFile settings = ini();
        settings.writeString("ZEVAZ", "CAMINHO", "C:\\APLIC\\");
    }
    open();
    // CAMINHO is not used as the LRF folder, so the first use shows an empty field.
    EXPECT_EQ(child<QLineEdit>("EdDiretorio")->text(), QString());    // the first use shows an empty folder
    EXPECT_EQ(child<QComboBox>("CbBimestre")->currentIndex(), 0);

    child<QLineEdit>("EdDiretorio")->setText(output);
    child<QComboBox>("CbBimestre")->setCurrentIndex(2);
    closeWindow();
    EXPECT_TRUE(window.isNull());

    const IniFile settings = ini();
    // Closing saves CAMINHOLRF and BIMESTRELRF and leaves the unrelated CAMINHO key untouched.
    EXPECT_EQ(settings.readString("ZEVAZ", "CAMINHOLRF"), output);
    EXPECT_EQ(settings.readInteger("ZEVAZ", "BIMESTRELRF", -1), 2);
    EXPECT_EQ(settings.readString("ZEVAZ", "CAMINHO"), "C:\\APLIC\\");

    open();
    EXPECT_EQ(child<QLineEdit>("EdDiretorio")->text(), output);
    // The saved index 2 comes back as the third bimester.
    EXPECT_EQ(child<QComboBox>("CbBimestre")->currentText(), QString::fromUtf8("3º Bim"));
}

TEST_F(LrfExportWindowTest, WithoutBimesterNothingIsWritten)
{
    IniFile settings = ini();
    // 9 lies outside the list, so the window opens with no bimester chosen, and Confirm only
    // warns.
    settings.writeInteger("ZEVAZ", "BIMESTRELRF", 9);
    settings.writeString("ZEVAZ", "CAMINHOLRF", output);
    open();
    child<QPushButton>("BtnConfirma")->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Escolha o Bimestre de Referência!"));
    EXPECT_EQ(messages.last().caption, QString::fromUtf8("Atenção"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    EXPECT_TRUE(QDir(output).entryList(QDir::Files).isEmpty());
    // The progress maximum is 13 even though no run took place.
    EXPECT_EQ(child<QProgressBar>("PBAR2")->maximum(), 13);
}

TEST_F(LrfExportWindowTest, AMissingFolderIsReportedAndTheFolderDialogOpens)
{
    // Both an empty folder and a subfolder that does not exist get the warning and open the folder
    // dialog once.
    for (const QString& folder : {QString(), output + "/missing"}) {
        SCOPED_TRACE(qPrintable(folder));
        messages.clear();
        folderDialogs = 0;
        open();
        child<QLineEdit>("EdDiretorio")->setText(folder);
        child<QPushButton>("BtnConfirma")->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8("Local onde o Arquivo será gerado não informado ou não encontrado!"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(folderDialogs, 1);
        // The window is freed each round, so the next open starts clean.
        delete window.data();
    }
}

TEST_F(LrfExportWindowTest, AChosenFolderGetsItsFinalSeparator)
{
    open();
    window->folderChooser = [this](QWidget*) { return output; };
    window->chooseFolder();
    // A chosen folder is shown with native separators and a final separator added.
    EXPECT_EQ(child<QLineEdit>("EdDiretorio")->text(), QDir::toNativeSeparators(output) + QDir::separator());
}

TEST_F(LrfExportWindowTest, ARunWritesTheTickedEntitiesFilesAndLogsThem)
{
    open();
    // The run must add the missing separator itself.
    child<QLineEdit>("EdDiretorio")->setText(output);   // no final separator
    child<QListWidget>("Lista")->item(1)->setCheckState(Qt::Checked);
    // The earlier log text must be gone after the run, since the first line checked is the run's
    // own.
    child<QPlainTextEdit>("Memo1")->setPlainText("log of an earlier run");
    child<QPushButton>("BtnConfirma")->click();

    const QStringList log = child<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
    // Ten per-file lines are followed by three summary lines: ten files created and none failed.
    ASSERT_EQ(log.size(), 13);
    EXPECT_EQ(log.first(), "Arquivo DED_ORCD.TXT criado com sucesso!");
    EXPECT_EQ(log.mid(10), QStringList({".: Finalizei :.", "10 arquivo(s) criado(s) com sucesso!",
                                        QString::fromUtf8("0 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
    EXPECT_EQ(child<QProgressBar>("PBAR2")->value(), 13);
    EXPECT_EQ(child<QProgressBar>("PBAR2")->maximum(), 13);
    // Entity 2 only: its deduction line alone.
    // with the decimal separator of the regional settings (a comma under Brazilian ones).
    const QByteArray amount = QByteArray("-50") + char(Regional::current().decimalSeparator().unicode()) + "50";
    // Only entity 2's deduction line is written, ending in CRLF.
    EXPECT_EQ(lrftest::readFile(QDir(output).filePath("DED_ORCD.TXT")), "9.7.2.1.01.11;" + amount + ";\r\n");
    const QString statements = child<QPlainTextEdit>("Memo2")->toPlainText();
    // The hidden statement log holds each file's header and the filter on the ticked entity 2.
    EXPECT_TRUE(statements.contains("-- ############ REC_RZDA.TXT) ############"));
    EXPECT_TRUE(statements.contains(" and (F.EMPRESA = 2)"));
    EXPECT_FALSE(child<QPlainTextEdit>("Memo2")->isVisible());
}

// A file the disk has no room for is logged as not created, keeps its
// earlier content, and is told with its reason once the run ends.
TEST_F(LrfExportWindowTest, AFileThatCannotBeWrittenIsToldAndKeepsItsEarlierContent)
{
    // The earlier content lets the test see that a failed write leaves the file as it was.
    const QString target = QDir(output).filePath("DED_ORCD.TXT");
    {
        QFile earlier(target);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    open();
    child<QLineEdit>("EdDiretorio")->setText(output);
    {
        // While this object lives, writing DED_ORCD.TXT runs out of disk space.
        const testsupport::FillingDisk disk("DED_ORCD.TXT", 5);
        child<QPushButton>("BtnConfirma")->click();
    }
    const QStringList log = child<QPlainTextEdit>("Memo1")->toPlainText().split('\n');
    // The failed file is logged as an error and counted among the not-created ones: 9 created and
    // 1 failed.
    EXPECT_EQ(log.first(), QString::fromUtf8("==> ERRO NA CRIAÇÃO DO ARQUIVO:  DED_ORCD.TXT"));
    EXPECT_EQ(log.mid(10), QStringList({".: Finalizei :.", "9 arquivo(s) criado(s) com sucesso!",
                                        QString::fromUtf8("1 arquivo(s) NÃO CRIADO(S) por algum ERRO!")}));
    EXPECT_EQ(lrftest::readFile(target), "earlier\r\n");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    // A single error box joins the summary and the reason with "\r\r".
    EXPECT_EQ(messages.last().text, QString::fromUtf8("1 arquivo(s) NÃO CRIADO(S) por algum ERRO!\r\rNão foi possível "
                                                      "gravar o arquivo \"%1\". Não há espaço no disco.")
                                        .arg(QDir::toNativeSeparators(target)));
}

// Settings that cannot be saved when the window closes are told, with the
// file and the reason.
TEST_F(LrfExportWindowTest, SettingsThatCannotBeSavedAreTold)
{
    open();
    child<QLineEdit>("EdDiretorio")->setText(output);
    {
        // Saving the settings on close fails for lack of space.
        const testsupport::FillingDisk disk("TCEMTPARAM.INI", 0);
        closeWindow();
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(messages.last().text, QString::fromUtf8("Não foi possível gravar o arquivo \"%1\". Não há espaço no disco.")
                                        .arg(QDir::toNativeSeparators(dataFolder + "TCEMTPARAM.INI")));
    // Nothing was saved, so the LRF folder key stays empty.
    EXPECT_TRUE(ini().readString("ZEVAZ", "CAMINHOLRF").isEmpty());
}

TEST_F(LrfExportWindowTest, CtrlF10ShowsAndHidesTheStatementLog)
{
    open();
    window->activateWindow();
    // Key clicks need the window to be active before they reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* statements = child<QPlainTextEdit>("Memo2");
    EXPECT_FALSE(statements->isVisible());
    // Ctrl+F10 works from a child line edit as well as from the window itself.
    QTest::keyClick(child<QLineEdit>("EdDiretorio"), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(statements->isVisible());
    QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_FALSE(statements->isVisible());
}

TEST_F(LrfExportWindowTest, DuringARunNeitherButtonWorksAndACloseWaitsForItsEnd)
{
    open();
    child<QLineEdit>("EdDiretorio")->setText(output);
    bool sawRun = false;
    // The window is the timer's context, so the callback runs while the run is processing events.
    // Both buttons are disabled, a second startExport is ignored, and close is refused.
    QTimer::singleShot(0, window, [&] {
        sawRun = window->isRunning();
        EXPECT_FALSE(child<QPushButton>("BtnConfirma")->isEnabled());
        EXPECT_FALSE(child<QPushButton>("BtnFechar")->isEnabled());
        window->startExport();            // a second run does not start
        EXPECT_FALSE(window->close());         // nor does the window go away
    });
    child<QPushButton>("BtnConfirma")->click();
    EXPECT_TRUE(sawRun);
    // A single "Finalizei" proves only one run happened.
    EXPECT_EQ(child<QPlainTextEdit>("Memo1")->toPlainText().count("Finalizei"), 1);
    EXPECT_TRUE(child<QPushButton>("BtnConfirma")->isEnabled());

    // The close refused during the run is carried out afterwards: processing events delivers it,
    // and flushing deferred deletes frees the window after saving its settings.
    QCoreApplication::processEvents();      // the close asked for during the run
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ini().readString("ZEVAZ", "CAMINHOLRF"), output);
}

// When the program must end, a run stops before its next file and the
// window then closes: the program does not outlast the system's patience.
TEST_F(LrfExportWindowTest, AnInterruptedRunStopsBeforeItsNextFileAndTheWindowCloses)
{
    const QString first = QDir(output).filePath("DED_ORCD.TXT");
    {
        QFile earlier(first);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
    }
    open();
    child<QLineEdit>("EdDiretorio")->setText(output);
    // The interruption arrives at the run's first event processing, and the close asked for then
    // is refused until the run stops.
    QTimer::singleShot(0, window, [&] {
        window->interruptWork();
        EXPECT_FALSE(window->close());
    });
    child<QPushButton>("BtnConfirma")->click();
    // The log holds only the interruption notice, the earlier file is untouched, no other file is
    // written, and no message box appears.
    EXPECT_EQ(child<QPlainTextEdit>("Memo1")->toPlainText(), QString::fromUtf8("Geração interrompida: o programa foi encerrado."));
    EXPECT_EQ(lrftest::readFile(first), "earlier\r\n");
    EXPECT_EQ(QDir(output).entryList(QDir::Files), QStringList{"DED_ORCD.TXT"});
    EXPECT_EQ(messages.count(), 0);

    QCoreApplication::processEvents();   // the close asked for during the run
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(LrfExportWindowTest, ARefusedStatementLeavesTheWindowUsable)
{
    // Without RECORC, one of the run's statements fails.
    connection.execute("DROP TABLE RECORC");
    open();
    child<QLineEdit>("EdDiretorio")->setText(output);
    // db::Error leaves startExport, yet the running state is cleared, both buttons are enabled
    // again, and no summary is logged.
    EXPECT_THROW(window->startExport(), db::Error);   // the application's handler reports it
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(child<QPushButton>("BtnConfirma")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("BtnFechar")->isEnabled());
    EXPECT_FALSE(child<QPlainTextEdit>("Memo1")->toPlainText().contains("Finalizei"));
}

} // namespace
