/*
 * Runs whole generations from the window against a test database and temporary folders, with four
 * monthly layouts replaced by test descriptions that end as success, warning, error and no rows.
 * The WindowRun fixture builds the folders and environment, and its registry overrides stay active
 * for each test's lifetime. chooseMonthlyRun then sets May, the first entity, the output folder
 * and exactly those four ticks. Each test calls startGeneration, which finishes before it returns.
 * The test then reads the file list, log page, counters, settings file and button state, and ends
 * with expectIdle to confirm the window left no trace of the run.
 */
#include "generator/LayoutLists.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"
#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/LogPage.h"
#include "generator/ui/LogTableModel.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "platform/report/ReportDataSource.h"
#include "platform/text/IniFile.h"
#include "platform/ui/Colors.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/generator/ui/GenerationWindowSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTabBar>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace gen;
using genwintest::WindowUnderTest;

namespace {

// WHERE 1 = 0 gives the column shape with no rows, so ALTERACAO_LDO ends as NoRows with 0 records
// and no file.
QString noRows(const RunContext&)
{
    return QStringLiteral("SELECT 1 AS EMPRESA, 'X' AS VALOR FROM RDB$DATABASE WHERE 1 = 0");
}

// Four layouts of the monthly load: written, written with a warning, kept
// back by an error, and without rows.
// The first shows, as the ledger's movement does, the account it is inserting.
const LayoutDescription AdvanceLayout = [] {
    LayoutDescription layout = gentest::oneRowLayout(QStringLiteral("ADIANTAMENTO"));
    layout.steps.push_back(Step::routine([](Row& r) {
        // Leaves a movement caption set in the middle of the run, so that expectIdle can prove the
        // window clears it once the run ends.
        r.machinery().view().setMovementCaption(QStringLiteral(" Inserindo Conta: 8.2.2.21.01.00.00"));
        return RowAction::Keep;
    }));
    return layout;
}();
// The warning rule always fires on the single row, so the file is still written but its status
// reads as a warning.
const LayoutDescription BranchLayout =
    gentest::oneRowLayout(QStringLiteral("AGENCIA"), {{LogStatus::Warning, always(), "Aviso de teste", "Menu de teste"}});
// The error rule always fires, so this layout counts one record with errors and its file is kept
// back.
const LayoutDescription StoreroomLayout =
    gentest::oneRowLayout(QStringLiteral("ALMOXARIFADO"), {{LogStatus::Error, always(), "Erro de teste", "Menu de teste"}});
const LayoutDescription GuidelinesChangeLayout{
    .name = "ALTERACAO_LDO",
    .sources = {{.sql = noRows}},
    .columns = {{"VALOR", text(1), col("VALOR")}},
};

// chooseMonthlyRun looks each name up by its text in the monthly choice list and ticks it.
const QStringList chosenLayouts{"ADIANTAMENTO", "AGENCIA", "ALMOXARIFADO", "ALTERACAO_LDO"};

class WindowRun : public ::testing::Test {
protected:
    WindowRun()
        : db(QStringLiteral("genwin-run"))
        , root(testsupport::tempDir(QStringLiteral("genwin-run")))
    {
        db.addClientAndEntities();
        for (const char* sub : {"programa", "dados", "saida", "padroes"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        env.run.connection = &db.connection();
        env.run.programFolder = root + "/programa/";
        env.run.dataFolder = root + "/dados/";
        env.run.standardFilesFolder = [this] { return root + "/padroes/"; };
        env.run.packets = &gentest::packets();
        // Replaces printing with a hook that records how many entries the log page handed over.
        // The value stays -1 if printing is never called.
        env.printLog = [this](rpt::DataSource& entries) { printed = entries.rowCount(); };
    }

    // The monthly load of May into the output folder, only the test's layouts ticked.
    void chooseMonthlyRun(GenerationWindow& w)
    {
        w.loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
        // Index 4 is May, which matches request.monthIndex 4 and monthItem(5) in loadFolder.
        w.monthCombo->setCurrentIndex(4);
        w.entityCombo->setCurrentIndex(0);
        w.outputFolderEdit->setText(root + "/saida/");
        // Clearing mark-all first leaves only the four names below ticked, so the file list gets
        // rows only for them.
        w.markAllBox->setChecked(false);
        const QStringList texts = w.layoutChoices->texts();
        for (const QString& name : chosenLayouts)
            w.layoutChoices->setTicked(int(texts.indexOf(name)), true);
    }

    // The folder the monthly May run writes into, under the output folder and named by
    // loadFolderName.
    QString loadFolder() const { return root + "/saida/" + loadFolderName(LoadType::Monthly, monthItem(5)) + "/"; }
    int rowOf(const GenerationWindow& w, const QString& file) const
    {
        for (int i = 0; i < w.fileList->rowCount(); ++i) {
            if (w.fileList->text(i, FileList::File) == file)
                return i;
        }
        // -1 when no row shows the file. Callers assert on it before using it as an index.
        return -1;
    }
    static void expectIdle(const GenerationWindow& w)
    {
        EXPECT_FALSE(w.isRunning());
        EXPECT_EQ(w.closeButton->text(), "Fechar");
        EXPECT_TRUE(w.closeButton->isEnabled());
        EXPECT_EQ(w.startButton->text(), QString::fromUtf8("Iniciar Geração"));
        EXPECT_TRUE(w.startButton->isEnabled());
        // No override cursor may be left once the run is over, whether it completed, was cancelled
        // or failed.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Nothing of the run is left to read as if it went on.
        EXPECT_TRUE(w.movementLabel->text().isEmpty()) << w.movementLabel->text().toStdString();
    }

    gentest::TestDb db;
    QString root;
    GenerationWindowEnvironment env;
    int printed = -1;
    // These overrides last for the fixture's lifetime. Tests add name-keyed overrides inside their
    // own scope, which are expected to take over for the layout they name.
    ProducerRegistry::Override advanceOverride{AdvanceLayout};
    ProducerRegistry::Override branchOverride{BranchLayout};
    ProducerRegistry::Override storeroomOverride{StoreroomLayout};
    ProducerRegistry::Override ldoChangeOverride{GuidelinesChangeLayout};
};

} // namespace

TEST_F(WindowRun, FileListShowsTheStateOfEachLayout)
{
    WindowUnderTest w(env);
    chooseMonthlyRun(*w.get());
    const RunRequest request = w->runRequest();
    EXPECT_EQ(request.entityText, "0001 - PREFEITURA");
    EXPECT_EQ(request.monthIndex, 4);
    EXPECT_TRUE(request.options.hashList);
    // Hashes are listed and files with errors are not written unless the developer option says so,
    // which is why ALMOXARIFADO.XML is expected to be missing.
    EXPECT_FALSE(request.options.filesWithErrors);

    w->startGeneration();
    EXPECT_EQ(w->lastRun().end, RunEnd::Completed);
    expectIdle(*w.get());

    // Only the ticked layouts have rows, each with its image, status and colour.
    ASSERT_EQ(w->fileList->rowCount(), 4);
    const struct {
        const char* file;
        FileState state;
        const char* status;
        const char* records;
    } expected[] = {
        {"ADIANTAMENTO.XML", FileState::Success, "", "1"},
        {"AGENCIA.XML", FileState::Warnings, "COM ADVERTÊNCIA!", "1"},
        {"ALMOXARIFADO.XML", FileState::Errors, "1 REGISTROS COM ERROS!", "1"},
        {"ALTERACAO_LDO.XML", FileState::NoRows, "", "0"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        const int row = rowOf(*w.get(), e.file);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(w->fileList->isFinished(row));
        EXPECT_EQ(w->fileList->stateImage(row), int(e.state));
        EXPECT_EQ(w->fileList->text(row, FileList::Status), QString::fromUtf8(e.status));
        EXPECT_EQ(w->fileList->text(row, FileList::Records), e.records);
        EXPECT_EQ(w->fileList->text(row, FileList::LoadType), "CARGA MENSAL");
        // A file exists only for Success and Warnings. An Errors layout is held back and a NoRows
        // layout writes nothing.
        EXPECT_EQ(QFileInfo::exists(loadFolder() + e.file), e.state == FileState::Success || e.state == FileState::Warnings);
    }
    EXPECT_EQ(w->fileList->rowBackground(rowOf(*w.get(), "ALMOXARIFADO.XML")), ui::fromWindowsColor(0xE6E6FF));
    // A warning row takes the palette's button colour, an error row a fixed colour, and a
    // successful row has no background set.
    EXPECT_EQ(w->fileList->rowBackground(rowOf(*w.get(), "AGENCIA.XML")), w->fileList->palette().color(QPalette::Button));
    EXPECT_FALSE(w->fileList->rowBackground(rowOf(*w.get(), "ADIANTAMENTO.XML")).isValid());

    // Counters, progress and the log tab, shown on its first entry.
    EXPECT_EQ(w->errorCountLabel->text(), "1 Erro Encontrado.");
    EXPECT_EQ(w->totalProgress->value(), w->totalProgress->maximum());
    EXPECT_TRUE(w->pageTabs->isTabVisible(w->pageTabs->indexOf(w->logTab)));
    // Shown but disabled would still be skipped by the tab keys, so both states are checked.
    EXPECT_TRUE(w->pageTabs->tabBar()->isTabEnabled(w->pageTabs->indexOf(w->logTab)));   // the keys reach it too
    EXPECT_EQ(w->pageTabs->currentWidget(), w->logTab);
    EXPECT_TRUE(w.messages.last().text.startsWith("Existem Arquivos Gerados com Erro!"));
    QStringList files;
    for (int i = 0; i < w->fileFilter->count(); ++i)
        files << w->fileFilter->itemText(i);
    EXPECT_EQ(files, QStringList({"TODOS", "AGENCIA.XML", "ALMOXARIFADO.XML"}));

    // The log grid and its filters.
    QAbstractItemModel* grid = w->logGrid->model();
    // Two entries in all: one warning from AGENCIA and one error from ALMOXARIFADO.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->headerData(LogTableModel::Description, Qt::Horizontal).toString(),
              QString::fromUtf8("Descrição do Erro / Advertência"));
    // Status index 0 keeps only errors and index 1 only warnings. With index 3 the file filter
    // alone narrows the grid to the ALMOXARIFADO entry.
    w->statusFilter->setCurrentIndex(0);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, LogTableModel::Description).data().toString(), "Erro de teste");
    w->statusFilter->setCurrentIndex(1);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->index(0, LogTableModel::File).data().toString(), "AGENCIA.XML");
    w->statusFilter->setCurrentIndex(3);
    w->fileFilter->setCurrentText("ALMOXARIFADO.XML");
    EXPECT_EQ(grid->rowCount(), 1);
    w->logPage->showCellText(0, LogTableModel::HowToFix);
    EXPECT_EQ(w->cellTextMemo->toPlainText(), "Menu de teste");
    w->logPage->printEntries();
    // The hook saw the single row left by the filters, so printing takes the filtered grid.
    EXPECT_EQ(printed, 1);

    // The run saved the folder it wrote; closing keeps it.
    const QString iniPath = root + "/dados/TCEMTPARAM.INI";
    const QString written = IniFile(iniPath).readString("ZEVAZ", "ULTIMOCAMINHOGERADO");
    EXPECT_TRUE(written.startsWith(root + "/saida/CARGA MENSAL (05 - MAIO)")) << written.toStdString();
    // Changing the load type before closing checks that closing keeps the last generated path
    // while still saving TIPOARQUIVO, which reads back as 0 for Planning.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Planning));
    w->close();
    EXPECT_FALSE(w.alive());
    EXPECT_EQ(IniFile(iniPath).readString("ZEVAZ", "ULTIMOCAMINHOGERADO"), written);
    EXPECT_EQ(IniFile(iniPath).readInteger("ZEVAZ", "TIPOARQUIVO", -1), 0);
}

