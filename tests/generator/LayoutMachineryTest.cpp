/*
 * Tests the layout machinery, which runs one layout at a time for a monthly load. It decides from
 * the selection whether a layout runs, writes the dataset when the layout closes, records the
 * file's digest in the hash list and reports a row to the recording view. The Machinery fixture
 * wires one machinery to a fresh output folder, a log with a fixed clock, a recording view and an
 * unopened connection. Lookups adds a second machinery on a seeded test database. Tests follow the
 * call order setLayoutFile, beginLayout, then closeLayout, finishProducer or abandonLayout, and
 * check disk files, hash lines, log entries and view rows.
 */
#include "tests/generator/GenerationTestSupport.h"
#include "core/HashList.h"
#include "generator/LayoutDataset.h"
#include "generator/LayoutMachinery.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <filesystem>
#include <optional>

using namespace gen;
using gentest::RecordingView;

namespace {

// Builds a two-column text dataset with codes from "0%1": rows 1 and 2 give "01"/"SECRETARIA 1"
// and "02"/"SECRETARIA 2". Zero rows keeps the columns but no rows, which the empty-file tests
// rely on.
LayoutDataset organs(int rows)
{
    LayoutDataset d({{"ORG_Codigo", LayoutField::Kind::Text, 2}, {"ORG_Nome", LayoutField::Kind::Text, 120}});
    for (int i = 1; i <= rows; ++i)
        d.append({QStringLiteral("0%1").arg(i), QStringLiteral("SECRETARIA %1").arg(i)});
    return d;
}

// One run's machinery on a monthly load, writing into a fresh folder; ORGAO
// and JUSTIFICATIVA_NAO_ENVIO_DOC ticked, PROGRAMA not.
class Machinery : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so folder, ctx, log and view all exist before
    // the machinery is built from them. Reordering the fields would hand the machinery unbuilt
    // references.
    Machinery()
        : folder(testsupport::tempDir(QStringLiteral("machinery")))
        , ctx(gentest::monthlyContext(folder))
        , log([] { return QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7, 250)); })
        , m(ctx, log, view, connection, gentest::packets())
    {
        // The third key carries a " (Novo 2015)" suffix, yet a later test shows it still ticks
        // JUSTIFICATIVA_NAO_ENVIO_DOC.XML.
        m.setSelection(LayoutSelection({{"ORGAO", true}, {"PROGRAMA", false},
                                        {"JUSTIFICATIVA_NAO_ENVIO_DOC (Novo 2015)", true}}));
        // hashes is declared before the machinery, so it outlives the pointer the machinery keeps.
        m.setHashList(&hashes);
        m.setTotalParts(5);
    }

    // Joins by plain concatenation, so the output folder string is expected to end with a
    // separator.
    QString path(const QString& file) const { return ctx.outputFolder() + file; }
    // The "old run" text lets a test tell an earlier file from a newly written one by its
    // contents.
    void oldFile(const QString& file) { gentest::writeFile(path(file), "old run"); }
    bool exists(const QString& file) const { return QFileInfo::exists(path(file)); }
    // The output folder as last changed that many seconds ago.
    void ageFolder(int seconds) const
    {
        // Sets the folder's modification time backwards so the machinery treats its cached listing
        // as belonging to a folder that changed a while ago. The path goes through
        // QFile::encodeName to reach std::filesystem.
        std::filesystem::last_write_time(std::filesystem::path(QFile::encodeName(ctx.outputFolder()).toStdString()),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }
    // Flags any test that ended with other than exactly one view row, then returns the first row.
    const RecordingView::FileRow& onlyRow() const
    {
        EXPECT_EQ(view.rows.size(), 1u);
        return view.rows.front();
    }

    QString folder;
    RunContext ctx;
    GenerationLog log;
    RecordingView view;
    db::Connection connection;   // not opened: these layouts read nothing
    HashList hashes;
    LayoutMachinery m;
};

} // namespace

