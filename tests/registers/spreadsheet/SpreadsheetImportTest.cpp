// The spreadsheet import of the standard files: the workbooks are written at
// build time by fixtures/workbook/make_workbook.py (teste.xls: four sheets,
// number cells, accented text, a text longer than its field, a blank key in
// the middle of sheet 2, sheet 3 empty below its heading; duas-pastas.xls:
// its first two sheets only).

#include "registers/spreadsheet/SpreadsheetImport.h"
#include "core/UserConfig.h"
#include "registers/spreadsheet/SpreadsheetImportWindow.h"

#include "fixtures/generator/FixtureDatabase.h"
#include "fixtures/generator/SpreadsheetImportData.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/text/Regional.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/StandardFilesViewer.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/Golden.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QScopeGuard>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace reg::spreadsheet;

namespace {

const QStringList ImportedFiles = {"ESPECIFICACAO_RECEITA.XML", "ELENCO_CONTAS_ZEVAZ.XML", "SUBELEMENTO_DESPESA.XML"};

QString workbook(const QString& name)
{
    return fixture::builtWorkbookFolder() + name;
}

QString folderFor(const QString& name)
{
    return QDir(testsupport::tempDir(name)).absolutePath() + QLatin1Char('/');
}

QByteArray latin1BytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files.insert(name, latin1BytesOf(folder + name));
    return files;
}

std::unique_ptr<data::RecordSet> load(const QString& path)
{
    auto rows = std::make_unique<data::RecordSet>();
    data::Packet::load(path, *rows);
    return rows;
}

// What the window would show, kept in order.
struct Recorder {
    QStringList phases;
    QStringList statuses;
    QList<int> starts;
    int steps = 0;
    int pumps = 0;
    ImportProgress progress()
    {
        ImportProgress p;
        p.phase = [this](const QString& t) { phases << t; };
        p.status = [this](const QString& t) { statuses << t; };
        p.progressStart = [this](int parts) { starts << parts; };
        p.progressStep = [this] { ++steps; };
        p.processEvents = [this] { ++pumps; };
        return p;
    }
};

class SpreadsheetImportTest : public ::testing::Test {
protected:
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    const Regional regional = Regional::brazilian();
};

} // namespace

