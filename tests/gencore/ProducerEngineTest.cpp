/*
 * Tests for the layout machinery as it runs single layouts. Each test gets its own test database,
 * a monthly run context in a temporary folder, and a LayoutMachinery wired to a generation log, a
 * recording view, the database connection and the packet files. A test seeds tables, runs a
 * registered or overridden description, then reads back the written XML, the log entries and the
 * view's rows. The last test prepares every registered layout's SQL for each load type and both
 * entity types.
 */
#include "gencore/GenerationTestSupport.h"
#include "generator/HashList.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Query.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace gen;

namespace {

class Engine : public ::testing::Test {
protected:
    // Members are built in declaration order, not in the order of this list, so m, declared last,
    // gets an already built ctx, log, view and database.
    Engine()
        : db(QStringLiteral("engine"))
        , folder(testsupport::tempDir(QStringLiteral("engine")))
        , ctx(gentest::monthlyContext(folder))
        , m(ctx, log, view, db.connection(), gentest::packets())
    {
        // The machinery only runs layouts that are ticked in its selection, so both layouts these
        // tests run are ticked here.
        m.setSelection(LayoutSelection({{"ORGAO", true}, {"TESTE", true}}));
        // The machinery keeps this pointer, so hashes must live as long as m. It does, since both
        // are fixture members.
        m.setHashList(&hashes);
    }

    // An organ with a budget line created in May outside the approved budget.
    void newOrgan(int entity, int ficha, const QString& code, const QString& name, const QString& courtType = "01",
                  int power = 1)
    {
        // TABORGAO always gets PODER '1'. The power argument reaches only the budget line in
        // DESDIS.
        db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (?, '1', ?, ?, ?)",
                {entity, code, name, courtType});
        // DOTAC 0 and no DESORC row: the line is outside the approved budget.
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (?, ?, ?, ?, 0)",
                {ficha, entity, code, power});
        // The launch date is 12 May 2015, inside the month the attachment names below show as
        // 201505.
        db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (?, '12.05.2015')", {ficha});
    }

    SourceRows written(const QString& file) { return gentest::packets().read(ctx.outputFolder() + file); }
    bool exists(const QString& file) const { return QFileInfo::exists(ctx.outputFolder() + file); }
    // Joined into the failure message of an assertion, so a failed run shows what the log holds.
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

// Looks up the registered ORGAO description instead of building one, so the test runs the
// production layout.
const LayoutDescription& orgao()
{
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
    // The DESORC row with DOTAC 1000 puts organ 02 in the approved budget, which keeps it out of
    // the file.
    db.exec("INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, DOTAC) VALUES (1, 1, '02', 1000)");
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (1, 1, '02', 1, 0)");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (1, '12.05.2015')");
    newOrgan(1, 10, "09", "SECRETARIA DE OBRAS");
    // The next four organs are each dropped for one reason, leaving only organ 09 of entity 1.
    newOrgan(1, 11, "08", "Extraordinaria");               // name begins with "EXTRA" in any case
    newOrgan(1, 12, "07", "CONSORCIO", "24");               // court type 24 of an entity of type 1
    newOrgan(1, 13, "06", "PODER 99", "01", 99);
    newOrgan(2, 20, "01", "CAMARA");                        // another entity
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (14, 1, '05', 1, 0)");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '05', 'OUTRO MES')");
    // This launch is in April, so organ 05 is not new in May.
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (14, '12.04.2015')");

    runLayout(orgao(), m);
    ASSERT_TRUE(exists("ORGAO.XML")) << descriptions().join("\n").toStdString();
    const SourceRows rows = written("ORGAO.XML");
    // Of the seven organs seeded, only 09 passes every filter.
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.value(0, 0).asText(), "09");
    EXPECT_EQ(rows.value(0, 1).asText(), "SECRETARIA DE OBRAS");
    EXPECT_TRUE(log.isEmpty());
    // The view records the executed SQL under a header line naming the file.
    EXPECT_TRUE(view.sql.join("\n").contains("--############ ORGAO.XML ############"));

    // For an entity of another type, court types 24 and 27 are listed.
    ctx.TIpoENT = "2";
    // With entity type 2, the consortium 07 (court type 24) joins 09. The name and power filters
    // still drop 08 and 06, giving 2 rows.
    runLayout(orgao(), m);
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
    // With every entity included, organ 09 appears for entities 1 and 2, and that triggers the
    // duplicate check.
    ctx.Entidade = "0";                          // every entity
    runLayout(orgao(), m);

    // Rows with errors keep the file from being written, since filesWithErrors is left off.
    EXPECT_FALSE(exists("ORGAO.XML"));
    EXPECT_EQ(gentest::lines(descriptions()),
              gentest::lines({"Nome do Orgão não pode ser vazio (Orgão:08)",
                              "Código do Orgão não pode ser maior que 2 Digitos (Orgão:123)",
                              "Código do Orgão em Duplicidade (Entidade : 2 - Orgão: 09)"}));
    const auto* row = view.row("ORGAO.XML");
    ASSERT_NE(row, nullptr);
    // Four rows are counted: 08, 123 and 09 twice.
    EXPECT_EQ(row->result.records, 4);   // rows with errors are still counted
    EXPECT_EQ(row->result.status.toStdString(), "3 REGISTROS COM ERROS!");
}