TEST_F(Machinery, LayoutWithRowsIsWrittenWithItsDigest)
{
    oldFile("ORGAO.XML");
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    EXPECT_TRUE(exists("ORGAO.XML"));   // the earlier run's file stays until the new one is complete
    // The view row is opened by beginLayout and stays unfinished until the layout closes.
    EXPECT_EQ(view.rows.front().file, "ORGAO.XML");
    EXPECT_EQ(view.rows.front().loadType, "CARGA MENSAL");
    EXPECT_FALSE(view.rows.front().finished);

    LayoutDataset d = organs(2);
    // The record count is passed separately from the dataset that gets written.
    m.closeLayout(d.rowCount(), d);
    ASSERT_TRUE(exists("ORGAO.XML"));
    // Each hash line has the form "file;md5 hex" and is computed from the file as written.
    EXPECT_EQ(hashes.lines(), QStringList{"ORGAO.XML;" + *md5HexOfFile(path("ORGAO.XML"))});
    const auto& row = onlyRow();
    EXPECT_TRUE(row.finished);
    EXPECT_EQ(row.result.state, FileState::Success);
    EXPECT_EQ(row.result.records, 2);
    EXPECT_EQ(row.result.status, "");
    EXPECT_TRUE(row.result.size.endsWith(" Kb"));
    // One file written and one progress step taken for this single layout.
    EXPECT_EQ(m.filesWritten(), 1);
    EXPECT_EQ(view.totalDone, 1);
    // The file reads back with its columns and rows.
    const SourceRows back = gentest::packets().read(path("ORGAO.XML"));
    EXPECT_EQ(back.columns(), QStringList({"ORG_Codigo", "ORG_Nome"}));
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.value(1, 1).asText(), "SECRETARIA 2");
}

// An error logged during the layout removes the earlier file and leaves no new one, so no digest
// is recorded. The view still gets the error state, a count-based status, a size and the file
// listed for the log.
TEST_F(Machinery, AnErrorKeepsTheFileOutAndTheOldOneIsGone)
{
    oldFile("ORGAO.XML");
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.logError("Nome do Orgão não pode ser vazio (Orgão:01)", "Menu", 1);
    LayoutDataset d = organs(1);
    m.closeLayout(d.rowCount(), d);
    EXPECT_FALSE(exists("ORGAO.XML"));
    EXPECT_TRUE(hashes.lines().isEmpty());
    const auto& row = onlyRow();
    EXPECT_EQ(row.result.state, FileState::Errors);
    EXPECT_EQ(row.result.status, "1 REGISTROS COM ERROS!");
    // A size is still reported even though no file remains, written with a comma before the
    // decimals.
    EXPECT_EQ(row.result.size, "1,000 Kb");
    EXPECT_EQ(view.errorCaption, "1 Erro Encontrado.");
    EXPECT_EQ(view.logFiles, QStringList{"ORGAO.XML"});
}

// A warning only changes the row's state and status: the file and its digest are produced, and the
// error count stays at zero.
TEST_F(Machinery, AWarningStillWritesTheFile)
{
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.logWarning("Indicativo", "", 1);
    LayoutDataset d = organs(1);
    m.closeLayout(d.rowCount(), d);
    EXPECT_TRUE(exists("ORGAO.XML"));
    EXPECT_EQ(hashes.lines().size(), 1);
    EXPECT_EQ(onlyRow().result.state, FileState::Warnings);
    EXPECT_EQ(onlyRow().result.status, "COM ADVERTÊNCIA!");
    EXPECT_EQ(log.errorCount(), 0);
}

// With no rows and the emptyFiles option off, no file, no digest and a "0,000 Kb" size. With the
// option on, the same call writes a file that keeps both columns and holds no rows.
TEST_F(Machinery, AFileWithoutRowsOnlyWithTheOption)
{
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    LayoutDataset empty = organs(0);
    m.closeLayout(0, empty);
    EXPECT_FALSE(exists("ORGAO.XML"));
    EXPECT_EQ(onlyRow().result.state, FileState::NoRows);
    EXPECT_EQ(onlyRow().result.size, "0,000 Kb");
    EXPECT_TRUE(hashes.lines().isEmpty());

    // The context is changed after the machinery was built and the change takes effect, so the
    // machinery reads the options live.
    ctx.options.emptyFiles = true;
    ASSERT_TRUE(m.beginLayout());
    m.closeLayout(0, empty);
    EXPECT_TRUE(exists("ORGAO.XML"));
    EXPECT_EQ(view.rows.back().result.state, FileState::NoRows);
    EXPECT_EQ(hashes.lines().size(), 1);
    const SourceRows back = gentest::packets().read(path("ORGAO.XML"));
    EXPECT_EQ(back.columnCount(), 2);
    EXPECT_EQ(back.count(), 0);
}

