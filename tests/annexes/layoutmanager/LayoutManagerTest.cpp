// The report-layout manager on the demo database: stored layouts through
// LAYOUT and ".RTM" files, the default a report follows, the manager's
// operations and the protection of the layouts that come with the program.

#include "annexes/layoutmanager/LayoutManagerWindow.h"
#include "core/LayoutSet.h"
#include "annexes/layoutmanager/ReportLayoutModule.h"
#include "platform/Error.h"
#include "platform/report/ReportTemplate.h"
#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>
#include "tests/support/DiskFailures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace layoutmanager;

// Exercises the layout manager against a per-test copy of the demo database. Each fixture opens a
// fresh database and an empty temporary folder named after the test, and installs a scripted
// message service that records every message and answers from queued Yes/No replies. Tests drive
// the manager window's operations and the ReportLayoutModule calls, then check the stored rows
// through demoSet() and marks(). Name prompts answer from the `names` queue in order and record
// each question in `asked`, so a test fills `names` before the call that prompts.
const QString Form = QStringLiteral("TFrmAplic2015");      // the demo's maker layout is for TFRMAPLIC2015 / RELLOG
// Both the row name of the one layout the demo set starts with and the definition name that layout
// puts into a report once loaded.
const QString MakersName = QStringLiteral("Log de Geração (Vantorel)");

// The report built into a window: a title and a detail band whose hook counts
// its prints (code that no stored layout holds).
ManagedReport builtInReport(int* detailPrints = nullptr)
{
    ManagedReport r;
    r.name = QStringLiteral("RelLog");
    // Tests compare against this name to tell whether a report still holds its own layout or one
    // loaded from storage.
    r.definition.name = QStringLiteral("Built-in");
    r.definition.title.height = 10;
    r.definition.title.elements = {rpt::label({0, 0, 100, 8}, QStringLiteral("Ocorrências")).bold()};
    r.definition.detail.height = 5;
    // The computed element is a lambda, so it lives only in the program's report; the round trip
    // checks that loading a stored layout leaves such code working.
    r.definition.detail.elements = {rpt::field({0, 0, 40, 5}, QStringLiteral("ARQUIVO")).formatted("@"),
                                    rpt::computed({50, 0, 30, 5}, [](const rpt::ReportContext&) { return Value(7); })
                                        .named("sete")};
    // Without a counter pointer the report has no detail hook at all, which is what the fixture's
    // reports use.
    if (detailPrints)
        r.definition.detail.beforePrint = [detailPrints](rpt::ReportContext&) { ++*detailPrints; };
    return r;
}

// Members are built fresh for each test, so `report`, `original`, `names` and the recorded
// messages never carry over between tests.
class LayoutManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test name, cut to 30 characters, keys both the database copy and the folder, so each
        // test works on its own data.
        connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("layouts-") + name.left(30))));
        folder = testsupport::tempDir(QStringLiteral("layouts-") + name.left(30)) + QLatin1Char('/');
        // Removing before creating clears files left by an earlier run, which matters for the
        // tests that check whether a file exists.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    // A new LayoutSet is built on each call, so assertions read what the database holds now, not
    // what the window shows.
    LayoutSet demoSet() { return LayoutSet(connection, Form, QStringLiteral("RelLog")); }
    // Encodes each row as name=S or name=N from isDefault, in the order rows() returns. Tests
    // compare whole lists, so a fresh demo set gives exactly {MakersName=S}.
    QStringList marks()
    {
        QStringList out;
        for (const StoredLayout& s : demoSet().rows())
            out << s.name + (s.isDefault ? "=S" : "=N");
        return out;
    }

    // The manager window over the demo set, with the name prompt answering
    // from `names` (nullopt: cancel).
    std::unique_ptr<LayoutManagerWindow> manager()
    {
        // The window acts on the fixture's `report`: selecting a layout changes report.definition,
        // as the tests check after select().
        auto w = std::make_unique<LayoutManagerWindow>(connection, Form, report, original);
        w->prompts().askName = [this](const QString& label, const QString& current) -> std::optional<QString> {
            asked << label + ":" + current;
            // Each prompt consumes one entry; once the queue is empty the prompt cancels, which is
            // how the cancelled "Incluir" case is produced.
            return names.isEmpty() ? std::nullopt : names.takeFirst();
        };
        return w;
    }
    // Finds a row by its text in column 0, or -1 if absent; tests look layouts up by name rather
    // than relying on list order.
    int indexOf(LayoutManagerWindow& w, const QString& name)
    {
        for (int i = 0; i < w.list()->topLevelItemCount(); ++i)
            if (w.list()->topLevelItem(i)->text(0) == name)
                return i;
        return -1;
    }

    db::Connection connection;
    QString folder;
    msg::ScriptedMessageService messages;
    // Declared after `messages`, so it is constructed after the service it registers and destroyed
    // before it.
    msg::ScopedService scoped{messages};
    ManagedReport report = builtInReport();
    ManagedReport original = builtInReport();
    QList<std::optional<QString>> names;
    QStringList asked;
};