TEST_F(SpreadsheetImportTest, TheFixtureWorkbookGivesTheGoldenFilesAndTheSameBytesAgain)
{
    const QString folder = folderFor(QStringLiteral("xls-golden"));
    Recorder seen;
    const ImportResult result = importStandardFiles(workbook(QStringLiteral("teste.xls")), folder, regional, seen.progress());
    EXPECT_EQ(result.outcome, ImportOutcome::Imported);
    EXPECT_EQ(result.written, ImportedFiles);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));

    for (qsizetype sheet = 0; sheet < ImportedFiles.size(); ++sheet) {
        const QString& file = ImportedFiles[sheet];
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = latin1BytesOf(folder + file);
        // Golden copies are named by the sheet they come from.
        const QString golden = QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/spreadsheet/sheet-%1.XML").arg(sheet + 1);
        testsupport::expectMatchesGolden(bytes, golden);
        // ANSI: no encoding in the declaration.
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>")) << bytes.left(60).toStdString();
    }

    // What the bytes say, read back.
    const auto revenue = load(folder + ImportedFiles[0]);
    ASSERT_EQ(revenue->recordCount(), 5);
    const QStringList revenueFields = {"ECTCE_CODIGO", "ESPRC_CODIGO", "ESPRC_TIPO_CONTA", "ESPRC_CONTA_PAI",
                                       "ESPRC_DESCRICAO", "ECTCE_EXERCICIO"};
    for (int i = 0; i < revenueFields.size(); ++i)
        EXPECT_EQ(revenue->fields()[i].name, revenueFields[i]);
    // Number cells as FloatToStr writes them under the regional settings.
    EXPECT_EQ(revenue->value(0, 0).asText(), "101");
    EXPECT_EQ(revenue->value(0, 3).asText(), "");
    EXPECT_EQ(revenue->value(1, 3).asText(), "1000000000");
    EXPECT_EQ(revenue->value(2, 0).asText(), "103,5");
    EXPECT_EQ(revenue->value(4, 0).asText(), "-7,25");
    EXPECT_EQ(revenue->value(3, 5).asText(), "2015");
    EXPECT_EQ(revenue->value(4, 5).asText(), "2015");   // a text cell
    EXPECT_EQ(revenue->value(2, 4).asText(), QStringLiteral("Imposto sobre a Renda – Trabalho (IRRF)"));
    // A text longer than its field is cut to the field's width.
    EXPECT_EQ(revenue->value(3, 4).asText().size(), 250);
    EXPECT_TRUE(revenue->value(3, 4).asText().startsWith(QStringLiteral("Outras Receitas Correntes de Multas")));
    // Outside the ANSI code page.
    EXPECT_EQ(revenue->value(4, 4).asText(), QStringLiteral("Cota-Parte do FPM ? 1%"));

    // The blank key of sheet 2 ends it: the rows below are not read.
    const auto accounts = load(folder + ImportedFiles[1]);
    ASSERT_EQ(accounts->fields().size(), 11);
    ASSERT_EQ(accounts->recordCount(), 3);
    EXPECT_EQ(accounts->value(2, 4).asText(), "1.2.3.8.1.01.00");
    EXPECT_EQ(accounts->value(1, 2).asText(), "10");
    EXPECT_EQ(accounts->value(0, 0).asText(), "P");

    // Sheet 3 has its heading only: the fields and no rows.
    const auto subelements = load(folder + ImportedFiles[2]);
    EXPECT_EQ(subelements->fields().size(), 4);
    EXPECT_EQ(subelements->recordCount(), 0);

    // The phases, the status line and the progress bar.
    EXPECT_EQ(seen.phases, (QStringList{"Inicio da ESPECIFICAÇÃO DA RECEITA", "Fim da ESPECIFICAÇÃO DA RECEITA",
                                        "Inicio do ELENCO DE CONTAS", "Fim do ELENCO DE CONTAS",
                                        "Inicio da SUBELEMENTO DA DESPESAS", "Fim da SUBELEMENTO_DESPESA ", ""}));
    EXPECT_EQ(seen.starts, (QList<int>{7, 7, 2}));   // used rows + 1
    EXPECT_EQ(seen.steps, 5 + 3);
    EXPECT_EQ(seen.pumps, 3);
    ASSERT_GE(seen.statuses.size(), 3);
    EXPECT_EQ(seen.statuses[2], QStringLiteral("1.1.1.2.04.31.00 - Imposto sobre a Renda – Trabalho (IRRF)"));
    EXPECT_EQ(seen.statuses.last(), QString());   // cleared by the blank key of sheet 3

    // A second import of the same workbook gives the same bytes.
    const auto first = folderContents(folder);
    messages.clear();
    EXPECT_EQ(importStandardFiles(workbook(QStringLiteral("teste.xls")), folder, regional).outcome,
              ImportOutcome::Imported);
    EXPECT_EQ(folderContents(folder), first);
}

