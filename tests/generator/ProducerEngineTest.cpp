/*
 * Runs layout descriptions end to end against a test database through LayoutMachinery, which
 * writes each layout's XML into the run's output folder, records entries in a GenerationLog and
 * reports SQL, counts and progress to a recording view. The Engine fixture wires one machinery to
 * a May 2015 monthly context, the log, the view and a hash list, with ORGAO and TESTE selected.
 * Tests read back the written file, the log entries and the view rows to pin the order of steps,
 * checks, lookups and hooks, when an entry keeps a file out, and how values are formatted.
 */
#include "tests/generator/GenerationTestSupport.h"
#include "core/HashList.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>

using namespace gen;

namespace {

// Run-state keys of the engine tests.
const StateKey<Decimal> EngineTotal;
// Counts rows in the run-state test; the after-loop check expects 4.
const StateKey<int> EngineLines;
// Set by the beforeBegin hook and read by the statement builder to decide whether to add an ORDER
// BY.
const StateKey<bool> EngineGrouped;

// Members are built in declaration order, so db, folder, ctx, log, view and hashes all exist
// before m, which takes them; m is destroyed first.
class Engine : public ::testing::Test {
protected:
    Engine()
        : db(QStringLiteral("engine"))
        , folder(testsupport::tempDir(QStringLiteral("engine")))
        , ctx(gentest::monthlyContext(folder))
        , m(ctx, log, view, db.connection(), gentest::packets())
    {
        // Only layouts named ORGAO and TESTE are selected; the before-query test switches to
        // another selection to show an unselected layout logs nothing.
        m.setSelection(LayoutSelection({{"ORGAO", true}, {"TESTE", true}}));
        // The hash list is passed by address, so it must outlive m; declaring hashes before m
        // ensures that.
        m.setHashList(&hashes);
    }

    // An organ with a budget line created in May outside the approved budget.
    void newOrgan(int entity, int allocation, const QString& code, const QString& name, const QString& courtType = "01",
                  int power = 1)
    {
        // Three rows make a new organ: its register row, a budget line with zero DOTAC under it
        // and a DESALD entry dated 12.05.2015, inside this May run.
        db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (?, '1', ?, ?, ?)",
                {entity, code, name, courtType});
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (?, ?, ?, ?, 0)",
                {allocation, entity, code, power});
        db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (?, '12.05.2015')", {allocation});
    }

    // Reads the file back with the same packet reader that writes layouts; file names are appended
    // directly to outputFolder().
    SourceRows written(const QString& file) { return gentest::packets().read(ctx.outputFolder() + file); }
    bool exists(const QString& file) const { return QFileInfo::exists(ctx.outputFolder() + file); }
    // Log descriptions in logging order, used for comparisons and for failure messages.
    QStringList descriptions() const
    {
        QStringList out;
        for (const LogEntry& e : log.entries())
            out << e.description;
        return out;
    }

    gentest::TestDb db;
    QString folder;
    RunContext ctx;
    GenerationLog log;
    gentest::RecordingView view;
    HashList hashes;
    LayoutMachinery m;
};

const LayoutDescription& organLayout()
{
    // Looks up the registered ORGAO description, which the organ tests run unchanged.
    const LayoutDescription* spec = ProducerRegistry::instance().description("ORGAO");
    EXPECT_NE(spec, nullptr);
    return *spec;
}

} // namespace

TEST_F(Engine, OrganLayoutListsTheOrgansCreatedInTheMonth)
{
    db.exec("INSERT INTO CADCLI (MEXER, ZEVAZ_NIVELDETALHA) VALUES ('2015', 'E')");
    // In the approved budget: not new.
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '02', 'GABINETE', '01')");
    db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, DOTAC) VALUES (1, 1, '02', 1000)");
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (1, 1, '02', 1, 0)");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (1, '12.05.2015')");
    // Of the organs made here only 09 reaches the file: 08 by its name, 07 by its court type, 06
    // by power 99, entity 2's 01 by entity, and 05 below because its entry is dated April.
    newOrgan(1, 10, "09", "SECRETARIA DE OBRAS");
    newOrgan(1, 11, "08", "Extraordinaria");               // name begins with "EXTRA" in any case
    newOrgan(1, 12, "07", "CONSORCIO", "24");               // court type 24 of an entity of type 1
    newOrgan(1, 13, "06", "PODER 99", "01", 99);
    newOrgan(2, 20, "01", "CAMARA");                        // another entity
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (14, 1, '05', 1, 0)");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '05', 'OUTRO MES')");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (14, '12.04.2015')");

    runLayout(organLayout(), m);
    // The log descriptions are streamed so that a missing file shows which entries kept it out.
    ASSERT_TRUE(exists("ORGAO.XML")) << descriptions().join("\n").toStdString();
    const SourceRows rows = written("ORGAO.XML");
    ASSERT_EQ(rows.count(), 1);
    // Column 0 holds the organ code and column 1 its name.
    EXPECT_EQ(rows.value(0, 0).asText(), "09");
    EXPECT_EQ(rows.value(0, 1).asText(), "SECRETARIA DE OBRAS");
    // No entry was logged, which is why the file was written.
    EXPECT_TRUE(log.isEmpty());
    // The view receives the executed SQL headed by a banner line naming the layout file.
    EXPECT_TRUE(view.sql.join("\n").contains("--############ ORGAO.XML ############"));

    // For an entity of another type, court types 24 and 27 are listed.
    ctx.entityType = "2";
    // Same data with entity type 2: organ 07, of court type 24, is now accepted beside 09, giving
    // two rows.
    runLayout(organLayout(), m);
    EXPECT_EQ(written("ORGAO.XML").count(), 2);
}