TEST_F(LayoutManagerTest, DefinitionRoundTripThroughLayoutAndFile)
{
    int prints = 0;
    ManagedReport r = builtInReport(&prints);
    r.definition.page = rpt::PageSetup::a4Landscape();
    // A group and a group-scoped total are set so the round trip covers more than the default
    // bands.
    r.definition.groups = {{.name = "arquivo", .keyField = "ARQUIVO", .header = {.height = 4}, .keepTogether = true}};
    r.definition.totals = {{.name = "linhas", .scope = rpt::Total::Scope::Group, .group = "arquivo", .count = true}};
    // Reference bytes: every later form of the definition, whether stored, reloaded or read from a
    // file, must serialize back to exactly these.
    const QByteArray bytes = templateBytes(r.definition);

    ASSERT_TRUE(demoSet().insert("Meu layout", bytes, false));
    const std::optional<StoredLayout> stored = demoSet().byName("Meu layout");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->layout, bytes);
    EXPECT_FALSE(stored->fromMaker);
    // The stored modification time must fall within 60 seconds of now, either side.
    EXPECT_LE(qAbs(stored->modified.secsTo(QDateTime::currentDateTime())), 60);

    // Loading starts from a fresh built-in report, so matching bytes show the stored layout fully
    // replaced the definition.
    ManagedReport loaded = builtInReport(&prints);
    loadTemplate(stored->layout, loaded.definition);
    EXPECT_EQ(templateBytes(loaded.definition), bytes);
    EXPECT_EQ(loaded.definition.page.orientation, QPageLayout::Landscape);
    ASSERT_EQ(loaded.definition.groups.size(), 1);
    EXPECT_TRUE(loaded.definition.groups[0].keepTogether);

    saveTemplateFile(loaded.definition, folder + "LOG.RTM");
    ManagedReport fromFile = builtInReport(&prints);
    loadTemplateFile(folder + "LOG.RTM", fromFile.definition);
    EXPECT_EQ(templateBytes(fromFile.definition), bytes);

    // The code of the program's report stays: the band hook and the computed value.
    rpt::MemoryDataSource rows({"ARQUIVO"}, {{Value("A.XML")}, {Value("B.XML")}});
    rpt::ReportInputs inputs;
    inputs.data = &rows;
    // Reset so that only prints made while laying out the report reloaded from the file are
    // counted.
    prints = 0;
    const rpt::ReportDocument doc = rpt::layOut(fromFile.definition, inputs);
    EXPECT_GT(prints, 0);
    EXPECT_EQ(doc.pageCount(), 1);

    // A byte string that is not a layout throws Error, and the next check requires the definition
    // to be left as it was.
    EXPECT_THROW(loadTemplate("not a layout", fromFile.definition), Error);
    EXPECT_EQ(templateBytes(fromFile.definition), bytes) << "unchanged by a bad layout";
}