// Nothing there is a workbook not found; something else there is said as
// what it is, and a file that is no workbook with why, both naming the file.
TEST_F(SpreadsheetImportTest, AWorkbookThatCannotBeReadChangesNothing)
{
    const QString folder = folderFor(QStringLiteral("xls-refused"));
    const QString damaged = folder + QStringLiteral("danificada.xls");
    writeBytes(damaged, QByteArray("PK\x03\x04 this is no workbook", 26));
    const QString truncated = folder + QStringLiteral("cortada.xls");
    writeBytes(truncated, latin1BytesOf(workbook(QStringLiteral("teste.xls"))).left(1500));
    const QString pipe = folder + QStringLiteral("pipe.xls");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& file : ImportedFiles)
        writeBytes(folder + file, "previous " + file.toLatin1());

    const auto opening = [](const QString& path) {
        return QStringLiteral("Não foi possível abrir a planilha \"") + QDir::toNativeSeparators(path) + QStringLiteral("\". ");
    };
    const QString notAWorkbook = QStringLiteral("Arquivo XLS Inválido ou Danificado, Importação Cancelada!!!\r\r");
    struct Case {
        const char* what;
        QString path;
        QString into;
        ImportOutcome outcome;
        QString message;   // the whole text, or its start when `start`
        bool start = false;
        msg::Icon icon = msg::Icon::Warning;
    };
    const QList<Case> cases = {
        {"missing", folder + QStringLiteral("nada.xls"), folder, ImportOutcome::WorkbookMissing,
         QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!\r\rA planilha \"%1\" não existe.")
             .arg(QDir::toNativeSeparators(folder + QStringLiteral("nada.xls")))},
        {"none given", QString(), folder, ImportOutcome::WorkbookMissing,
         QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!\r\rNenhuma planilha foi informada.")},
        {"a folder", folder, folder, ImportOutcome::WorkbookUnreadable,
         opening(folder) + QStringLiteral("Existe uma pasta com esse nome.\rImportação Cancelada!!!")},
        {"a pipe", pipe, folder, ImportOutcome::WorkbookUnreadable,
         opening(pipe) + QStringLiteral("Não é um arquivo comum: é um pipe (FIFO).\rImportação Cancelada!!!")},
        {"damaged", damaged, folder, ImportOutcome::WorkbookUnreadable, notAWorkbook + opening(damaged), true},
        {"truncated", truncated, folder, ImportOutcome::WorkbookUnreadable, notAWorkbook + opening(truncated), true},
        {"no standard-files folder", workbook(QStringLiteral("teste.xls")), QString(), ImportOutcome::FolderMissing,
         QStringLiteral("Pasta dos Arquivos Padrão Não Localizada, Importação Cancelada!!!\r\r"
                        "Nenhuma pasta dos arquivos padrão foi informada.")},
        {"a standard-files folder that is gone", workbook(QStringLiteral("teste.xls")), folder + QStringLiteral("MT/"),
         ImportOutcome::FolderMissing,
         QStringLiteral("Pasta dos Arquivos Padrão Não Localizada, Importação Cancelada!!!\r\rA pasta \"%1\" não existe.")
             .arg(QDir::toNativeSeparators(folder + QStringLiteral("MT/")))},
    };
    const auto before = folderContents(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        Recorder seen;
        EXPECT_EQ(importStandardFiles(c.path, c.into, regional, seen.progress()).outcome, c.outcome);
        ASSERT_EQ(messages.count(), 1);
        const QString text = messages.last().text;
        if (c.start) {
            EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
            // The reason in words, not the library's number.
            EXPECT_GT(text.size(), c.message.size() + 10) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("código"))) << text.toStdString();
        } else {
            EXPECT_EQ(text, c.message);
        }
        EXPECT_EQ(messages.last().icon, c.icon);
        EXPECT_TRUE(seen.phases.isEmpty());
        EXPECT_EQ(folderContents(folder), before);
    }
    QFile::remove(pipe);
}

TEST_F(SpreadsheetImportTest, ASheetThatFailsKeepsItsPreviousFileAndSaysSo)
{
    const QString folder = folderFor(QStringLiteral("xls-failing-sheet"));
    const QByteArray previous = "previous SUBELEMENTO_DESPESA.XML";
    writeBytes(folder + ImportedFiles[2], previous);
    writeBytes(folder + ImportedFiles[0], "previous ESPECIFICACAO_RECEITA.XML");

    Recorder seen;
    const ImportResult result =
        importStandardFiles(workbook(QStringLiteral("duas-pastas.xls")), folder, regional, seen.progress());
    EXPECT_EQ(result.outcome, ImportOutcome::FileFailed);
    EXPECT_EQ(result.written, ImportedFiles.mid(0, 2));
    EXPECT_EQ(result.failedFile, ImportedFiles[2]);

    // The sheets read before are complete; the failing one left its file alone.
    EXPECT_EQ(load(folder + ImportedFiles[0])->recordCount(), 5);
    EXPECT_EQ(load(folder + ImportedFiles[1])->recordCount(), 3);
    EXPECT_EQ(latin1BytesOf(folder + ImportedFiles[2]), previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);   // no temporary file left

    ASSERT_EQ(messages.count(), 1);   // and no "Arquivos Gerados Com Sucesso!"
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("Arquivo SUBELEMENTO_DESPESA.XML Não Importado, Importação Cancelada!!!\r\r")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("Permanecem como estavam: SUBELEMENTO_DESPESA.XML")));
    EXPECT_EQ(seen.phases.last(), QString());
}