TEST_F(Engine, OrganChecksRunInTheirOrderAndEveryRowIsWritten)
{
    db.exec("INSERT INTO CADCLI (MEXER) VALUES ('2015')");
    newOrgan(1, 10, "08", "");                   // an empty name (a null one fails the name condition)
    newOrgan(1, 11, "123", "CODIGO LONGO");      // cut to "12" in the file
    newOrgan(1, 12, "09", "SECRETARIA");
    // The same organ in a budget line of another entity.
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (20, 2, '09', 1, 0)");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (20, '20.05.2015')");
    ctx.entity = "0";                          // every entity
    runLayout(organLayout(), m);

    // Error entries keep ORGAO.XML from being written.
    EXPECT_FALSE(exists("ORGAO.XML"));
    // One entry per offending row, in the order the rows and checks raised them.
    EXPECT_EQ(gentest::lines(descriptions()),
              gentest::lines({"Nome do Orgão não pode ser vazio (Orgão:08)",
                              "Código do Orgão não pode ser maior que 2 Digitos (Orgão:123)",
                              "Código do Orgão em Duplicidade (Entidade : 2 - Orgão: 09)"}));
    const auto* row = view.row("ORGAO.XML");
    ASSERT_NE(row, nullptr);
    // records counts every row processed, those with errors included: 08, 123, 09 of entity 1 and
    // 09 of entity 2 make 4, and the status reports the 3 in error.
    EXPECT_EQ(row->result.records, 4);   // rows with errors are still counted
    EXPECT_EQ(row->result.status.toStdString(), "3 REGISTROS COM ERROS!");
}

// A layout that uses what the organ layout does not: typed values through the
// formatter, derived values, an attachment, a skipped row, a reference and a
// check on the layout columns.
namespace {

// Two rows of entity 1 are written; Pular is skipped by the routine and entity 2's row is left out
// by the entity filter.
QString testQuery(const RunContext&)
{
    return QStringLiteral(
        "SELECT 1 AS EMPRESA, CAST('Um' AS VARCHAR(20)) AS NOME, CAST(1234.5 AS NUMERIC(15,2)) AS VALOR, DATE '2015-05-03' AS DATA, "
        "7 AS NUMERO FROM RDB$DATABASE "
        "UNION ALL SELECT 1, 'Dois', CAST(-0.5 AS NUMERIC(15,2)), NULL, 8 FROM RDB$DATABASE "
        "UNION ALL SELECT 1, 'Pular', 0, NULL, 9 FROM RDB$DATABASE "
        "UNION ALL SELECT 2, 'Outra entidade', 0, NULL, 10 FROM RDB$DATABASE");
}

// ROTULO derives the upper-cased name for the name column, attachments are named TST_ plus the
// period and a record number, and the reference requires each TST_Codigo to appear as PAI_Codigo
// in PAI.XML; the error check reads the formatted output of TST_Valor through r.out.
const LayoutDescription EngineTestLayout{
    .name = "TESTE",
    .sources = {{.loads = {LoadType::Monthly}, .sql = testQuery}},
    .attachment = AttachmentName{"TST_", byRecNo()},
    .steps = {Derive{"ROTULO", [](Row& r) { return Value(r.text("NOME").toUpper()); }},
              Step::routine([](Row& r) { return r.text("NOME") == "Pular" ? RowAction::Skip : RowAction::Keep; })},
    .columns = {
        {"TST_Nome", text(3), asText(10), derived("ROTULO")},
        {"TST_Valor", text(17), asAmount(), col("VALOR")},
        {"TST_Data", text(10), asDate(), col("DATA")},
        {"TST_Numero", integer(), asInteger(), col("NUMERO")},
        {"TST_Codigo", text(5), raw(), zero("NUMERO", 5)},
        {"TST_NomeArqPDF", text(20), attachment()},
    },
    .checks = {
        {LogStatus::Warning, attachmentMissing(), "Indicativo: Crie ou altere Arquivo {VarArqPDF} confome solicitado pelo Aplic",
         ""},
        {LogStatus::Error, [](const Row& r) { return r.out("TST_Valor").startsWith('-'); },
         "Valor negativo ({@TST_Valor}) no registro {NUMERO}", "Menu > {ROTULO}", At::NoRow},
    },
    .references = {{"PAI", {"PAI_Codigo"}, outputs({"TST_Codigo"})}},
};

} // namespace

TEST_F(Engine, DescribedLayoutRunsTheWholeAnatomy)
{
    // While use lives, the registry runs this description for the name TESTE.
    ProducerRegistry::Override use(EngineTestLayout);
    // PAI.XML holds only 00007, so record 7 finds its parent and record 8's 00008 does not, which
    // gives the referential-integrity warning.
    LayoutDataset parent({{"PAI_Codigo", LayoutField::Kind::Text, 5}});
    parent.append({"00007"});
    gentest::packets().writeLayout(parent, ctx.outputFolder() + "PAI.XML");
    // Only the first record's attachment exists, so the second gets the missing-attachment warning
    // naming TST_201505_00002.PDF.
    gentest::writeFile(ctx.outputFolder() + "TST_201505_00001.PDF", "%PDF");

    ProducerRegistry::instance().run("TESTE", m);
    m.finishProducer();

    const auto* row = view.row("TESTE.XML");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->result.records, 2);   // the skipped row and the other entity's are not in the file
    // The error entry sets the file state to Errors.
    EXPECT_EQ(row->result.state, FileState::Errors);
    // {@TST_Valor} is filled from the formatted output (-0.50) while {NUMERO} comes from the
    // source row (8).
    const QStringList expected{
        "Indicativo: Crie ou altere Arquivo TST_201505_00002.PDF confome solicitado pelo Aplic",
        "Valor negativo (-0.50) no registro 8",
        "Advertência de Integridade Referencial - Lançamento feito no XML \"TESTE.XML\" não encontrado no XML Pai "
        "\"PAI\". Campos: \"PAI_Codigo\" - Resultado Procurado: \"00008\"",
    };
    EXPECT_EQ(gentest::lines(descriptions()), gentest::lines(expected));
    // howToFix fills {ROTULO} from the derived value of the Dois row, giving DOIS; its At::NoRow
    // option gives the entry row 0.
    EXPECT_EQ(log.entries()[1].howToFix, "Menu > DOIS");
    EXPECT_EQ(log.entries()[1].row, 0);
    // Rows are numbered from 1, so the missing-attachment warning of the second record carries row
    // 2.
    EXPECT_EQ(log.entries()[0].row, 2);

    // Without the error the file holds the formatted values as the columns keep them.
    ctx.options.filesWithErrors = true;
    // The first run's entries are cleared before running again.
    log.clear();
    ProducerRegistry::instance().run("TESTE", m);
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 2);
    // UM comes from the derived ROTULO, not from NOME as read.
    EXPECT_EQ(rows.value(0, 0).asText(), "UM");
    // asAmount writes two decimals with a dot: 1234.5 becomes 1234.50.
    EXPECT_EQ(rows.value(0, 1).asText(), "1234.50");
    // Dates are written day/month/year.
    EXPECT_EQ(rows.value(0, 2).asText(), "03/05/2015");
    EXPECT_EQ(rows.value(0, 3).asInt(), 7);
    // zero("NUMERO", 5) pads 7 to five digits.
    EXPECT_EQ(rows.value(0, 4).asText(), "00007");
    EXPECT_EQ(rows.value(0, 5).asText(), "TST_201505_00001.PDF");
    EXPECT_EQ(rows.value(1, 0).asText(), "DOI");   // cut to the column's size
    EXPECT_EQ(rows.value(1, 1).asText(), "-0.50");
    // A null date is written as 00/00/0000.
    EXPECT_EQ(rows.value(1, 2).asText(), "00/00/0000");
}