// A layout that uses what the organ layout does not: typed values through the
// formatter, derived values, an attachment, a skipped row, a reference and a
// check on the layout columns.
namespace {

// Builds four rows from RDB$DATABASE, the Firebird one-row table. Row 'Pular' is dropped by the
// deriveRow hook and the entity 2 row by the run's entity, so two rows reach the file.
QString testQuery(const RunContext&)
{
    return QStringLiteral(
        "SELECT 1 AS EMPRESA, CAST('Um' AS VARCHAR(20)) AS NOME, CAST(1234.5 AS NUMERIC(15,2)) AS VALOR, DATE '2015-05-03' AS DATA, "
        "7 AS NUMERO FROM RDB$DATABASE "
        "UNION ALL SELECT 1, 'Dois', CAST(-0.5 AS NUMERIC(15,2)), NULL, 8 FROM RDB$DATABASE "
        "UNION ALL SELECT 1, 'Pular', 0, NULL, 9 FROM RDB$DATABASE "
        "UNION ALL SELECT 2, 'Outra entidade', 0, NULL, 10 FROM RDB$DATABASE");
}

// Worked values: 'Dois' becomes ROTULO 'DOIS' and is cut to 'DOI' by text(3). NUMERO 7 becomes
// '00007' by zero(…, 5). Record 2 looks for TST_201505_00002.PDF, which is not written, and its
// code 00008 has no match in PAI.
const LayoutDescription TESTE{
    .name = "TESTE",
    .sources = {{.loads = {LoadType::Monthly}, .sql = testQuery}},
    .attachment = AttachmentName{"TST_", byRecNo()},
    .derive = {{"ROTULO", [](Row& r) { return Value(r.text("NOME").toUpper()); }}},
    .columns = {
        {"TST_Nome", text(3), S(10), derived("ROTULO")},
        {"TST_Valor", text(17), V(2), col("VALOR")},
        {"TST_Data", text(10), D(), col("DATA")},
        {"TST_Numero", integer(), I(), col("NUMERO")},
        {"TST_Codigo", text(5), raw(), zero("NUMERO", 5)},
        {"TST_NomeArqPDF", text(20), S(20), attachment()},
    },
    .checks = {
        {ADVERTENCIA, attachmentMissing(), "Indicativo: Crie ou altere Arquivo {VarArqPDF} confome solicitado pelo Aplic",
         ""},
        {ERRO, [](const Row& r) { return r.out("TST_Valor").startsWith('-'); },
         "Valor negativo ({@TST_Valor}) no registro {NUMERO}", "Menu > {ROTULO}", At::NoRow},
    },
    .references = {{"PAI", {"PAI_Codigo"}, outputs({"TST_Codigo"})}},
    .hooks = {.deriveRow = [](Row& r) { return r.text("NOME") == "Pular" ? RowAction::Skip : RowAction::Keep; }},
};

} // namespace

TEST_F(Engine, DescribedLayoutRunsTheWholeAnatomy)
{
    // The override replaces the registered TESTE only while use is in scope.
    ProducerRegistry::Override use(TESTE);
    LayoutDataset parent({{"PAI_Codigo", LayoutField::Kind::Text, 5}});
    parent.append({"00007"});
    // The parent file holds only code 00007, so record 2's reference fails.
    gentest::packets().writeLayout(parent, ctx.outputFolder() + "PAI.XML");
    gentest::writeFile(ctx.outputFolder() + "TST_201505_00001.PDF", "%PDF");

    // The view row is read after finishProducer, which follows the run.
    ProducerRegistry::instance().run("TESTE", m);
    m.finishProducer();

    const auto* row = view.row("TESTE.XML");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->result.records, 2);   // the skipped row and the other entity's are not in the file
    // The negative value is an ERRO, so the file's state is Errors while the other two entries are
    // warnings.
    EXPECT_EQ(row->result.state, FileState::Errors);
    const QStringList expected{
        "Indicativo: Crie ou altere Arquivo TST_201505_00002.PDF confome solicitado pelo Aplic",
        "Valor negativo (-0.50) no registro 8",
        "Advertência de Integridade Referencial - Lançamento feito no XML \"TESTE.XML\" não encontrado no XML Pai "
        "\"PAI\". Campos: \"PAI_Codigo\" - Resultado Procurado: \"00008\"",
    };
    EXPECT_EQ(gentest::lines(descriptions()), gentest::lines(expected));
    // Entry 1 is the negative-value error. Its howToFix expands {ROTULO} for record 2 to 'DOIS'.
    EXPECT_EQ(log.entries()[1].howToFix, "Menu > DOIS");
    // At::NoRow logs the error with row 0, while the attachment warning keeps its record number 2.
    EXPECT_EQ(log.entries()[1].row, 0);
    EXPECT_EQ(log.entries()[0].row, 2);

    // Without the error the file holds the formatted values as the columns keep them.
    ctx.options.filesWithErrors = true;
    // The log is cleared so the second run's entries are not mixed with the first's.
    log.clear();
    ProducerRegistry::instance().run("TESTE", m);
    const SourceRows rows = written("TESTE.XML");
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.value(0, 0).asText(), "UM");
    EXPECT_EQ(rows.value(0, 1).asText(), "1234.50");
    EXPECT_EQ(rows.value(0, 2).asText(), "03/05/2015");
    EXPECT_EQ(rows.value(0, 3).asInt(), 7);
    EXPECT_EQ(rows.value(0, 4).asText(), "00007");
    EXPECT_EQ(rows.value(0, 5).asText(), "TST_201505_00001.PDF");
    EXPECT_EQ(rows.value(1, 0).asText(), "DOI");   // cut to the column's size
    EXPECT_EQ(rows.value(1, 1).asText(), "-0.50");
    // A null date is written as '00/00/0000'.
    EXPECT_EQ(rows.value(1, 2).asText(), "00/00/0000");
}