TEST_F(LayoutManagerTest, ReportFollowsTheStoredDefault)
{
    ReportLayoutModule module(connection);
    ManagedReport withDefault = builtInReport();
    // Set beforehand so the test can see that loading a default clears the file name.
    withDefault.templateFile = "old.rtm";
    module.loadDefaultLayout(Form, withDefault);
    EXPECT_EQ(withDefault.definition.name, MakersName);

    // Another window's report has no stored layout: it keeps its own.
    ManagedReport without = builtInReport();
    without.templateFile = "old.rtm";
    // A form with no stored rows keeps its built-in definition but still has templateFile cleared.
    module.loadDefaultLayout("TFrmOutra", without);
    EXPECT_EQ(without.definition.name, "Built-in");
    EXPECT_TRUE(without.templateFile.isEmpty());
}

TEST_F(LayoutManagerTest, MakersLayoutIsProtectedAndItsCopyEditable)
{
    auto w = manager();
    // The demo set starts with only the maker's layout, so index 0 is that layout.
    ASSERT_EQ(w->list()->topLevelItemCount(), 1);
    w->select(0);
    EXPECT_EQ(report.definition.name, MakersName);
    int designed = 0;
    w->prompts().design = [&designed](ManagedReport& r, QWidget*) {
        ++designed;
        r.definition.title.elements[0].text = "Log alterado";
    };

    // Appended to each refusal below; the three texts are matched exactly, each with its own
    // wording.
    const QString hint = "\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"";
    w->alterLayout();
    w->renameLayout();
    w->deleteLayout();
    // One message for each refused operation, and none of the three reached the designer or the
    // name prompt.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.shown()[0].text, "Esse Relatório não Pode Sofrer Alteração" + hint);
    EXPECT_EQ(messages.shown()[1].text, "Esse Relatório não Pode Sofre Alteração" + hint);
    EXPECT_EQ(messages.shown()[2].text, "Esse Relatório não Pode ser Excluído" + hint);
    EXPECT_EQ(designed, 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(demoSet().rows().size(), 1);

    // A blank name is refused and asked again.
    names = {QString("  "), QString("Log da prefeitura")};
    w->copyLayout();
    EXPECT_EQ(messages.last().text, "Nome de Relatório Inválido");
    EXPECT_EQ(messages.last().caption, "Validação");
    const std::optional<StoredLayout> copy = demoSet().byName("Log da prefeitura");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->fromMaker);
    EXPECT_FALSE(copy->isDefault);
    // The copy carries the maker's layout bytes but neither the maker flag nor the default mark.
    EXPECT_EQ(copy->layout, demoSet().byName(MakersName)->layout);

    // Enter on the list alters the chosen layout as a double click does.
    messages.clear();
    // Answers the save question that follows the design step.
    messages.enqueue(msg::Yes);
    w->select(indexOf(*w, "Log da prefeitura"));
    // Return on the list triggers the same alteration that a double click does, running the design
    // prompt once.
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(messages.last().text, "Deseja Salvar as Alterações feitas no Relatório Selecionado?");
    ManagedReport check = builtInReport();
    loadTemplate(demoSet().byName("Log da prefeitura")->layout, check.definition);
    EXPECT_EQ(check.definition.title.elements[0].text, "Log alterado");

    names = {QString("Log novo")};
    w->renameLayout();
    EXPECT_TRUE(demoSet().byName("Log novo"));
    EXPECT_EQ(w->list()->currentItem()->text(0), "Log novo");
    // Confirms the deletion question; afterwards only the maker's layout remains.
    messages.enqueue(msg::Yes);
    w->deleteLayout();
    EXPECT_FALSE(demoSet().byName("Log novo"));
    EXPECT_EQ(w->list()->topLevelItemCount(), 1);
}