TEST_F(Engine, LayoutWithoutSourceForTheLoadOnlyStepsTheProgress)
{
    ProducerRegistry::Override use(EngineTestLayout);
    // The layout's only source serves Monthly, so under Planning no source fits and the layout is
    // not run.
    ctx.load = LoadType::Planning;
    // This old file stays, whereas a layout that is begun removes it, as the stop-by-design test
    // shows.
    gentest::writeFile(ctx.outputFolder() + "TESTE.XML", "old");
    // With three parts each layout call steps the progress by one, even when it produces nothing.
    m.setTotalParts(3);
    ProducerRegistry::instance().run("TESTE", m);
    // No view row is added for a layout that was not run.
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(exists("TESTE.XML"));
    EXPECT_EQ(view.totalDone, 1);
    // An unregistered name is a placeholder.
    ProducerRegistry::instance().run("NOTA_EXPLICATIVA", m);
    // The placeholder still sets the layout file from the name plus .XML and steps the progress.
    EXPECT_EQ(m.layoutFile(), "NOTA_EXPLICATIVA.XML");
    EXPECT_EQ(view.totalDone, 2);
    EXPECT_TRUE(view.rows.empty());
}

TEST_F(Engine, EmptySourceCheckLogsOnceAndAppendsNothing)
{
    // The query returns no row, so the whenEmpty check is what logs.
    static const LayoutDescription EmptyLayout{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
                         return QStringLiteral("SELECT 1 AS EMPRESA FROM RDB$DATABASE WHERE 1 = 0");
                     }}},
        .whenEmpty = Check{LogStatus::Error, {}, "Projeto Atividade esta sem lançamento e é necessário.",
                           "PPA > Programas > Programas - Metas - Ações"},
        .columns = {{"X", text(1), constant("x")}},
    };
    ProducerRegistry::Override use(EmptyLayout);
    // Empty files are allowed here, so the missing file is due to the error entry, not to the lack
    // of rows.
    ctx.options.emptyFiles = true;
    ProducerRegistry::instance().run("TESTE", m);
    ASSERT_EQ(log.entries().size(), 1u);
    // The empty-source entry belongs to no row, hence row 0.
    EXPECT_EQ(log.entries()[0].row, 0);
    EXPECT_FALSE(exists("TESTE.XML"));
}

// Every registered layout's source queries prepare against the fixture schema
// for each load type they serve.
TEST(RegisteredLayouts, SourceQueriesPrepareOnTheFixtureSchema)
{
    gentest::TestDb db(QStringLiteral("registered-sql"));
    const auto specs = ProducerRegistry::instance().descriptions();
    ASSERT_FALSE(specs.isEmpty());
    for (const LayoutDescription* spec : specs) {
        for (int i = 0; i < LoadTypeCount; ++i) {
            // A fresh context for each load type so that no setting carries over from the previous
            // one.
            RunContext ctx = gentest::monthlyContext(testsupport::tempDir("registered-sql"));
            ctx.load = *loadTypeFromIndex(i);
            ctx.loadTypeLabel = loadTypeText(ctx.load);
            // Period codes for May 2015 as the driver would set them; the immediate load has no
            // day code, hence value_or.
            const PeriodCodes period = periodCodes(ctx.load, monthItem(5), 2015, QStringLiteral("15.05.2015"));
            ctx.monthCode = period.monthCode;
            ctx.dayCode = period.dayCode.value_or(QString());
            ctx.referenceDateText = QStringLiteral("15.05.2015");
            // sourceFor picks the source serving this context's load, or null when none does.
            const Source* source = spec->sourceFor(ctx);
            if (!source || (!source->sql && !source->statement))
                continue;   // rows from a side file or a routine
            // Each query is prepared for entity types 1 and 2, since the SQL text can depend on
            // the entity type.
            for (const QString& entityType : {QStringLiteral("1"), QStringLiteral("2")}) {
                ctx.entityType = entityType;
                db::Query query(db.connection());
                // A statement source also takes the run state; it is given an empty RunState here.
                const QString sql = source->sql ? source->sql(ctx) : source->statement(ctx, RunState());
                // Only preparation is checked: the SQL must be valid against the fixture schema,
                // and it is not executed.
                EXPECT_NO_THROW(query.prepare(sql)) << spec->name.toStdString() << " load " << i;
            }
        }
    }
}

// ---------------------------------------------------------------- the engine's steps

namespace {

// Rows of a synthetic layout: entity, code, name and amount.
QString stepRows(const RunContext&)
{
    // Code 01 comes twice for the repeated-key tests, row 2 has an empty name, and VALOR sums to
    // 10.25 + 5 + 1 + 2 = 18.25.
    return QStringLiteral(
        "SELECT 1 AS EMPRESA, '01' AS CODIGO, CAST('UM' AS VARCHAR(20)) AS NOME, CAST(10.25 AS NUMERIC(15,2)) AS VALOR FROM RDB$DATABASE "
        "UNION ALL SELECT 1, '02', '', CAST(5 AS NUMERIC(15,2)) FROM RDB$DATABASE "
        "UNION ALL SELECT 1, '01', 'UM DE NOVO', CAST(1 AS NUMERIC(15,2)) FROM RDB$DATABASE "
        "UNION ALL SELECT 1, '03', 'TRES', CAST(2 AS NUMERIC(15,2)) FROM RDB$DATABASE");
}

// The code column is two characters wide and the amount is formatted with two decimals.
std::vector<Column> stepColumns()
{
    return {
        {"TST_Codigo", text(2), col("CODIGO")},
        {"TST_Nome", text(20), col("NOME")},
        {"TST_Valor", text(17), asAmount(), col("VALOR")},
    };
}

} // namespace