// An unticked layout and a cancelled run both make beginLayout return false without touching the
// earlier file or opening a view row. The progress counter still advances once per layout.
TEST_F(Machinery, AnUntickedOrCancelledLayoutTouchesNothing)
{
    oldFile("PROGRAMA.XML");
    m.setLayoutFile("PROGRAMA.XML");
    EXPECT_FALSE(m.beginLayout());
    EXPECT_TRUE(exists("PROGRAMA.XML"));
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.totalDone, 1);   // the progress step is taken all the same

    oldFile("ORGAO.XML");
    m.requestCancel();
    m.setLayoutFile("ORGAO.XML");
    EXPECT_FALSE(m.beginLayout());
    EXPECT_TRUE(exists("ORGAO.XML"));
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.totalDone, 2);
}

// An earlier file whose name differs only in case is replaced by the upper-case name.
TEST_F(Machinery, FilesAreFoundWithoutRegardToCaseAndTheJustificationStays)
{
    oldFile("orgao.xml");
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    LayoutDataset organ = organs(1);
    m.closeLayout(organ.rowCount(), organ);
    EXPECT_FALSE(exists("orgao.xml"));
    EXPECT_TRUE(exists("ORGAO.XML"));
    // Cleared so the later empty check sees only the justification layout.
    hashes.clear();

    oldFile("JUSTIFICATIVA_NAO_ENVIO_DOC.XML");
    m.setLayoutFile("JUSTIFICATIVA_NAO_ENVIO_DOC.XML");
    ASSERT_TRUE(m.beginLayout());   // ticked through its " (Novo 2015)" item
    LayoutDataset d = organs(0);
    // Zero rows with emptyFiles off: the earlier justification file is kept, and it gets no
    // digest.
    m.closeLayout(0, d);
    EXPECT_TRUE(exists("JUSTIFICATIVA_NAO_ENVIO_DOC.XML"));
    EXPECT_TRUE(hashes.lines().isEmpty());   // only files written in this run get a digest
}

// A layout whose producer returns without closing gets its row finished as Warnings and one
// warning entry naming the file. A second finishProducer finds no open row and logs nothing more.
TEST_F(Machinery, AProducerThatEndsWithoutWritingIsLoggedAndItsRowFinished)
{
    oldFile("ORGAO.XML");
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.finishProducer();
    const auto& row = onlyRow();
    EXPECT_TRUE(row.finished);
    EXPECT_EQ(row.result.state, FileState::Warnings);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].status, LogStatus::Warning);
    EXPECT_EQ(log.entries()[0].file, "ORGAO.XML");
    EXPECT_TRUE(log.entries()[0].description.contains("não foi gerado"));
    // Once closed, nothing more happens.
    m.finishProducer();
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(m.openRow(), -1);
}

// Key columns are set between beginLayout and closeLayout. Two rows sharing "01" produce a single
// log entry, one ignored record and no file, and the key columns are cleared once the layout
// closes.
TEST_F(Machinery, DuplicateKeysOfTheDatasetAreOneErrorAndNoFile)
{
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.setPrimaryKeyColumns("ORG_Codigo");
    LayoutDataset d({{"ORG_Codigo", LayoutField::Kind::Text, 2}, {"ORG_Nome", LayoutField::Kind::Text, 120}});
    d.append({"01", "A"});
    d.append({"01", "B"});
    m.closeLayout(d.rowCount(), d);
    EXPECT_FALSE(exists("ORGAO.XML"));
    ASSERT_EQ(log.entries().size(), 1u);
    // The description is compared character for character, including the closing characters after
    // the quoted key.
    EXPECT_EQ(log.entries()[0].description, "Registro Duplicado. Resultado => \"ORG_Codigo = '01'\")");
    EXPECT_EQ(log.entries()[0].howToFix, "Contate o Suporte para Orientações.");
    EXPECT_EQ(log.entries()[0].row, 1);
    EXPECT_EQ(log.ignoredCount(), 1);
    EXPECT_EQ(m.primaryKeyColumns(), "");
}