TEST_F(WindowRun, CloseAndSecondStartDuringARunAreRefused)
{
    WindowUnderTest w(env);
    chooseMonthlyRun(*w.get());
    bool wasRunning = false;
    QString captionDuring;
    QCursor* cursorDuring = nullptr;
    bool secondStartRefused = false;
    // The producer runs the real layout and then probes the window from inside the run, the only
    // point where the running state can be seen.
    ProducerRegistry::Override first("ADIANTAMENTO", [&](LayoutMachinery& m) {
        runLayout(AdvanceLayout, m);
        wasRunning = w->isRunning();
        captionDuring = w->closeButton->text();
        cursorDuring = QApplication::overrideCursor();
        EXPECT_FALSE(w->startButton->isEnabled());
        // A second start is refused: no run inside the run (it would have
        // ended, and cleared the file list of this one).
        const int rows = w->fileList->rowCount();
        w->startGeneration();
        // Refused means the run still goes on, lastRun reports Stopped for the refused call, and
        // the file list kept its rows.
        secondStartRefused = w->isRunning() && w->lastRun().end == RunEnd::Stopped && w->fileList->rowCount() == rows;
        // Closing the window cancels the run instead of freeing the window.
        EXPECT_FALSE(w->close());
    });

    w->startGeneration();
    ASSERT_TRUE(w.alive());
    EXPECT_TRUE(wasRunning);
    EXPECT_EQ(captionDuring, "Cancelar");
    EXPECT_NE(cursorDuring, nullptr);
    EXPECT_TRUE(secondStartRefused);
    // The layout already begun is complete; the later ones were skipped.
    EXPECT_EQ(w->lastRun().end, RunEnd::Cancelled);
    ASSERT_EQ(w->fileList->rowCount(), 1);
    EXPECT_EQ(w->fileList->stateImage(0), int(FileState::Success));
    EXPECT_FALSE(QFileInfo::exists(loadFolder() + "AGENCIA.XML"));
    expectIdle(*w.get());

    // Idle again, the window closes.
    w->closeOrCancel();
    EXPECT_FALSE(w.alive());
}