TEST_F(Engine, ChecksAndRoutinesRunInTheirOrderBeforeTheColumns)
{
    // The amount column cannot be read for the second row: its entries are
    // logged before the formatter ends the run.
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
            // VALOR is text: 1,5 can be read as an amount, doze cannot, so the second row fails in
            // the formatter.
            return QStringLiteral("SELECT 1 AS EMPRESA, '01' AS CODIGO, '' AS NOME, '1,5' AS VALOR FROM RDB$DATABASE "
                                  "UNION ALL SELECT 1, '02', '', 'doze' FROM RDB$DATABASE");
        }}},
        .steps = {
            Check{LogStatus::Error, isEmpty("NOME"), "Nome vazio ({CODIGO})", ""},
            Step::routine([](Row& r) {
                // A routine logs through its row; its entry falls between those of the checks
                // around it.
                r.warning("Rotina depois do nome (" + r.text("CODIGO") + ")", "");
                return RowAction::Keep;
            }),
            Check{LogStatus::Warning, always(), "Código no arquivo {@TST_Codigo}", ""},
        },
        .columns = stepColumns(),
        .checks = {{LogStatus::Error, always(), "Última verificação ({CODIGO})", ""}},
    };
    // The FormatError leaves runLayout, yet every check of the failing row, the layout's own
    // checks included, has logged by then, and a step could already read the {@TST_Codigo} output.
    EXPECT_THROW(runLayout(spec, m), FormatError);
    EXPECT_EQ(gentest::lines(descriptions()),
              gentest::lines({"Nome vazio (01)", "Rotina depois do nome (01)", "Código no arquivo 01",
                              "Última verificação (01)", "Nome vazio (02)", "Rotina depois do nome (02)",
                              "Código no arquivo 02", "Última verificação (02)"}));
}

TEST_F(Engine, RepeatedKeyIsDroppedSilentlyWhileDuplicateChecksLog)
{
    LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .columns = stepColumns(),
        .dropRepeatedKey = KeyDrop{{"TST_Codigo"}, " Conta Ignorada duplicada - Conta: {@TST_Codigo}"},
    };
    runLayout(spec, m);
    ASSERT_TRUE(exists("TESTE.XML"));
    const SourceRows rows = written("TESTE.XML");
    // The first 01 wins.
    ASSERT_EQ(rows.count(), 3);                           // the first '01' wins
    EXPECT_EQ(rows.value(0, 1).asText(), "UM");
    // Dropping a repeated key logs nothing; the view caption instead gets the count of dropped
    // rows followed by the message, here 1 and Conta: 01.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(view.droppedCaption, "1 Conta Ignorada duplicada - Conta: 01");
    // records counts only the three kept rows.
    EXPECT_EQ(view.row("TESTE.XML")->result.records, 3);

    // The same key as a duplicate check logs the row and keeps the file out.
    spec.dropRepeatedKey.reset();
    spec.checks = {{LogStatus::Error, duplicateOf({"TST_Codigo"}), "Código em duplicidade ({CODIGO})", ""}};
    runLayout(spec, m);
    // Only the second 01 is reported; its first occurrence is not a duplicate.
    EXPECT_EQ(descriptions(), QStringList{"Código em duplicidade (01)"});
    EXPECT_FALSE(exists("TESTE.XML"));
}

// A statement's "?" markers take the values its source gives for the run.
TEST_F(Engine, StatementParametersCarryTheRunsValues)
{
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
                         // The ? marker takes the value params gives for the run: the month code
                         // 05 of this May run.
                         return QStringLiteral("SELECT 1 AS EMPRESA, CAST(? AS VARCHAR(2)) AS CODIGO, 'UM' AS NOME, "
                                               "CAST(1 AS NUMERIC(15,2)) AS VALOR FROM RDB$DATABASE");
                     },
                     .params = [](const RunContext& c) { return QList<Value>{Value(c.monthCode)}; }}},
        .columns = stepColumns(),
    };
    runLayout(spec, m);
    ASSERT_TRUE(exists("TESTE.XML"));
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, 0).asText(), "05");
}

TEST_F(Engine, RepeatedKeyMayBeMergedIntoTheRecordWrittenUnderIt)
{
    // The second '01' is added to the first record instead of being dropped.
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .columns = stepColumns(),
        .dropRepeatedKey = KeyDrop{{"TST_Codigo"}, " Conta Ignorada duplicada - Conta: {@TST_Codigo}",
                                   [](LayoutDataset& d, int record, const Row& r) {
                                       // The repeated row's NOME is appended to column 1 of the
                                       // record already written; returning true means the row was
                                       // merged, so it is not reported as dropped.
                                       d.setText(record, 1, d.text(record, 1) + " + " + r.text("NOME"));
                                       return true;
                                   }},
    };
    runLayout(spec, m);
    const SourceRows rows = written("TESTE.XML");
    // Still three records: the second 01 adds to record 0 instead of making its own.
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.value(0, 1).asText(), "UM + UM DE NOVO");
    EXPECT_EQ(view.droppedCaption, "");
}

TEST_F(Engine, BeforeQueryEntriesBelongToTheLayoutAndWaitForItsTick)
{
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .columns = stepColumns(),
        .hooks = {.beforeQuery = [](LayoutMachinery& machinery, RunState&) {
            // Logged before the query with row 0; as an error of TESTE it keeps TESTE.XML out.
            machinery.logError("Antes da consulta", "", 0);
        }},
    };
    runLayout(spec, m);
    EXPECT_EQ(descriptions(), QStringList{"Antes da consulta"});
    EXPECT_FALSE(exists("TESTE.XML"));   // the entry keeps the file out

    log.clear();
    // With TESTE outside the selection, the hook's entry never reaches the log.
    m.setSelection(LayoutSelection::allOf({"OUTRO"}));
    runLayout(spec, m);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Engine, RunStateLivesForOneRunAndFeedsTheAfterLoopChecks)
{
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .steps = {Step::routine([](Row& r) {
            // Values under a StateKey start from their default at each run, so the sum restarts
            // rather than doubling on the second pass.
            r.state()[EngineTotal] += r.decimal("VALOR");
            r.state()[EngineLines] += 1;
            return RowAction::Keep;
        })},
        .columns = stepColumns(),
        .afterLoop = {
            {LogStatus::Error, [](const RunState& s, const RunContext&) { return s[EngineTotal] != Decimal::fromInt(100); },
             "Total diferente de 100", "Corrija os valores"},
            {LogStatus::Warning, [](const RunState& s, const RunContext&) { return s[EngineLines] != 4; },
             "Linhas a mais", "", At::CurrentRow},
        },
    };
    for (int run = 0; run < 2; ++run) {   // a new run starts from nothing: the same sums
        log.clear();
        runLayout(spec, m);
        // The sum 18.25 is not 100, so the error fires; there are 4 rows, so the line-count
        // warning does not.
        ASSERT_EQ(log.entries().size(), 1u) << run;
        EXPECT_EQ(log.entries()[0].description, "Total diferente de 100");
        // The after-loop error carries row 0 and, being an error, keeps the file out.
        EXPECT_EQ(log.entries()[0].row, 0);
        EXPECT_FALSE(exists("TESTE.XML"));
    }
}