// Foreign-key checks log warnings, never errors. A missing parent file is reported once per parent
// while markAll is off, so the second value adds no entry.
TEST_F(Machinery, MissingParentAndMissingKeyAreWarnings)
{
    // The child runs alone: its parent was not written and not every layout is ticked.
    ctx.options.markAll = false;
    m.setLayoutFile("CONTRATADO.XML");
    m.checkForeignKey("CADASTRO_GERAL", {"CG_Identificacao"}, {"12.345.678/0001-90"});
    m.checkForeignKey("CADASTRO_GERAL", {"CG_Identificacao"}, {"98.765.432/0001-10"});
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].status, LogStatus::Warning);
    EXPECT_EQ(log.entries()[0].description,
              "Arquivo XML \"CADASTRO_GERAL\" não encontrado e é necessário para validar a integridade dos dados "
              "deste XML Filho \"CONTRATADO.XML\"");
    EXPECT_EQ(log.entries()[0].howToFix,
              "Execute a rotina por completo para gerar os xmls necessários para validação.");
    EXPECT_EQ(log.ignoredCount(), 1);

    // With every layout ticked, a missing parent reads as a missing key.
    ctx.options.markAll = true;
    // The earlier missing-parent warning does not suppress this one: with markAll on, the absent
    // parent is logged as a missing key.
    m.checkForeignKey("CADASTRO_GERAL", {"CG_Identificacao"}, {"12.345.678/0001-90"});
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.entries()[1].description.startsWith("Advertência de Integridade Referencial"));

    // The parent written: a key that is there is silent, one that is not is named.
    LayoutDataset parent({{"CG_Identificacao", LayoutField::Kind::Text, 20}, {"CG_Tipo", LayoutField::Kind::Integer, 0}});
    parent.append({"12.345.678/0001-90", "2"});
    // The parent is written through the same packet writer into the output folder, where
    // checkForeignKey looks for it by layout name.
    gentest::packets().writeLayout(parent, path("CADASTRO_GERAL.XML"));
    // A multi-column key matches on every field, including the integer column given as text "2".
    m.checkForeignKey("CADASTRO_GERAL", {"CG_Identificacao", "CG_Tipo"}, {"12.345.678/0001-90", "2"});
    m.checkForeignKey("CADASTRO_GERAL", {"CG_Identificacao"}, {"11.111.111/0001-11"});
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[2].description,
              "Advertência de Integridade Referencial - Lançamento feito no XML \"CONTRATADO.XML\" não encontrado no "
              "XML Pai \"CADASTRO_GERAL\". Campos: \"CG_Identificacao\" - Resultado Procurado: \"11.111.111/0001-11\"");
    EXPECT_EQ(log.entries()[2].howToFix,
              "Esta é uma ocorrencia de verificação da existencia do registro em outras tabelas. Se houver problemas de "
              "envio referente a este registro, verificar tais registros nos arquivos sendo enviado ou ja enviado.");
    EXPECT_EQ(log.errorCount(), 0);
}