// A disk that does not confirm the folder of the new files: each file is said
// as it is, replaced (unconfirmed) or as it was; no success is said.
TEST_F(SpreadsheetImportTest, AnUnconfirmedFolderSyncSaysWhatBecameOfEachFile)
{
    const QString folder = folderFor(QStringLiteral("xls-unconfirmed"));
    for (const QString& file : ImportedFiles)
        writeBytes(folder + file, "previous " + file.toLatin1());
    const testsupport::UnconfirmedFolderSync disk;

    const ImportResult whole = importStandardFiles(workbook(QStringLiteral("teste.xls")), folder, regional);
    EXPECT_EQ(whole.outcome, ImportOutcome::Unconfirmed);
    EXPECT_EQ(whole.written, ImportedFiles);
    EXPECT_EQ(disk.refused(), 1);   // the folder once, after the last file
    for (const QString& file : ImportedFiles)
        EXPECT_FALSE(latin1BytesOf(folder + file).startsWith("previous")) << file.toStdString();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    const QString text = messages.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Arquivos Gerados, mas o Disco Não Confirmou a Gravação!!!\r\rSubstituídos pelos da planilha: "
        "ESPECIFICACAO_RECEITA.XML, ELENCO_CONTAS_ZEVAZ.XML, SUBELEMENTO_DESPESA.XML\r\r")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(whole.unconfirmed));
    EXPECT_TRUE(whole.unconfirmed.contains(QStringLiteral("mas o disco não confirmou a gravação da pasta")))
        << whole.unconfirmed.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Permanecem como estavam")));

    // A sheet that fails after two files were replaced.
    for (const QString& file : ImportedFiles)
        writeBytes(folder + file, "previous " + file.toLatin1());
    messages.clear();
    const ImportResult part = importStandardFiles(workbook(QStringLiteral("duas-pastas.xls")), folder, regional);
    EXPECT_EQ(part.outcome, ImportOutcome::FileFailed);
    EXPECT_EQ(latin1BytesOf(folder + ImportedFiles[2]), "previous " + ImportedFiles[2].toLatin1());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral(
        "\r\rSubstituídos pelos da planilha: ESPECIFICACAO_RECEITA.XML, ELENCO_CONTAS_ZEVAZ.XML"
        "\r\rPermanecem como estavam: SUBELEMENTO_DESPESA.XML\r\r")))
        << messages.last().text.toStdString();
    EXPECT_FALSE(part.unconfirmed.isEmpty());
    EXPECT_TRUE(messages.last().text.endsWith(part.unconfirmed));
}

TEST_F(SpreadsheetImportTest, TheWindowShowsItsFoldersBrowsesAndImports)
{
    const QString root = folderFor(QStringLiteral("xls-window"));
    QDir(root).mkpath(QStringLiteral("TABDEF/MT"));
    SpreadsheetImportWindow::Folders folders;
    folders.standardFiles = [&] { return root + QStringLiteral("TABDEF/MT/"); };
    folders.tableDefinition = [&] { return root + QStringLiteral("TABDEF/"); };
    SpreadsheetImportWindow window(folders);
    QString filterAsked;
    window.setFileDialog([&](QWidget*, const QString& filter, const QString&) -> std::optional<QString> {
        filterAsked = filter;
        return workbook(QStringLiteral("teste.xls"));
    });
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Importador XLS para XML"));
    EXPECT_EQ(window.workbookEdit->text(), root + QStringLiteral("TABDEF/Plano_de_Contas_PCASP_MT.xls"));
    EXPECT_EQ(window.folderEdit->text(), root + QStringLiteral("TABDEF/MT/"));
    EXPECT_TRUE(window.folderEdit->isReadOnly());
    EXPECT_EQ(window.generateButton->text(), QStringLiteral("Gerar Arquivos XML"));
    EXPECT_EQ(window.exitButton->text(), QStringLiteral("Sai&r"));
    EXPECT_TRUE(window.guidanceLabel->text().contains(QStringLiteral("Plano_de_Contas_PCASP_MT.xls")));

    // The proposed workbook is not there yet.
    window.generateButton->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, workbookMissingMessage(root + QStringLiteral("TABDEF/Plano_de_Contas_PCASP_MT.xls")));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);

    window.browseButton->click();
    EXPECT_EQ(filterAsked, QStringLiteral("Arquivos do Execel|*.xls"));
    EXPECT_EQ(window.workbookEdit->text(), workbook(QStringLiteral("teste.xls")));
    messages.clear();
    window.generateButton->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    EXPECT_EQ(window.phaseLabel->text(), QString());
    EXPECT_EQ(window.statusBar->currentMessage(), QString());   // sheet 3 ended on its blank row 2
    EXPECT_EQ(window.progressBar->maximum(), 2);
    for (const QString& file : ImportedFiles)
        EXPECT_TRUE(QFile::exists(root + QStringLiteral("TABDEF/MT/") + file)) << file.toStdString();

    window.exitButton->click();
    EXPECT_FALSE(window.isVisible());
}