// The after-rows hook sees the run state the rows left, before the file is
// written, also when there was no row.
TEST_F(Engine, AfterRowsHookSeesTheRunStateBeforeTheFileIsWritten)
{
    // Shared with the hook through a shared_ptr so the values outlive each description the builder
    // returns.
    struct Seen {
        Decimal total;
        // Starts true so a false value proves the hook looked before the file existed.
        bool fileThere = true;
        int calls = 0;
    };
    auto seen = std::make_shared<Seen>();
    // Builds the same layout around a given row query, to see the hook with rows and without any.
    const auto describe = [&](std::function<QString(const RunContext&)> rows) {
        return LayoutDescription{
            .name = "TESTE",
            .sources = {{.sql = std::move(rows)}},
            .steps = {Step::routine([](Row& r) {
                r.state()[EngineTotal] += r.decimal("VALOR");
                return RowAction::Keep;
            })},
            .columns = stepColumns(),
            .hooks = {.afterRows = [this, seen](LayoutMachinery&, const RunState& s) {
                seen->total = s[EngineTotal];
                seen->fileThere = exists("TESTE.XML");
                ++seen->calls;
            }},
        };
    };
    runLayout(describe(stepRows), m);
    EXPECT_EQ(seen->calls, 1);
    // Decimal(1825, 2) is 18.25, the sum of the four VALOR rows.
    EXPECT_EQ(seen->total, Decimal(1825, 2));
    // The file did not exist yet when the hook ran; it does once runLayout returns.
    EXPECT_FALSE(seen->fileThere);
    EXPECT_TRUE(exists("TESTE.XML"));

    // WHERE 1 = 0 yields no row: the hook still runs once, and the total is a default Decimal
    // because the state is new.
    runLayout(describe([](const RunContext&) {
                  return QStringLiteral("SELECT 1 AS EMPRESA, '01' AS CODIGO, CAST('UM' AS VARCHAR(20)) AS NOME, "
                                        "CAST(1 AS NUMERIC(15,2)) AS VALOR FROM RDB$DATABASE WHERE 1 = 0");
              }),
              m);
    EXPECT_EQ(seen->calls, 2);
    EXPECT_EQ(seen->total, Decimal());
}

TEST_F(Engine, SidePacketAndRoutineRowsRunThroughTheSameAnatomy)
{
    // The side packet is written in the test folder, not in the output folder.
    const QString side = folder + "/PPAExecucao.XML";
    LayoutDataset packet({{"Empresa", LayoutField::Kind::Integer, 0}, {"CODIGO", LayoutField::Kind::Text, 2},
                          {"NOME", LayoutField::Kind::Text, 20}});
    // Entity 2's row will be filtered out, and entity 1's 03 has an empty name for the warning.
    packet.append({"1", "01", "DO PACOTE"});
    packet.append({"2", "02", "OUTRA ENTIDADE"});
    packet.append({"1", "03", ""});
    // Logged when the side file does not exist.
    const Check missing{LogStatus::Error, {}, "Não foi encontrado o PPA Execução cadastrado neste Periodo.",
                        "Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado"};
    const LayoutDescription fromPacket{
        .name = "TESTE",
        .sources = {{.rows = sidePacket([side](const RunContext&) { return side; }, missing),
                     .memo = " Os Resultados estão em XML de Lançamento MANUAL "}},
        .columns = {{"TST_Codigo", text(2), col("CODIGO")}, {"TST_Nome", text(20), col("NOME")}},
        .checks = {{LogStatus::Warning, isEmpty("NOME"), "Nome vazio ({CODIGO})", ""}},
    };

    // Missing file: the error, then a stop by design (no warning of an early return).
    gentest::writeFile(ctx.outputFolder() + "TESTE.XML", "old");
    runLayout(fromPacket, m);
    m.finishProducer();
    // Only the missing-file error is logged; finishProducer adds no early-return warning.
    EXPECT_EQ(descriptions(), QStringList{"Não foi encontrado o PPA Execução cadastrado neste Periodo."});
    // The old TESTE.XML is removed even though the run stopped.
    EXPECT_FALSE(exists("TESTE.XML"));
    ASSERT_NE(view.row("TESTE.XML"), nullptr);
    EXPECT_TRUE(view.row("TESTE.XML")->finished);

    log.clear();
    gentest::packets().writeLayout(packet, side);
    runLayout(fromPacket, m);
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 2);                               // entity 1 only
    EXPECT_EQ(rows.value(0, 1).asText(), "DO PACOTE");
    EXPECT_EQ(descriptions(), QStringList{"Nome vazio (03)"});
    // Rows are counted after the entity filter: 03 is the second kept row, not the third packet
    // row.
    EXPECT_EQ(log.entries()[0].row, 2);
    // The source's memo text is sent to the view's SQL list.
    EXPECT_TRUE(view.sql.contains(" Os Resultados estão em XML de Lançamento MANUAL "));

    // A record set built by a routine.
    const LayoutDescription fromRoutine{
        .name = "TESTE",
        .sources = {{.entityFilter = false,
                     .rows = [](LayoutMachinery&, RunState&) -> std::optional<SourceRows> {
                         // The routine's rows have no EMPRESA column, and entityFilter is false
                         // for this source.
                         std::vector<std::vector<Value>> data{{Value("7"), Value("SETE")}, {Value("8"), Value("OITO")}};
                         return SourceRows({"CODIGO", "NOME"}, std::move(data));
                     }}},
        .columns = {{"TST_Codigo", text(2), col("CODIGO")}, {"TST_Nome", text(20), col("NOME")}},
    };
    runLayout(fromRoutine, m);
    EXPECT_EQ(written("TESTE.XML").count(), 2);
}