TEST_F(Engine, LayoutWithoutSourceForTheLoadOnlyStepsTheProgress)
{
    ProducerRegistry::Override use(TESTE);
    // TESTE has a source only for Monthly, so a Planning run finds none.
    ctx.load = LoadType::Planning;
    gentest::writeFile(ctx.outputFolder() + "TESTE.XML", "old");
    // With three parts in total, each layout that finds nothing to do still counts as one part
    // done.
    m.setTotalParts(3);
    ProducerRegistry::instance().run("TESTE", m);
    EXPECT_TRUE(view.rows.empty());
    // The old file is neither replaced nor removed when the layout has no source.
    EXPECT_TRUE(exists("TESTE.XML"));
    EXPECT_EQ(view.totalDone, 1);
    // An unregistered name is a placeholder.
    ProducerRegistry::instance().run("NOTA_EXPLICATIVA", m);
    EXPECT_EQ(m.ArqXML(), "NOTA_EXPLICATIVA.XML");
    EXPECT_EQ(view.totalDone, 2);
    EXPECT_TRUE(view.rows.empty());
}

TEST_F(Engine, EmptySourceCheckLogsOnceAndAppendsNothing)
{
    static const LayoutDescription VAZIO{
        .name = "TESTE",
        .sources = {{.sql = [](const RunContext&) {
                         // WHERE 1 = 0 yields no rows, so only the whenEmpty check applies.
                         return QStringLiteral("SELECT 1 AS EMPRESA FROM RDB$DATABASE WHERE 1 = 0");
                     }}},
        .whenEmpty = Check{ERRO, {}, "Projeto Atividade esta sem lançamento e é necessário.",
                           "PPA > Programas > Programas - Metas - Ações"},
        .columns = {{"X", text(1), S(1), constant("x")}},
    };
    ProducerRegistry::Override use(VAZIO);
    // Even with empty files allowed, the ERRO of whenEmpty keeps the file from being written.
    ctx.options.emptyFiles = true;
    ProducerRegistry::instance().run("TESTE", m);
    // The check is logged once for the layout, not once per row, with row 0.
    ASSERT_EQ(log.entries().size(), 1u);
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
            // A fresh context per load type, set to May 2015 with the same reference date, so each
            // source builds its SQL for that load.
            RunContext ctx = gentest::monthlyContext(testsupport::tempDir("registered-sql"));
            ctx.load = *loadTypeFromIndex(i);
            ctx.TipoPasta = loadTypeText(ctx.load);
            const PeriodCodes period = periodCodes(ctx.load, monthItem(5), 2015, QStringLiteral("15.05.2015"));
            ctx.Mes = period.mes;
            ctx.Dia = period.dia.value_or(QString());
            ctx.DTemp = QStringLiteral("15.05.2015");
            const Source* source = spec->sourceFor(ctx);
            // Layouts without a source for this load, or whose source has no SQL, are skipped.
            if (!source || !source->sql)
                continue;
            // A source's SQL can depend on the entity type, so it is built and prepared for types
            // 1 and 2.
            for (const QString& tipo : {QStringLiteral("1"), QStringLiteral("2")}) {
                ctx.TIpoENT = tipo;
                db::Query query(db.connection());
                // Only prepared, not executed: this checks the tables and columns against the test
                // schema.
                EXPECT_NO_THROW(query.prepare(source->sql(ctx))) << spec->name.toStdString() << " load " << i;
            }
        }
    }
}