TEST_F(LayoutManagerTest, DefaultMarkAndOriginal)
{
    auto w = manager();
    names = {QString("Primeiro"), QString("Segundo")};
    // Each insert consumes one queued name, giving "Primeiro" then "Segundo", both stored without
    // the default mark.
    w->insertLayout();
    w->insertLayout();
    EXPECT_EQ(marks(), QStringList({MakersName + "=S", "Primeiro=N", "Segundo=N"}));
    // The built-in layout is what "Incluir" stores.
    ManagedReport check = builtInReport();
    loadTemplate(demoSet().byName("Primeiro")->layout, check.definition);
    EXPECT_EQ(check.definition.name, "Built-in");

    w->select(indexOf(*w, "Segundo"));
    // Marking a layout default clears the mark on the previous default, so exactly one row shows
    // S, both stored and in list column 2.
    w->markDefault();
    EXPECT_EQ(marks(), QStringList({MakersName + "=N", "Primeiro=N", "Segundo=S"}));
    EXPECT_EQ(w->list()->topLevelItem(indexOf(*w, "Segundo"))->text(2), "S");

    // Answering No to the restore question leaves every mark as it was.
    messages.enqueue(msg::No);
    w->restoreOriginal();
    EXPECT_EQ(marks(), QStringList({MakersName + "=N", "Primeiro=N", "Segundo=S"}));
    messages.enqueue(msg::Yes);
    // With Yes, restoring clears every default mark; the check that follows shows a report then
    // falls back to its built-in layout.
    w->restoreOriginal();
    EXPECT_EQ(marks(), QStringList({MakersName + "=N", "Primeiro=N", "Segundo=N"}));
    EXPECT_EQ(messages.last().text,
              "Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior...");
    ManagedReport after = builtInReport();
    ReportLayoutModule(connection).loadDefaultLayout(Form, after);
    EXPECT_EQ(after.definition.name, "Built-in");

    // "Incluir" cancelled stores nothing and says so.
    messages.clear();
    // `names` is empty here, so the prompt cancels, a message reports it and the row count stays
    // at 3.
    w->insertLayout();
    EXPECT_EQ(messages.last().text, "Você clicou em \"Cancelar\". O Relatório não foi Salvo");
    EXPECT_EQ(demoSet().rows().size(), 3);
}

TEST_F(LayoutManagerTest, FileImportedOnce)
{
    ReportLayoutModule module(connection);
    module.setTemplateFolder(folder);
    ManagedReport custom = builtInReport();
    custom.definition.name = "Importado";
    saveTemplateFile(custom.definition, folder + "LOGCLIENTE.RTM");

    // Importing stores a row named after the file, makes it the default in place of the maker's
    // layout, and renames the file with the _IMPORTADO_ prefix.
    module.importLayoutFile(Form, "LOGCLIENTE.RTM", report);
    EXPECT_EQ(marks(), QStringList({"LOGCLIENTE.RTM=S", MakersName + "=N"}));
    EXPECT_FALSE(QFile::exists(folder + "LOGCLIENTE.RTM"));
    EXPECT_TRUE(QFile::exists(folder + "_IMPORTADO_LOGCLIENTE.RTM"));

    // The file no longer exists under its own name, so a second import adds nothing and the set
    // keeps 2 rows.
    module.importLayoutFile(Form, "LOGCLIENTE.RTM", report);
    EXPECT_EQ(demoSet().rows().size(), 2);
    ManagedReport loaded = builtInReport();
    module.loadDefaultLayout(Form, loaded);
    EXPECT_EQ(loaded.definition.name, "Importado");
}

// A layout file that is there but cannot be read (a folder of its name
// stands for it here) is said, naming it; nothing is imported and the
// default stays.
TEST_F(LayoutManagerTest, AFileThatCannotBeReadIsNotImported)
{
    ReportLayoutModule module(connection);
    module.setTemplateFolder(folder);
    // A folder with the file's name makes the path exist but fail to read.
    ASSERT_TRUE(QDir().mkpath(folder + "LOGCLIENTE.RTM"));
    const QStringList before = marks();
    try {
        module.importLayoutFile(Form, "LOGCLIENTE.RTM", report);
        ADD_FAILURE() << "imported";
    } catch (const Error& e) {
        // Only the start of the message is fixed: the native-separator path in quotes, then the
        // reason.
        EXPECT_TRUE(e.message().startsWith(
            "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(folder + "LOGCLIENTE.RTM") + "\". "))
            << e.message().toStdString();
    }
    EXPECT_EQ(marks(), before);
    EXPECT_FALSE(QFileInfo::exists(folder + "_IMPORTADO_LOGCLIENTE.RTM"));
}