TEST_F(Engine, RowLookupFeedsTheChecksAndMaySkipTheRowSilently)
{
    // Organ 01 has a name, 02 a null one, and 03 has no register row at all.
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '01', 'GABINETE')");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '02', NULL)");
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .steps = {
            Step::lookup({.name = "ORG",
                          .sql = "SELECT NOME FROM TABORGAO WHERE ORGAO = ? AND EMPRESA = ?",
                          .params = [](const Row& r) { return QList<Value>{r.text("CODIGO"), r.value("EMPRESA")}; },
                          .skipWhenMissing = true}),
            Check{LogStatus::Warning, isEmpty("ORG.NOME"), "Orgão {CODIGO} sem nome", ""},
        },
        .columns = {{"TST_Codigo", text(2), col("CODIGO")}, {"TST_Orgao", text(20), col("ORG.NOME")}},
    };
    runLayout(spec, m);
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 3);                               // organ 03 is not registered: left out
    EXPECT_EQ(rows.value(0, 1).asText(), "GABINETE");
    // Both rows with code 01 find GABINETE.
    EXPECT_EQ(rows.value(2, 1).asText(), "GABINETE");
    // A null NOME counts as empty for isEmpty.
    EXPECT_EQ(descriptions(), QStringList{"Orgão 02 sem nome"});
    // The row skipped by the lookup is not counted.
    EXPECT_EQ(view.row("TESTE.XML")->result.records, 3);
}

// A lookup's answer is kept by its parameter values for the layout run; one
// that reads what the run writes is asked again for every row.
TEST_F(Engine, RowLookupKeepsItsAnswerByKeyUnlessItReadsWhatTheRunWrites)
{
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '01', 'GABINETE')");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '02', 'FAZENDA')");
    // The two organ lookups share a query and differ only in readsWhatTheRunWrites.
    const auto organ = [](const char* name, bool rereads) {
        return Step::lookup({.name = name,
                             .sql = "SELECT NOME FROM TABORGAO WHERE ORGAO = ? AND EMPRESA = ?",
                             .params = [](const Row& r) { return QList<Value>{r.text("CODIGO"), r.value("EMPRESA")}; },
                             .readsWhatTheRunWrites = rereads});
    };
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},   // organs 01, 02, 01, 03
        .steps = {
            organ("KEPT", false),
            organ("ASKED", true),
            Step::lookup({.name = "ONLY02",
                          .sql = "SELECT NOME FROM TABORGAO WHERE ORGAO = ? AND EMPRESA = ?",
                          .params = [](const Row& r) { return QList<Value>{r.text("CODIGO"), r.value("EMPRESA")}; },
                          .when = equals("CODIGO", "02")}),
            // The run renames organ 01 once its first row is read.
            Step::routine([](Row& r) {
                // recNo 1 is the first row; the update runs on the run's own connection, after
                // both organ lookups of that row.
                if (r.recNo() == 1)
                    r.machinery().connection().execute("UPDATE TABORGAO SET NOME = 'RENOMEADO' WHERE ORGAO = '01'");
                return RowAction::Keep;
            }),
        },
        .columns = {{"TST_Codigo", text(2), col("CODIGO")},
                    {"TST_Guardado", text(20), col("KEPT.NOME")},
                    {"TST_Lido", text(20), col("ASKED.NOME")},
                    {"TST_So02", text(20), col("ONLY02.NOME")}},
    };
    ProducerRegistry::Override layout(spec);
    ProducerRegistry::instance().run("TESTE", m);   // as the driver runs it: its reads in one transaction
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.value(0, 1).asText(), "GABINETE");
    EXPECT_EQ(rows.value(2, 1).asText(), "GABINETE");      // kept from the first row of 01
    EXPECT_EQ(rows.value(2, 2).asText(), "RENOMEADO");     // asked again: the committed change is seen
    EXPECT_EQ(rows.value(1, 1).asText(), "FAZENDA");
    EXPECT_EQ(rows.value(3, 1).asText(), "");              // 03: nothing found, kept as such
    // Only organ 02 asks ONLY02: the others find nothing.
    EXPECT_EQ(rows.value(1, 3).asText(), "FAZENDA");
    EXPECT_EQ(rows.value(0, 3).asText(), "");
    EXPECT_EQ(rows.value(2, 3).asText(), "");
    // After the run no transaction is left open.
    EXPECT_FALSE(db.connection().inTransaction());
}

TEST_F(Engine, BeforeBeginSetsTheStatementAndSaveOrderSortsTheFile)
{
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.statement = [](const RunContext&, const RunState& s) {
            // Without the flag the statement adds ORDER BY 2 DESC; the May run sets it, so the SQL
            // lacks the clause.
            return stepRows({}) + (s[EngineGrouped] ? QString() : QStringLiteral(" ORDER BY 2 DESC"));
        }}},
        .columns = stepColumns(),
        .saveOrder = {"TST_Nome"},
        .hooks = {.beforeBegin = [](LayoutMachinery& mm, RunState& s) {
            // beforeBegin runs before the statement is built, so the flag it sets reaches the
            // builder.
            s[EngineGrouped] = mm.run().monthCode == "05";
        }},
    };
    runLayout(spec, m);
    EXPECT_FALSE(view.sql.join("\n").contains("ORDER BY 2 DESC"));
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 4);
    QStringList names;
    for (int i = 0; i < rows.count(); ++i)
        names << rows.value(i, 1).asText();
    // saveOrder sorts the file by TST_Nome ascending whatever the query order; the empty name
    // comes first.
    EXPECT_EQ(names, (QStringList{"", "TRES", "UM", "UM DE NOVO"}));
}

TEST_F(Engine, StoppingByDesignLeavesNoEntryWhileAnEarlyReturnWarns)
{
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = stepRows}},
        .columns = stepColumns(),
        .stopAfterBegin = [](LayoutMachinery& mm, RunState&) {
            // Returning true stops the layout; 05 is not in 04,08,12, so this May run stops right
            // after begin.
            return !(mm.run().load == LoadType::Monthly && QStringLiteral("04,08,12").contains(mm.run().monthCode));
        },
    };
    gentest::writeFile(ctx.outputFolder() + "TESTE.XML", "old");
    runLayout(spec, m);
    m.finishProducer();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(exists("TESTE.XML"));                       // removed when the layout was begun
    ASSERT_NE(view.row("TESTE.XML"), nullptr);
    EXPECT_TRUE(view.row("TESTE.XML")->finished);
    EXPECT_TRUE(view.sql.isEmpty());                         // no statement was run

    // A producer that returns between beginLayout and closeLayout unexpectedly.
    m.setLayoutFile("TESTE.XML");
    ASSERT_TRUE(m.beginLayout());
    m.finishProducer();
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].status, LogStatus::Warning);
}