// writeLog needs no open layout: setLayoutFile alone sets the file named in each entry, and row 0
// is accepted. The whole file is compared as bytes.
TEST_F(Machinery, LogFileHoldsEveryEntryAsAnAppendedRow)
{
    m.setLayoutFile("ORGAO.XML");
    m.logError("Nome <vazio> & \"aspas\"", "Módulo Contas > Despesa", 3);
    m.logWarning("Ação", "", 0);
    const QString file = folder + "/LOG_ERROS.XML";
    gentest::packets().writeLog(log, file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Markup characters in descriptions and how-to-fix texts come out as entities, non-ASCII text
    // as UTF-8 bytes, DATA and HORA come from the fixed clock, and any whitespace change fails the
    // comparison.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"STATUS\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"11\"/>"
        "<FIELD attrname=\"TIPOARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>"
        "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>"
        "<FIELD attrname=\"REGISTRO\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>"
        "<FIELD attrname=\"RESOLVER\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"HORA\" fieldtype=\"time\"/>"
        "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\"/></METADATA><ROWDATA>"
        "<ROW RowState=\"4\" STATUS=\"ERRO\" TIPOARQUIVO=\"CARGA MENSAL\" ARQUIVO=\"ORGAO.XML\" REGISTRO=\"3\" "
        "DESCRICAO=\"Nome &lt;vazio&gt; &amp; &quot;aspas&quot;\" RESOLVER=\"M\xC3\xB3" "dulo Contas &gt; Despesa\" "
        "DATA=\"20150305\" HORA=\"14:05:07250\"/>"
        "<ROW RowState=\"4\" STATUS=\"ADVERTENCIA\" TIPOARQUIVO=\"CARGA MENSAL\" ARQUIVO=\"ORGAO.XML\" REGISTRO=\"0\" "
        "DESCRICAO=\"A\xC3\xA7\xC3\xA3o\" RESOLVER=\"\" DATA=\"20150305\" HORA=\"14:05:07250\"/>"
        "</ROWDATA></DATAPACKET>";
    EXPECT_EQ(bytes, expected);
}

// ---------------------------------------------------------------- lookups on the database

namespace {

// Adds a second machinery on an opened test database. The fixture's own machinery keeps the
// unopened connection.
class Lookups : public Machinery {
protected:
    Lookups()
        : db(QStringLiteral("lookups"))
        , m2(ctx, log, view, db.connection(), gentest::packets())
    {
        // Three law rows exercise the lookup: one with a nature that carries a suffix, one with a
        // single-character nature, and one with a year below 2010.
        db.exec("INSERT INTO ZEVAZ_LEI (LEI_NUMERO, LEI_ANO, NATUREZA, EMPRESA) VALUES ('00123', 2015, '05-LOA', 1)");
        db.exec("INSERT INTO ZEVAZ_LEI (LEI_NUMERO, LEI_ANO, NATUREZA, EMPRESA) VALUES ('00077', 2029, '5', 1)");
        db.exec("INSERT INTO ZEVAZ_LEI (LEI_NUMERO, LEI_ANO, NATUREZA, EMPRESA) VALUES ('00010', 2005, '07-PPA', 1)");
        // Entries logged by lawReference name LEI.XML.
        m2.setLayoutFile("LEI.XML");
    }
    gentest::TestDb db;
    LayoutMachinery m2;
};

} // namespace

TEST_F(Lookups, LawReference)
{
    // The expected status is checked only when an entry is expected.
    struct Case {
        const char* kind;
        const char* number;
        const char* year;
        const char* nature;
        const char* result;
        const char* logged;   // description of the entry logged, "" when none
        LogStatus status;
    };
    // The number is zero-padded to five digits and joined with the year, as in "123" and "15"
    // giving "00123/2015". A law absent from the table still returns its formatted reference, for
    // example "124"/"30" giving "00124/1930" plus a warning.
    const Case cases[] = {
        {"LEI", "123", "2015", "", "00123/2015", "", LogStatus::Error},
        {"LEI", "123", "15", "", "00123/2015", "", LogStatus::Error},               // two-digit year below 30
        {"ORCAMENTO", "123", "2015", "05", "00123/2015", "", LogStatus::Error},     // nature stored as "05-LOA"
        {"LEI", "10", "5", "", "00010/2005", "", LogStatus::Error},                 // one-digit year padded first
        {"ORCAMENTO", "77", "29", "05", "00077/2029",                              // a one-character nature is never found
         "Lei não esta cadastrada na tabela de Leis (Lei: '77' - Tipo: '05')", LogStatus::Warning},
        {"PPA", "124", "30", "", "00124/1930", "Lei não esta cadastrada na tabela de Leis (Lei: '124')",
         LogStatus::Warning},
        {"LEI", "0", "2015", "", "", "Lei/Ano não pode ser vazio", LogStatus::Error},
        {"PATRIMONIO", "12", "", "07", "", "Lei/Ano não pode ser vazio.07", LogStatus::Error},
        {"CONTAS DOTACAO", "", "", "", "", "", LogStatus::Error},
    };
    for (const Case& c : cases) {
        log.clear();
        // The final true asks lawReference to log what it finds. The seventh argument, when given,
        // sets the status of the empty-reference entry.
        const QString result = m2.lawReference(c.kind, c.number, c.year, "1", c.nature, true);
        // The trace is set after the call, but all assertions for the case follow it, so each
        // failure names its case.
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(c.kind, c.number, c.year).toStdString());
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        // A non-empty expected description means exactly one entry must be logged.
        if (*c.logged) {
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_EQ(log.entries()[0].description, QString::fromUtf8(c.logged));
            EXPECT_EQ(log.entries()[0].status, c.status);
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
    // The how-to-fix texts of an empty reference follow the kind.
    log.clear();
    // The how-to-fix text of an empty reference is chosen by the kind argument.
    m2.lawReference("CONSELHO", "", "2015", "1", "", true);
    EXPECT_EQ(log.entries().at(0).howToFix,
              "LANÇTO MANUAL > 05.00 - Conselho Municipal > 05.01 Cadastro > Campo Lei e Ano");
    // A caller may log the empty reference as a warning.
    log.clear();
    m2.lawReference("LDO", "", "", "1", "", true, LogStatus::Warning);
    EXPECT_EQ(log.entries().at(0).status, LogStatus::Warning);
    // Without the log flag nothing is logged.
    log.clear();
    // An unknown law is still formatted, and with the flag false nothing is logged.
    EXPECT_EQ(m2.lawReference("LEI", "999", "2015", "1", "", false), "00999/2015");
    EXPECT_TRUE(log.entries().empty());
}

// Two suppliers share one identification. The one with the lower CODIF is returned even though it
// was inserted second. A value containing a quote simply matches nothing and gives "".
TEST_F(Lookups, SupplierNameByIdentification)
{
    db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'SEGUNDO', '12.345.678/0001-90')");
    db.exec("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PRIMEIRO', '12.345.678/0001-90')");
    EXPECT_EQ(m2.supplierName("12.345.678/0001-90"), "PRIMEIRO");
    EXPECT_EQ(m2.supplierName("O'Brien"), "");
}

// Attachments are found under any letter case; one that appears in the
// output folder between two rows is found at the second.
TEST_F(Machinery, AttachmentsFoundUnderAnyCaseAsTheFolderChanges)
{
    // The output folder is created by hand because no layout has begun yet.
    QDir().mkpath(ctx.outputFolder());
    gentest::writeFile(path("CT_201505_1.PDF"), "pdf");
    EXPECT_TRUE(m.attachmentExists("CT_201505_1.PDF"));
    EXPECT_TRUE(m.attachmentExists("ct_201505_1.pdf"));
    EXPECT_FALSE(m.attachmentExists("CT_201505_2.PDF"));
    EXPECT_FALSE(m.attachmentExists(""));
    // A file written under another case after earlier lookups is still found, and a removed file
    // stops being found.
    gentest::writeFile(path("Ct_201505_2.Pdf"), "pdf");
    EXPECT_TRUE(m.attachmentExists("CT_201505_2.PDF"));
    QFile::remove(path("CT_201505_1.PDF"));
    EXPECT_FALSE(m.attachmentExists("ct_201505_1.pdf"));

    // A listing of a folder that changed a while ago is kept; the folder's
    // next change is still seen.
    ageFolder(5);
    EXPECT_FALSE(m.attachmentExists("ct_201505_3.pdf"));
    gentest::writeFile(path("cT_201505_3.PDF"), "pdf");
    EXPECT_TRUE(m.attachmentExists("ct_201505_3.pdf"));

    // Attachments the run copies in one after another are found under any
    // case, and so is what the run writes afterwards.
    for (const char* name : {"CT_201505_4.PDF", "CT_201505_5.PDF"}) {
        EXPECT_FALSE(m.attachmentExists(QString::fromLatin1(name).toLower()));
        gentest::writeFile(path(QString::fromLatin1(name)), "pdf");
        m.addedToOutputFolder(QString::fromLatin1(name));
        EXPECT_TRUE(m.attachmentExists(QString::fromLatin1(name).toLower()));
    }
    gentest::writeFile(path("Ct_201505_6.pdf"), "pdf");
    // outputFolderChanged makes a file written outside the machinery visible to the next lookup.
    m.outputFolderChanged();
    EXPECT_TRUE(m.attachmentExists("CT_201505_6.PDF"));
}

// The folder is listed once and the listing follows what the run writes and
// removes, layout after layout; a file put there by anyone else is still seen.
TEST_F(Machinery, TheFolderListingFollowsWhatTheRunWritesAndRemoves)
{
    // Aging the folder makes the first lookup produce a listing that later layouts must keep
    // current.
    oldFile("ORGAO.XML");
    ageFolder(5);
    EXPECT_TRUE(m.attachmentExists("orgao.xml"));

    // A layout that ends with an error leaves no file, and none is found.
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.logError("Erro de teste", "Menu", 1);
    LayoutDataset organ = organs(1);
    m.closeLayout(organ.rowCount(), organ);
    EXPECT_FALSE(exists("ORGAO.XML"));
    // The failed layout removed the file, and the kept listing reflects that removal.
    EXPECT_FALSE(m.attachmentExists("orgao.xml"));

    // Files put there by someone else are seen, and go when the layout is written.
    oldFile("orgao.xml");
    oldFile("Orgao.Xml");
    // Aged again after the two foreign-case copies were written, so the lookup below finds them
    // from a fresh listing.
    ageFolder(3);
    EXPECT_TRUE(m.attachmentExists("ORGAO.XML"));
    // Writing the layout removes both other-case copies, and the listing then reports the newly
    // written name.
    ASSERT_TRUE(m.beginLayout());
    m.closeLayout(organ.rowCount(), organ);
    EXPECT_TRUE(exists("ORGAO.XML"));
    EXPECT_FALSE(exists("orgao.xml"));
    EXPECT_FALSE(exists("Orgao.Xml"));
    EXPECT_TRUE(m.attachmentExists("orgao.xml"));
}

TEST_F(Machinery, TheEarlierFilesStayUntilTheLayoutEnds)
{
    // The earlier run's file and hash list stay while the layout runs; the
    // hash list goes before the first file of the folder changes.
    oldFile("ORGAO.XML");
    oldFile(HashList::fileName());
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    // During the layout the earlier file still holds "old run".
    EXPECT_EQ(gentest::readFile(path("ORGAO.XML")), "old run");
    EXPECT_TRUE(exists(HashList::fileName()));
    m.logError("Erro de teste", "Menu", 1);
    LayoutDataset d = organs(1);
    m.closeLayout(d.rowCount(), d);
    EXPECT_FALSE(exists("ORGAO.XML"));   // a layout that ends without its file leaves none
    EXPECT_FALSE(exists(HashList::fileName()));

    // A producer that returns without closing its layout removes it too.
    oldFile("ORGAO.XML");
    // The layout file set earlier still applies, so beginLayout runs ORGAO.XML again.
    ASSERT_TRUE(m.beginLayout());
    EXPECT_TRUE(exists("ORGAO.XML"));
    m.finishProducer();
    EXPECT_FALSE(exists("ORGAO.XML"));

    // So does a run that ends inside the layout.
    oldFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.abandonLayout();
    EXPECT_FALSE(exists("ORGAO.XML"));
}

// Neither an unticked layout nor an empty one with no earlier file changes a file, so the hash
// list stays.
TEST_F(Machinery, AnUntouchedFolderKeepsItsHashList)
{
    oldFile(HashList::fileName());
    m.setLayoutFile("PROGRAMA.XML");
    EXPECT_FALSE(m.beginLayout());
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    LayoutDataset empty = organs(0);
    m.closeLayout(0, empty);   // no file before, none after
    EXPECT_TRUE(exists(HashList::fileName()));
}

// Each row carries one control character from 0x00 to 0x1F, twice in the name and once in the
// abbreviation. Tab, line feed and carriage return are allowed; the other 29 must be stripped.
TEST_F(Machinery, ControlCharactersAreLeftOutWithOneWarningPerValue)
{
    LayoutDataset d({{"ORG_Codigo", LayoutField::Kind::Text, 2}, {"ORG_Nome", LayoutField::Kind::Text, 120},
                     {"ORG_Sigla", LayoutField::Kind::Text, 20}});
    QList<int> forbidden;
    for (int c = 0; c < 0x20; ++c) {
        const QString name = QStringLiteral("A") + QChar(c) + QStringLiteral("B") + QChar(c) + QStringLiteral("C");
        d.append({QStringLiteral("01"), name, QStringLiteral("S") + QChar(c)});
        if (c != 0x09 && c != 0x0A && c != 0x0D)
            forbidden << c;
    }
    m.setLayoutFile("ORGAO.XML");
    ASSERT_TRUE(m.beginLayout());
    m.closeLayout(d.rowCount(), d);
    ASSERT_TRUE(exists("ORGAO.XML"));

    // Any XML parser reads the file.
    QFile file(path("ORGAO.XML"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reading to the end with a strict XML reader proves the written file is well formed.
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    const SourceRows back = gentest::packets().read(path("ORGAO.XML"));
    // 0x20 rows, one for each control character.
    ASSERT_EQ(back.count(), 0x20);
    for (int c = 0; c < 0x20; ++c) {
        const bool kept = !forbidden.contains(c);
        // Allowed characters round-trip in place, and forbidden ones leave "ABC" and "S".
        const QString expected = kept ? QStringLiteral("A") + QChar(c) + QStringLiteral("B") + QChar(c) + "C"
                                      : QStringLiteral("ABC");
        EXPECT_EQ(back.value(c, 1).asText(), expected) << c;
        EXPECT_EQ(back.value(c, 2).asText(), kept ? QStringLiteral("S") + QChar(c) : QStringLiteral("S")) << c;
    }

    // One warning per row and column; the file is still written.
    ASSERT_EQ(log.entries().size(), std::size_t(2 * forbidden.size()));
    EXPECT_EQ(log.errorCount(), 0);
    const LogEntry& first = log.entries().front();
    EXPECT_EQ(first.status, LogStatus::Warning);
    // Row numbers in warnings start at 1: the first row, with code 0, is row 1.
    EXPECT_EQ(first.row, 1);
    EXPECT_EQ(first.description.toStdString(),
              "O campo ORG_Nome do registro 1 do arquivo ORGAO.XML contém um caractere de controle (código 0) que o "
              "XML não permite; o caractere foi retirado do arquivo.");
    EXPECT_EQ(onlyRow().result.state, FileState::Warnings);
}

// The load-type folder that cannot be created is said with the real cause:
// a file where it should be, or a folder it goes in that takes no new folder
// (that folder named, never "Inexistente": it is there).
TEST_F(Machinery, AnOutputFolderThatCannotBeCreatedStopsTheLayout)
{
    // A regular file stands where a folder must be created, and a second folder gets read and
    // execute permission only, so nothing can be created inside it.
    gentest::writeFile(folder + "/ARQUIVO", "not a folder");
    QDir().mkpath(folder + "/SOMENTE_LEITURA");
    QFile::setPermissions(folder + "/SOMENTE_LEITURA", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Each case has a base folder, whether the read-only permissions must really be enforced for
    // it, and the start of the expected message.
    const struct {
        QString base;
        bool enforced;
        QString says;
    } cases[] = {
        {folder + "/ARQUIVO/", false, "Local onde o Arquivo será gerado Inexistente!\rNão foi possível criar a pasta "},
        {folder + "/SOMENTE_LEITURA/", true,
         "Não foi possível gravar na pasta " + QDir::toNativeSeparators(folder + "/SOMENTE_LEITURA")
             + ": permissão negada. A pasta "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        // The output folder is derived from the base folder, so this change moves it under the
        // failing location.
        ctx.baseFolder = c.base;
        m.setLayoutFile("ORGAO.XML");
        std::optional<testsupport::EnforcedPermissions> permissions;
        // The read-only case is skipped when the permissions cannot be made active.
        if (c.enforced) {
            permissions.emplace();
            if (!permissions->active())
                continue;   // the permissions cannot be applied here
        }
        // beginLayout reports the failure by throwing a std::exception whose message is UTF-8. The
        // message must start with the case's text, name the output folder in native separators,
        // and say "Não foi possível" exactly once.
        try {
            m.beginLayout();
            FAIL() << "no error";
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(c.says)) << text.toStdString();
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(ctx.outputFolder()))) << text.toStdString();
            EXPECT_EQ(text.count("Não foi possível"), 1) << text.toStdString();
        }
    }
    // Restores owner write permission on the read-only folder so its removal is not blocked.
    QFile::setPermissions(folder + "/SOMENTE_LEITURA", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A layout stopped by the folder failure opens no view row.
    EXPECT_TRUE(view.rows.empty());
}