// A layout file to load that cannot be read is named with the reason (a
// pipe picked in the dialog is refused, not waited on); nothing is stored and
// the report keeps its layout.
TEST_F(LayoutManagerTest, ALayoutFileToLoadThatCannotBeReadIsNamedWithTheReason)
{
    const QString pipe = folder + "PIPE.RTM";
    // A POSIX named pipe with owner-only permissions; creation must succeed for the case to mean
    // anything.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString inFolder = folder + "ENTRADA.RTM";
    ASSERT_TRUE(QDir().mkpath(inFolder));   // a folder of its name stands for it
    // Each case pairs a path with the exact reason text expected after the common prefix.
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {inFolder, "Existe uma pasta com esse nome."},
        {pipe, "Não é um arquivo comum: é um pipe (FIFO)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QStringList before = marks();
        names = {QStringLiteral("Do arquivo")};
        // A new window for each case, so the prompts installed below apply only to that case.
        auto w = manager();
        w->prompts().openFileName = [&c] { return c.path; };
        try {
            const testsupport::PipeUnblocker unblocker(pipe);
            w->loadFromFile();
            ADD_FAILURE() << "loaded";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(c.path) + "\". "
                                       + QString::fromUtf8(c.reason));
        }
        EXPECT_EQ(marks(), before);
        // The report still has no template file, as it started, so the failed load left it
        // untouched.
        EXPECT_TRUE(report.templateFile.isEmpty());
    }
    QFile::remove(pipe);
}

TEST_F(LayoutManagerTest, ManagerKeepsTheBuiltInLayoutAndFilesRoundTrip)
{
    ReportLayoutModule module(connection);
    module.setTemplateFolder(folder);
    ManagedReport shown = builtInReport();
    ManagedReport builtIn;
    bool opened = false;
    // Runs with the window when openLayoutManager opens it, and drives a save to file followed by
    // a load back from that file.
    module.setManagerShower([&](LayoutManagerWindow& w) {
        opened = true;
        w.prompts().saveFileName = [this](const QString& proposed) {
            // The proposal is MakersName with its parentheses left out and ".RTM" appended.
            EXPECT_EQ(proposed, "Log de Geração Vantorel.RTM");
            return folder + "saida.RTM";
        };
        w.select(0);
        w.saveToFile();
        w.prompts().openFileName = [this] { return folder + "saida.RTM"; };
        w.prompts().askName = [](const QString&, const QString&) { return std::optional<QString>("Do arquivo"); };
        w.loadFromFile();
    });
    // Set so the call can be seen to clear it.
    shown.templateFile = "x";
    module.openLayoutManager(Form, "RELLOG.RTM", builtIn, shown);
    EXPECT_TRUE(opened);
    // The manager leaves a copy under TMP named RELTMP_ plus the file name passed in.
    EXPECT_TRUE(QFile::exists(folder + "TMP/RELTMP_RELLOG.RTM"));
    // `builtIn` starts empty and comes back holding the built-in definition.
    EXPECT_EQ(builtIn.definition.name, "Built-in");
    EXPECT_TRUE(shown.templateFile.isEmpty());
    // The saved and reloaded file stored exactly the maker's layout bytes under the new name.
    EXPECT_EQ(demoSet().byName("Do arquivo")->layout, demoSet().byName(MakersName)->layout);
}