// What a text, integer, amount and date column receive from each source type.
TEST_F(Engine, FormatterReceivesEachSourceTypeAsTheSystemWritesIt)
{
    const SourceRows rows = SourceRows::fetch(
        db.connection(),
        "SELECT 12 AS INTEIRO, CAST(12.50 AS NUMERIC(15,2)) AS NUMERICO, CAST(-0.125 AS DOUBLE PRECISION) AS REAL_, "
        "DATE '2015-03-05' AS DATA, CAST('1234,5' AS VARCHAR(10)) AS TEXTO, CAST(NULL AS VARCHAR(5)) AS NULO "
        "FROM RDB$DATABASE");
    struct Case {
        const char* column;
        FormatKind kind;
        int width;
        const char* expected;
    };
    // Worked cases: NUMERIC 12.50 as text is 12,5, as amount 12.50 or with width 1 12.5; -0.125
    // rounds to -0.13; text 1234,5 cut to width 4 is 1234 but read as an amount gives 1234.50;
    // null gives empty, 0, 0.00 or 00/00/0000 by kind.
    const Case cases[] = {
        {"INTEIRO", FormatKind::Text, 10, "12"},      {"INTEIRO", FormatKind::Integer, 0, "12"},
        {"INTEIRO", FormatKind::Amount, 2, "12.00"},
        {"NUMERICO", FormatKind::Text, 10, "12,5"},   {"NUMERICO", FormatKind::Integer, 0, "12,5"},
        {"NUMERICO", FormatKind::Amount, 2, "12.50"}, {"NUMERICO", FormatKind::Amount, 1, "12.5"},
        {"REAL_", FormatKind::Text, 10, "-0,125"},    {"REAL_", FormatKind::Amount, 2, "-0.13"},
        {"DATA", FormatKind::Text, 10, "05/03/2015"}, {"DATA", FormatKind::Date, 10, "05/03/2015"},
        {"TEXTO", FormatKind::Text, 4, "1234"},       {"TEXTO", FormatKind::Amount, 2, "1234.50"},
        {"NULO", FormatKind::Text, 5, ""},            {"NULO", FormatKind::Integer, 0, "0"},
        {"NULO", FormatKind::Amount, 2, "0.00"},      {"NULO", FormatKind::Date, 10, "00/00/0000"},
    };
    for (const Case& c : cases) {
        const Value& value = rows.value(0, rows.requireIndex(c.column));
        // The failure message names the column, kind and width of the failing case.
        EXPECT_EQ(formatValue(c.kind, value, c.width, {u"TESTE", u"X"}), QString::fromUtf8(c.expected))
            << c.column << " kind " << int(c.kind) << " width " << c.width;
    }
}

TEST_F(Engine, AttachmentsFromTheRegisterAndTheNotesFolder)
{
    ctx.dataFolder = folder + "/dados/";
    QDir().mkpath(ctx.dataFolder + "NOTAS");
    // CONTAC_1 has a newer copy in NOTAS, CONTAC_2 exists only in the output folder, ACOMP_3 does
    // not start with CONTAC and CONTAC_4 exists nowhere.
    gentest::writeFile(ctx.dataFolder + "NOTAS/CONTAC_1.PDF", "%PDF nova");
    gentest::writeFile(ctx.outputFolder() + "CONTAC_1.PDF", "%PDF antiga");
    gentest::writeFile(ctx.outputFolder() + "CONTAC_2.PDF", "%PDF sem copia");
    gentest::writeFile(ctx.outputFolder() + "ACOMP_3.PDF", "%PDF");
    const LayoutDescription spec{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
            return QStringLiteral(
                "SELECT 1 AS EMPRESA, '1' AS CODIGO, CAST(' CONTAC_1.PDF ' AS VARCHAR(20)) AS ARQUIVO FROM RDB$DATABASE "
                "UNION ALL SELECT 1, '2', 'CONTAC_2.PDF' FROM RDB$DATABASE "
                "UNION ALL SELECT 1, '3', 'ACOMP_3.PDF' FROM RDB$DATABASE "
                "UNION ALL SELECT 1, '4', 'CONTAC_4.PDF' FROM RDB$DATABASE");
        }}},
        .attachment = AttachmentName{.column = "ARQUIVO"},
        .steps = {
            Check{LogStatus::Warning, attachmentMissing(), "Indicativo: Crie ou altere Arquivo {VarArqPDF}", ""},
            Check{LogStatus::Warning, !attachmentMissing() && !attachmentNameStartsWith("CONTAC"),
                  "Nome do Arquivo PDF fora do Layout ({CODIGO})", ""},
            copyFromNotes("NOTAS", !attachmentMissing() && attachmentNameStartsWith("CONTAC")),
            Check{LogStatus::Warning, equals("NOTAS", "False"), "Não foi encontrado no Caminho \"{NOTAS.Caminho}\" ({CODIGO})",
                  ""},
        },
        .columns = {{"TST_Codigo", text(2), col("CODIGO")}, {"TST_Arquivo", text(20), attachment()}},
    };
    runLayout(spec, m);
    // Record 1 copies without an entry; 2 is not in NOTAS, 3 has a name outside the layout and 4
    // has no attachment.
    EXPECT_EQ(gentest::lines(descriptions()),
              gentest::lines({"Não foi encontrado no Caminho \"" + ctx.dataFolder + "NOTAS/CONTAC_2.PDF\" (2)",
                              "Nome do Arquivo PDF fora do Layout (3)",
                              "Indicativo: Crie ou altere Arquivo CONTAC_4.PDF"}));
    EXPECT_EQ(gentest::readFile(ctx.outputFolder() + "CONTAC_1.PDF"), "%PDF nova");   // copied over
    EXPECT_EQ(gentest::readFile(ctx.outputFolder() + "CONTAC_2.PDF"), "%PDF sem copia");
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 4);
    EXPECT_EQ(rows.value(0, 1).asText(), "CONTAC_1.PDF");            // the register's name, blanks left out

    // A rerun leaves the copy that is still the same as it is.
    const std::filesystem::path copied(QFile::encodeName(ctx.outputFolder() + "CONTAC_1.PDF").toStdString());
    const auto earlier = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // The copy is back-dated an hour; a rerun with an unchanged source must leave it untouched, so
    // the time stays.
    std::filesystem::last_write_time(copied, earlier);
    runLayout(spec, m);
    EXPECT_EQ(std::filesystem::last_write_time(copied), earlier);
    EXPECT_EQ(gentest::readFile(ctx.outputFolder() + "CONTAC_1.PDF"), "%PDF nova");

    // Only when missing: a file already in the load-type folder stays.
    const LayoutDescription missingOnly{
        .name = "TESTE",
        .sources = spec.sources,
        .attachment = spec.attachment,
        .steps = {copyFromNotes("NOTAS", always(), true)},
        .columns = spec.columns,
    };
    // CONTAC_4 now exists in NOTAS and the output CONTAC_1 differs from its NOTAS copy; with the
    // only-when-missing flag only CONTAC_4 is copied.
    gentest::writeFile(ctx.dataFolder + "NOTAS/CONTAC_4.PDF", "%PDF quatro");
    gentest::writeFile(ctx.outputFolder() + "CONTAC_1.PDF", "%PDF antiga");
    runLayout(missingOnly, m);
    EXPECT_EQ(gentest::readFile(ctx.outputFolder() + "CONTAC_1.PDF"), "%PDF antiga");
    EXPECT_EQ(gentest::readFile(ctx.outputFolder() + "CONTAC_4.PDF"), "%PDF quatro");
}