TEST_F(WindowRun, FailedRunRestoresCursorAndCaptions)
{
    WindowUnderTest w(env);
    chooseMonthlyRun(*w.get());
    ProducerRegistry::Override failing("AGENCIA", [](LayoutMachinery& m) {
        m.setLayoutFile("AGENCIA.XML");
        // Throws after the layout has begun, so AGENCIA already has a row and is marked with
        // errors when the run fails.
        if (m.beginLayout())
            throw std::runtime_error("falha de teste");
    });
    w->startGeneration();
    EXPECT_EQ(w->lastRun().end, RunEnd::Failed);
    EXPECT_TRUE(w.messages.last().text.startsWith(QString::fromUtf8("Erro na Geração dos Arquivos!")));
    const int row = rowOf(*w.get(), "AGENCIA.XML");
    ASSERT_GE(row, 0);
    EXPECT_EQ(w->fileList->stateImage(row), int(FileState::Errors));
    expectIdle(*w.get());

    // A new run can start at once.
    w->startGeneration();
    EXPECT_EQ(w->lastRun().end, RunEnd::Failed);
    expectIdle(*w.get());
}

// When the run's log cannot be saved, the log page says that its list is the
// only copy; the next run that saves its log takes the note away.
TEST_F(WindowRun, ALogThatCannotBeSavedIsSaidOnTheLogPage)
{
    WindowUnderTest w(env);
    chooseMonthlyRun(*w.get());
    const QString logFile = env.run.programFolder + GenerationDriver::logFileName();
    {
        // While the run goes, something takes the log file's place.
        ProducerRegistry::Override blocking("ADIANTAMENTO", [&](LayoutMachinery& m) {
            QFile::remove(logFile);
            // A folder at the log file's path makes saving the log fail while the rest of the run
            // completes.
            QDir().mkpath(logFile);
            runLayout(AdvanceLayout, m);
        });
        w->startGeneration();
    }
    EXPECT_EQ(w->lastRun().end, RunEnd::Completed);
    EXPECT_FALSE(w->lastRun().logSaved);
    EXPECT_TRUE(w.messages.last().text.startsWith(QString::fromUtf8("Não foi possível gravar o Log de Erros em ")))
        << w.messages.last().text.toStdString();
    EXPECT_TRUE(w->pageTabs->isTabVisible(w->pageTabs->indexOf(w->logTab)));
    EXPECT_FALSE(w->logPage->unsavedNote->isHidden());
    EXPECT_EQ(w->logPage->model()->rowCount(), 2);   // the warning and the error, in the window
    expectIdle(*w.get());

    // With the folder gone the log file can be written again, and a saved log hides the note.
    QDir(logFile).removeRecursively();
    w->startGeneration();
    EXPECT_TRUE(w->lastRun().logSaved);
    EXPECT_TRUE(w->logPage->unsavedNote->isHidden());
}

TEST_F(WindowRun, EntryCheckStopsWithoutAnyFileRow)
{
    WindowUnderTest w(env);
    chooseMonthlyRun(*w.get());
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    // The immediate load needs a reference date. A cleared edit makes the entry check stop the run
    // with a message before any layout adds a row.
    w->referenceDateEdit->clear();
    w->startGeneration();
    EXPECT_EQ(w->lastRun().end, RunEnd::Stopped);
    EXPECT_EQ(w.messages.last().text, QString::fromUtf8("Informe a Data de Referência dos Tempestivos!!!"));
    EXPECT_EQ(w->fileList->rowCount(), 0);
    expectIdle(*w.get());
}