TEST_F(LayoutManagerTest, PreviewZoomAndHelp)
{
    rpt::MemoryDataSource rows({"ARQUIVO", "LINHA", "DESCRICAO"}, {{Value("A.XML"), Value(1), Value("Erro")}});
    // Supplies the rows that the preview lays out when a layout is selected.
    report.inputs = [&rows] {
        rpt::ReportInputs inputs;
        inputs.data = &rows;
        return inputs;
    };
    auto w = manager();
    w->select(0);
    EXPECT_TRUE(w->previewShown());
    EXPECT_EQ(w->statusText(), "Página 1 de 1");
    w->zoomIn();
    w->zoomIn();
    w->zoomOut();
    // Two steps in and one out end at 105 percent.
    EXPECT_EQ(w->previewZoom(), 105);
    w->cancelPreview();
    EXPECT_FALSE(w->previewShown());
    EXPECT_EQ(w->statusText(), "Visualização Cancelada");

    w->setHelpFolder(folder);
    w->showHelp();
    // The help folder holds no help file yet, so a message is shown instead of opening help.
    EXPECT_EQ(messages.last().caption, "Arquivo de Ajuda");
    EXPECT_EQ(messages.last().text, "O Arquivo de Ajuda do KORV 8.0 (KORV8_2007.chm), \r\nNão foi Encontrado, uma "
                                    "Atualização do Item \"Arquivo de Ajuda do KORV 8.0\".");
    // Creates an empty help file so that the second attempt finds one.
    QFile(folder + "KORV8_2007.chm").open(QIODevice::WriteOnly);
    QString openedHelp;
    w->prompts().openHelp = [&openedHelp](const QString& f) { openedHelp = f; return true; };
    messages.clear();
    w->showHelp();
    EXPECT_EQ(messages.count(), 0);
    // The help file path is followed by the topic that opens within it, so no message appears.
    EXPECT_EQ(openedHelp, folder + "KORV8_2007.chm::/ENSINO/ENSINO_MA_QUADRO_1.htm");
}

TEST(LayoutFileName, ProposedNameLeavesOutMarks)
{
    // Slash, hyphen, brackets, braces, bars, stars, quotes, the acute mark, comma and period are
    // dropped while spaces stay; " - (a)" becomes two spaces before "a".
    EXPECT_EQ(proposedFileName("Log: 01/2015 - (a) [b] {c} |d| *e* \"f\" ´g, h."), "Log 012015  a b c d e f g h");
}

} // namespace

namespace {

// Skipped by default because of the DISABLED_ prefix; when run, it saves a picture of the window
// into the pictures folder.
TEST_F(LayoutManagerTest, DISABLED_PictureWithAPreview)
{
    const QString pictures = testsupport::picturesFolder();
    rpt::MemoryDataSource rows({"ARQUIVO", "LINHA", "DESCRICAO"},
                               {{Value("EMPENHO.XML"), Value(12), Value("Credor sem CPF/CNPJ")},
                                {Value("LIQUIDACAO_EMPENHO.XML"), Value(3), Value("Data da liquidação anterior ao empenho")}});
    report.inputs = [&rows] {
        rpt::ReportInputs inputs;
        inputs.data = &rows;
        return inputs;
    };
    auto w = manager();
    names = {QString("Log resumido")};
    w->insertLayout();
    // A fixed size makes each picture come out at the same dimensions.
    w->resize(1100, 600);
    w->show();
    w->select(indexOf(*w, MakersName));
    w->zoomOut();
    // Lets the shown window paint before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QDir(pictures).filePath(QStringLiteral("TFRelatorio.png"))));
}

} // namespace

namespace {

// A change the database refuses is rolled back and shown; the list keeps what is stored.
TEST_F(LayoutManagerTest, RefusedChangeIsRolledBack)
{
    auto w = manager();
    names = {QString("Curto")};
    w->insertLayout();
    w->select(indexOf(*w, "Curto"));
    messages.clear();
    // A 70-character name that, per the test's comment, the database refuses.
    names = {QString(70, QLatin1Char('X'))};
    w->renameLayout();
    EXPECT_EQ(messages.count(), 1);
    // After the refused rename, no transaction is left open on the connection.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_TRUE(demoSet().byName("Curto"));
    // Both the stored row and the list item keep the old name.
    EXPECT_EQ(w->list()->currentItem()->text(0), "Curto");
}

} // namespace