TEST_F(Engine, WritingProducerCommitsOnlyWhenItsFileIsWritten)
{
    db.exec("INSERT INTO CADCLI (MEXER) VALUES ('2015')");
    // Updates CADCLI and writes one record inside a WritingRun, optionally logging an error that
    // keeps the file out.
    const auto produce = [this](const QString& text, bool withError) {
        m.setLayoutFile("TESTE.XML");
        ASSERT_TRUE(m.beginLayout());
        LayoutDataset dataset({{"TST_Texto", LayoutField::Kind::Text, 20}});
        WritingRun writes(m);
        m.connection().execute("UPDATE CADCLI SET CLNT1 = ?", {text});
        dataset.append({text});
        if (withError)
            m.logError("Erro do documento", "", 1);
        // close writes the dataset, and the update is committed only when the file is written.
        writes.close(dataset.rowCount(), dataset);
    };
    const auto stored = [this] {
        gentest::TestDb* other = &db;   // read back through a statement of its own
        db::Query q(other->connection());
        q.prepare("SELECT CLNT1 FROM CADCLI");
        q.execute();
        q.next();
        const QString text = q.value(0).asText();
        q.close();
        return text;
    };
    produce("GRAVADO", false);
    EXPECT_TRUE(exists("TESTE.XML"));
    EXPECT_EQ(stored(), "GRAVADO");
    EXPECT_EQ(view.row("TESTE.XML")->result.records, 1);

    produce("COM ERRO", true);
    EXPECT_FALSE(exists("TESTE.XML"));
    // The error kept the file out, so the UPDATE to COM ERRO did not stay.
    EXPECT_EQ(stored(), "GRAVADO");                         // rolled back with the file not written
    EXPECT_FALSE(db.connection().inTransaction());

    // A producer that raises before its file: nothing stays.
    EXPECT_THROW(
        {
            WritingRun writes(m);
            m.connection().execute("UPDATE CADCLI SET CLNT1 = 'PERDIDO'");
            throw std::runtime_error("falha");
        },
        std::runtime_error);
    // A WritingRun left by an exception does not keep its update.
    EXPECT_EQ(stored(), "GRAVADO");
}

// A text made only of characters XML does not allow is written empty: the
// checks of emptiness and size see it as the file will hold it, so that a
// required field keeps its file back as an empty one does.
TEST_F(Engine, EmptinessAndSizeChecksSeeTheTextAsTheFileHoldsIt)
{
    db.exec("INSERT INTO CADCLI (MEXER) VALUES ('2015')");
    // The name holds only ASCII_CHAR(1) and ASCII_CHAR(31), which XML does not allow, so it is
    // written empty and fails the name check.
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) "
            "VALUES (1, '1', '09', ASCII_CHAR(1) || ASCII_CHAR(31), '01')");
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (10, 1, '09', 1, 0)");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (10, '12.05.2015')");
    runLayout(organLayout(), m);
    EXPECT_TRUE(descriptions().contains("Nome do Orgão não pode ser vazio (Orgão:09)")) << descriptions().join("\n").toStdString();
    EXPECT_FALSE(exists("ORGAO.XML"));

    // Row 1 holds only left-out characters where it has any text; row 2 the
    // same values with one written character each.
    const LayoutDescription testLayout{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
            return QStringLiteral(
                "SELECT 1 AS EMPRESA, ASCII_CHAR(1) AS A, ' ' || ASCII_CHAR(2) AS B, 'ABC' || ASCII_CHAR(3) AS C, "
                "ASCII_CHAR(4) AS D FROM RDB$DATABASE UNION ALL "
                "SELECT 1, 'X' || ASCII_CHAR(1), ' X', 'ABCD', 'Y' FROM RDB$DATABASE");
        }}},
        .columns = {{"D", text(5), col("D")}},
        .checks = {{LogStatus::Error, isEmpty("A"), "A vazio ({A})", ""},
                   {LogStatus::Error, isBlank("B"), "B em branco", ""},
                   {LogStatus::Error, longerThan("C", 3), "C longo", ""},
                   {LogStatus::Error, [](const Row& r) { return r.out("D").isEmpty(); }, "D vazio", ""}},
    };
    log.clear();
    runLayout(testLayout, m);
    QStringList errors;
    for (const LogEntry& e : log.entries())
        if (e.status == LogStatus::Error)
            errors << QString::number(e.row) + ": " + e.description;
    // Row 1: A is only a left-out character, so empty; B is a blank plus one, so blank; D is
    // empty; C is ABC plus one, so length 3, not longer than 3. Row 2: C is ABCD, length 4, longer
    // than 3.
    EXPECT_EQ(errors, (QStringList{"1: A vazio ()", "1: B em branco", "1: D vazio", "2: C longo"}))
        << errors.join("\n").toStdString();
    // The error entries keep TESTE.XML from being written.
    EXPECT_FALSE(exists("TESTE.XML"));
}