// The demo's workbook gives back the demo's own three standard files, so the
// viewer and the revenue-code fix-up see one form before and after an import;
// the viewer opens them as editable standard files.
TEST_F(SpreadsheetImportTest, TheDemoWorkbookGivesBackTheDemoFiles)
{
    const fixture::DemoFolder demo = fixture::createDemoFolder(testsupport::tempDir(QStringLiteral("xls-demo")), 0);
    const QString demoWorkbook = demo.root + QStringLiteral("KORV_8/TABDEF/Plano_de_Contas_PCASP_MT.xls");
    ASSERT_TRUE(QFile::exists(demoWorkbook));
    QMap<QString, QByteArray> before;
    for (const QString& file : ImportedFiles) {
        before.insert(file, latin1BytesOf(demo.standardFilesFolder + file));
        ASSERT_FALSE(before[file].isEmpty()) << file.toStdString();
    }
    Recorder seen;
    EXPECT_EQ(importStandardFiles(demoWorkbook, demo.standardFilesFolder, regional, seen.progress()).outcome,
              ImportOutcome::Imported);
    EXPECT_EQ(messages.count(), 1);
    for (const QString& file : ImportedFiles)
        EXPECT_EQ(latin1BytesOf(demo.standardFilesFolder + file).toStdString(), before[file].toStdString())
            << file.toStdString();
    EXPECT_TRUE(seen.statuses.contains(QStringLiteral("0130 - Combustíveis e Lubrificantes Automotivos")));

    StandardFilesViewer viewer([&] { return demo.standardFilesFolder; }, demo.dataFolder + QStringLiteral("TCEMTPARAM.INI"));
    viewer.show();
    for (const QString& file : ImportedFiles) {
        SCOPED_TRACE(file.toStdString());
        const int index = int(viewer.files().indexOf(file));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(viewer.openFile(index));
        EXPECT_TRUE(viewer.editButtonsEnabled());
        EXPECT_GT(viewer.records().recordCount(), 0);
    }
}

// The window as the program makes it on the demo: the workbook proposed in the
// table-definition folder of KORV.INI, the standard-files folder of the
// parameter file; "Gerar Arquivos XML" imports the demo workbook. With
// ZEVAZ_SCREENSHOT_DIR set, the window after the import is saved as a picture.
TEST_F(SpreadsheetImportTest, OnTheDemoTheWindowImportsTheProposedWorkbook)
{
    const fixture::DemoFolder demo = fixture::createDemoFolder(testsupport::tempDir(QStringLiteral("xls-demo-window")), 0);
    const QByteArray previousFolder = qgetenv("ZEVAZ_PROGRAM_FOLDER");
    qputenv("ZEVAZ_PROGRAM_FOLDER", demo.root.toUtf8());
    const auto restore = qScopeGuard([&] {
        if (previousFolder.isEmpty())
            qunsetenv("ZEVAZ_PROGRAM_FOLDER");
        else
            qputenv("ZEVAZ_PROGRAM_FOLDER", previousFolder);
    });
    std::unique_ptr<QWidget> created(createSpreadsheetImportWindow(nullptr, demo.root, [] { return folderByCode(QStringLiteral("TD")); }));
    auto* window = qobject_cast<SpreadsheetImportWindow*>(created.get());
    ASSERT_TRUE(window);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(window->workbookEdit->text())),
              QDir::cleanPath(demo.root + QStringLiteral("KORV_8/TABDEF/Plano_de_Contas_PCASP_MT.xls")));
    EXPECT_EQ(window->folderEdit->text(), demo.standardFilesFolder);
    EXPECT_EQ(messages.count(), 0);

    window->generateButton->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    // Sheet 3's fourteen rows were read; the blank row after its used range
    // ended it and cleared the status line.
    EXPECT_EQ(window->statusBar->currentMessage(), QString());
    EXPECT_EQ(window->progressBar->maximum(), 16);
    EXPECT_EQ(window->progressBar->value(), 14);

    const QString pictures = qEnvironmentVariable("ZEVAZ_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) {
        window->resize(640, 420);
        QApplication::processEvents();
        window->grab().save(QDir(pictures).filePath(QStringLiteral("spreadsheet-import.png")));
    }
}
