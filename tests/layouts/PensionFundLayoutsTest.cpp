// The pension-fund layouts on a small seeded database: the bytes of every file
// of the initial load, of January and of May and the law warning; then the
// demo municipality, whose fund writes every file of the family with rows.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutIndex.h"
#include "generator/LayoutMachinery.h"
#include "generator/LawReference.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/Golden.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// The run of a load for an entity: the initial load, or the monthly load of
// January ("01") or May ("05") of 2015.
RunContext contextFor(LoadType load, const QString& month, const QString& entity, const QString& folder)
{
    // The run starts from the test monthly context and only the entity is replaced; a month other
    // than "01" that is not the initial load leaves that context's month as it is.
    RunContext c = gentest::monthlyContext(folder);
    c.entity = entity;
    // The initial load changes the load itself, its label, and both month and day codes to "99".
    // It clears the month item, so the folder name below is built without a month.
    if (load == LoadType::Initial) {
        c.load = load;
        c.loadTypeLabel = loadTypeText(load);
        c.monthCode = c.dayCode = QStringLiteral("99");
        c.monthItem.clear();
    } else if (month == QLatin1String("01")) {
        c.monthCode = month;
        c.monthItem = QStringLiteral("01 - JANEIRO");
    }
    // The folder is derived after the branches so that it follows whatever load and month item
    // they set. The trailing slash is needed because callers append bare file names to
    // outputFolder().
    c.loadFolder = loadFolderName(c.load, c.monthItem) + QLatin1Char('/');
    // The output folder is created up front so producers can write into it; the result of mkpath
    // is not checked.
    QDir().mkpath(c.outputFolder());
    return c;
}

// The family's layouts in the driver's order of a load.
QStringList pensionFamilyOrder(LoadType load)
{
    // The driver's order for the load is kept, so the layouts run in the sequence a real
    // generation uses.
    QStringList out;
    // findLayout can return null for a producer name that the layout index does not describe. Such
    // names are dropped along with every layout of another family.
    for (const QString& producer : producerOrder(load))
        if (const LayoutInfo* info = findLayout(producer); info && info->family == LayoutFamily::PensionFund)
            out << producer;
    return out;
}

// Runs every layout of the family that the context's load lists.
QStringList runPensionFamily(db::Connection& connection, const RunContext& ctx, GenerationLog& log)
{
    // The view only receives the machinery's progress and is thrown away. The tests judge a run by
    // its log and the files on disk.
    gentest::RecordingView view;
    LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    const QStringList layouts = pensionFamilyOrder(ctx.load);
    // Every layout of the family is ticked, so no producer skips its file for being unselected.
    m.setSelection(LayoutSelection::allOf(layouts));
    for (const QString& layout : layouts) {
        // Each producer is run and then finished before the next one starts, in the order
        // pensionFamilyOrder returned.
        ProducerRegistry::instance().run(layout, m);
        m.finishProducer();
    }
    // The layout names go back to the caller, which checks one file per name.
    return layouts;
}

// Each log entry becomes "status|file|row|description|howToFix". The first arg fills %1 and %2,
// the second fills the row into %3, and the third fills %4 and %5. For example, a warning on row 1
// of PREVIDENCIA_CONTRIBUICAO.XML reads "ADVERTENCIA|PREVIDENCIA_CONTRIBUICAO.XML|1|…|…".
QStringList pensionEntries(const GenerationLog& log)
{
    QStringList out;
    for (const LogEntry& e : log.entries())
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(statusText(e.status), e.file).arg(e.row).arg(e.description, e.howToFix);
    return out;
}

// The file's bytes equal tests/data/golden/pension-fund/<run>/<file> (with
// ZEVAZ_UPDATE_GOLDEN=1, the golden file is written instead).
void expectGolden(const RunContext& ctx, const QString& run, const QString& file)
{
    // The golden path is the test data folder, then pension-fund, then the run's name, then the
    // file name, so each run keeps its own set of expected files.
    testsupport::expectFileMatchesGolden(ctx.outputFolder() + file,
                                         QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/pension-fund/") + run + QLatin1Char('/') + file);
}

// The fund of entity 1, with rows of entity 2 that no run of entity 1 sends.
// Investments, bonds and policies stand under "99", "01" and "05"; a rate of
// 100 and a quota count of seven digits and two decimals do not fit their
// columns; the rates' law is missing from the law register; a manager's
// registration is longer than its column; a custodian is no creditor.
void seedPensionFund(gentest::TestDb& db)
{
    // The client and entities go in first, ahead of the fund's rows, which name entities 1 and 2.
    db.addClientAndEntities();
    // Each seeded row carries its entity and month. Rows of entity 2 must stay out of every file,
    // and each month value ("99", "01", "05") decides which run picks the row up.
    const char* const statements[] = {
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'Fundo Alfa', '11.222.333/0001-81')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (2, 'Banco Beta', '00000000000191')",
        "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (3, 'Custódia Gama', '33.000.167/0001-01')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO) VALUES (1, '00100', 2010)",

        "INSERT INTO ZEVAZ_PREVBENEFICIO (EMPRESA, TIPOBENEFICIO, LEI_NUMERO, ANOLEI) VALUES (1, '01-Salário Família', 100, '2010')",
        "INSERT INTO ZEVAZ_PREVBENEFICIO (EMPRESA, TIPOBENEFICIO, LEI_NUMERO, ANOLEI) VALUES (1, '36-Auxílio Natalidade', 100, '2010')",
        "INSERT INTO ZEVAZ_PREVBENEFICIO (EMPRESA, TIPOBENEFICIO, LEI_NUMERO, ANOLEI) VALUES (2, '02-Salário Maternidade', 100, '2010')",
        "INSERT INTO ZEVAZ_PREVCONTRIBUICAO (EMPRESA, TIPOCONTRIBUICAO, LEI_NUMERO, ANOLEI, ALIQUOTA) VALUES (1, '1-Patronal', 200, '2012', 100)",
        "INSERT INTO ZEVAZ_PREVCONTRIBUICAO (EMPRESA, TIPOCONTRIBUICAO, LEI_NUMERO, ANOLEI, ALIQUOTA) VALUES (1, '2-Servidor', 100, '2010', 11)",
        "INSERT INTO ZEVAZ_PREVFOLHA (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORFOLHA, MES, VALOR) VALUES (1, '1001', '1-Prefeitura', '1-Servidor', '01-Janeiro', 1000.5)",
        "INSERT INTO ZEVAZ_PREVFOLHA (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORFOLHA, MES, VALOR) VALUES (1, '1001', '1-Prefeitura', '3-Pensionista', '05-Maio', 200)",
        "INSERT INTO ZEVAZ_PREVFOLHA (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORFOLHA, MES, VALOR) VALUES (2, '1002', '2-Câmara', '1-Servidor', '05-Maio', 300)",
        "INSERT INTO ZEVAZ_PREVRECURSO (EMPRESA, UGCODIGO, TIPOENTIDADE, TIPORECURSO, DATA, MES, VALOR) VALUES (1, '1001', '1-Prefeitura', '2-Patronal', '10.05.2015', '05-Maio', 500.25)",

        "INSERT INTO ZEVAZ_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, CODIF_FINAN) VALUES (1, 1, '99', '00001/2014', 1, 1, 2)",
        "INSERT INTO ZEVAZ_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, CODIF_FINAN) VALUES (2, 1, '01', '00002/2015', 2, 1, 2)",
        "INSERT INTO ZEVAZ_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, CODIF_FINAN) VALUES (3, 1, '05', '00003/2015', 4, 2, NULL)",
        "INSERT INTO ZEVAZ_INVEST (CODIGO, ENTIDADE, MES, NUM_INVEST, TIPO, CODIF_FUNDO, CODIF_FINAN) VALUES (4, 2, '05', '00004/2015', 1, 1, 2)",
        "INSERT INTO ZEVAZ_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NOMEARQ) VALUES (1, 2, 7, '15.01.2015', 'INVDOC_201501_00001.PDF')",
        "INSERT INTO ZEVAZ_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NOMEARQ) VALUES (2, 3, 7, '12.05.2015', 'INVDOC_201505_00002.PDF')",
        "INSERT INTO ZEVAZ_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NOMEARQ) VALUES (3, 1, 8, '20.01.2014', 'INVDOC_201401_00003.PDF')",
        "INSERT INTO ZEVAZ_INVEST_DOC (CODIGO, CODIGOINVEST, TIPODOC, DATADOC, NOMEARQ) VALUES (4, 4, 7, '12.05.2015', 'INVDOC_201505_00004.PDF')",
        "INSERT INTO ZEVAZ_INVEST_MOV (CODIGO, CODIGOINVEST, TIPOOPERACAO, DATAMOV, NUMAUTORIZACAO, QTDEQUOTA, VALORQUOTA, VALORTOTAL, VALORPATRIM) "
        "VALUES (1, 2, 2, '16.01.2015', '00002/2015', 12345.67, 2.5, 30864.18, 987654321)",
        "INSERT INTO ZEVAZ_INVEST_MOV (CODIGO, CODIGOINVEST, TIPOOPERACAO, DATAMOV, NUMAUTORIZACAO, QTDEQUOTA, VALORQUOTA, VALORTOTAL, VALORPATRIM) "
        "VALUES (2, 3, 1, '13.05.2015', '00003/2015', 100, 1, 100, NULL)",

        "INSERT INTO ZEVAZ_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO, DATAEMISSAO, DATAVCTO, DATANEG, CODIF, "
        "QTDCOMPRA, PRECOCOMPRA, PRECOREFERENCIA, PRECOATUAL, TAXAJURO, TAXAJUROOPE, TIPOOPE) "
        "VALUES (1, 1, '2015', '99', '00010/2014', 1, '01.01.2010', '15.08.2024', '03.09.2014', 1, 50, 2812.34, 2810, 2844.1, 6.12, 5.98, 1)",
        "INSERT INTO ZEVAZ_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO, DATAEMISSAO, DATAVCTO, DATANEG, CODIF, "
        "QTDCOMPRA, PRECOCOMPRA, PRECOREFERENCIA, PRECOATUAL, TAXAJURO, TAXAJUROOPE, TIPOOPE) "
        "VALUES (2, 1, '2015', '01', '00011/2015', 2, '01.07.2012', '01.01.2021', '06.01.2015', NULL, 30, 1000, 999.99, 1001, 12345.6, 6, 2)",
        "INSERT INTO ZEVAZ_RPPS_TITULO (CODIGO, ENTIDADE, ANO, MES, NUMTITULO, TIPOTITULO, DATANEG, CODIF, QTDCOMPRA, TIPOOPE) "
        "VALUES (3, 1, '2015', '05', '00012/2015', 3, '06.05.2015', 2, 20, 3)",
        "INSERT INTO ZEVAZ_RPPS_TITULO_CUSTO (CODIGO, CODIGOTITULO, ANO, MES, CODIF, DATAINICIO, NOMEARQ) VALUES (1, 2, '2015', '01', 3, '06.01.2015', 'TPUBSCUST_20150100001.PDF')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_CUSTO (CODIGO, CODIGOTITULO, ANO, MES, CODIF, DATAINICIO, NOMEARQ) VALUES (2, 3, '2015', '05', 3, '06.05.2015', 'TPUBSCUST_20150500002.PDF')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_CUSTO (CODIGO, CODIGOTITULO, ANO, MES, CODIF, DATAINICIO, NOMEARQ) VALUES (3, 3, '2015', '05', 99, '07.05.2015', 'TPUBSCUST_20150500003.PDF')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_DOC (CODIGO, CODIGOTITULO, TIPODOC, DATADOC, NOMEARQ, MES, ANO) VALUES (1, 1, 7, '05.09.2014', 'TPUBSDOC_20159900001.PDF', '99', '2015')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_DOC (CODIGO, CODIGOTITULO, TIPODOC, DATADOC, NOMEARQ, MES, ANO) VALUES (2, 2, 7, '08.01.2015', 'TPUBSDOC_20150100002.PDF', '01', '2015')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_DOC (CODIGO, CODIGOTITULO, TIPODOC, DATADOC, NOMEARQ, MES, ANO) VALUES (3, 3, 7, '08.05.2015', 'TPUBSDOC_20150500003.PDF', '05', '2015')",
        "INSERT INTO ZEVAZ_RPPS_TITULO_MOV (CODIGO, CODIGOTITULO, ANO, MES, TIPOOPE, DATAOPE, NUMAUT, NUMNOTA, FORMAREA, QTD, PRECOUNIT, VALORTOTAL, PRECOREFERENCIA, TAXAJURO) "
        "VALUES (1, 1, '2015', '99', 3, '05.09.2014', '00010/2014', 'NN-1/2014', 1, 10, 2844.1, 28441, 2840, 6.05)",
        "INSERT INTO ZEVAZ_RPPS_TITULO_MOV (CODIGO, CODIGOTITULO, ANO, MES, TIPOOPE, DATAOPE, NUMAUT, NUMNOTA, FORMAREA, QTD, PRECOUNIT, VALORTOTAL, PRECOREFERENCIA, TAXAJURO) "
        "VALUES (2, 2, '2015', '01', 2, '08.01.2015', '00011/2015', 'NN-2/2015', 2, 5, 1001, 5005, 1000, 6)",
        "INSERT INTO ZEVAZ_RPPS_TITULO_MOV (CODIGO, CODIGOTITULO, ANO, MES, TIPOOPE, DATAOPE, NUMAUT, NUMNOTA, FORMAREA, QTD) "
        "VALUES (3, 3, '2015', '05', 2, '08.05.2015', '00012/2015', NULL, 1, 4)",

        "INSERT INTO ZEVAZ_RPPS_POL (CODIGO, ENTIDADE, ANO, MES, TIPODOC, DATADOC, NOMEARQ) VALUES (1, 1, '2015', '01', '1', '15.12.2014', 'PAINV_201412_00001.PDF')",
        "INSERT INTO ZEVAZ_RPPS_POL (CODIGO, ENTIDADE, ANO, MES, TIPODOC, DATADOC, NOMEARQ) VALUES (2, 1, '2015', '05', '2', '04.05.2015', 'PAINV_201505_00002.PDF')",
        "INSERT INTO ZEVAZ_RPPS_POL (CODIGO, ENTIDADE, ANO, MES, TIPODOC, DATADOC, NOMEARQ) VALUES (3, 1, '2015', '99', '1', '10.12.2014', 'PAINV_201412_00003.PDF')",
        "INSERT INTO ZEVAZ_RPPS_AVAL (CODIGO, ENTIDADE, ANO, MES, TIPOPER, PERREF, NOMEARQ) VALUES (1, 1, '2015', '05', '1', NULL, 'RAINV_201505_00001.PDF')",
        "INSERT INTO ZEVAZ_RPPS_AVAL (CODIGO, ENTIDADE, ANO, MES, TIPOPER, PERREF, NOMEARQ) VALUES (2, 1, '2014', '05', '1', '2', 'RAINV_201405_00002.PDF')",
        "INSERT INTO ZEVAZ_RPPS_RESP (CODIGO, ENTIDADE, ANO, MES, PESS_MATRICULA, POSSUICERT, CODIF, DATAVALCERT, NOMEARQ) "
        "VALUES (1, 1, '2015', '05', '00012345678901', 'S', 2, '31.03.2017', 'RESPINV_201505_00001.PDF')",
        "INSERT INTO ZEVAZ_RPPS_RESP (CODIGO, ENTIDADE, ANO, MES, PESS_MATRICULA, POSSUICERT, CODIF, DATAVALCERT, NOMEARQ) "
        "VALUES (2, 1, '2015', '05', '000777', 'N', NULL, NULL, NULL)",
        "INSERT INTO ZEVAZ_RPPS_RESERVA (CODIGO, ENTIDADE, ANO, MES, ANORESERVA, NUMATA, VALORRESERVA, NOMEARQ) "
        "VALUES (1, 1, '2015', '05', '2014', '003/2015', 1254300, 'RESC_201405_00001.PDF')",
    };
    // Statements are converted from UTF-8 so that accented names and benefit kinds reach the
    // database unchanged.
    for (const char* statement : statements)
        db.exec(QString::fromUtf8(statement));
}

// The name serves three purposes: it labels the trace, names the temporary folder and picks the
// golden subfolder.
struct SeededRun {
    const char* name;
    LoadType load;
    const char* month;
};

// The month "99" of the initial run is never read by contextFor, since its Initial branch sets
// "99" on its own.
const SeededRun SeededRuns[] = {
    {"initial", LoadType::Initial, "99"},
    {"january", LoadType::Monthly, "01"},
    {"may", LoadType::Monthly, "05"},
};

// These two layouts have rows only in January. The demo test expects them to have rows in January
// and skips them in any other monthly run.
const QStringList YearlyLayouts{"PREVIDENCIA_BENEFICIO", "PREVIDENCIA_CONTRIBUICAO"};

} // namespace

// Every file of the three runs, byte for byte (empty files asked for, so that
// every layout the load lists is written); the benefits and the rates have
// rows in January only, with the warning of the rate whose law is missing.
TEST(PensionFundLayouts, FilesOfTheInitialLoadJanuaryAndMay)
{
    // The database is named for this test, so its seeded rows are kept apart from the other
    // tests'.
    gentest::TestDb db(QStringLiteral("pension-fund-layouts"));
    seedPensionFund(db);
    for (const SeededRun& run : SeededRuns) {
        SCOPED_TRACE(run.name);
        RunContext ctx = contextFor(run.load, QString::fromLatin1(run.month), QStringLiteral("1"),
                                    testsupport::tempDir(QStringLiteral("pension-fund-") + run.name));
        // Empty files are requested so that every layout the load lists is written, even with no
        // rows, and so has a golden file to compare.
        ctx.options.emptyFiles = true;
        GenerationLog log;
        const QStringList layouts = runPensionFamily(db.connection(), ctx, log);
        // January is the one run whose log is expected to hold an entry.
        const bool january = QLatin1String(run.month) == QLatin1String("01");
        // January must log exactly one warning, on row 1 of the contributions file, for law "200",
        // which is missing from the law register. The initial and May runs must log nothing.
        EXPECT_EQ(gentest::lines(pensionEntries(log)),
                  gentest::lines(january ? QStringList{"ADVERTENCIA|PREVIDENCIA_CONTRIBUICAO.XML|1|"
                                                       + law::notRegisteredDescription("200", {}) + "|"
                                                       + law::NotRegisteredHowToFix}
                                         : QStringList{}));
        // Every listed layout of the run is compared byte for byte, including the empty ones.
        for (const QString& layout : layouts)
            expectGolden(ctx, QString::fromLatin1(run.name), layout + ".XML");
    }
}

// The column names of the policy file: the last ends in a blank, which the
// packet names in `fieldname` beside its `attrname`.
TEST(PensionFundLayouts, PolicyFileNamesItsPdfColumnWithTheTrailingBlank)
{
    // This test seeds its own database. It runs the whole family for May without asking for empty
    // files.
    gentest::TestDb db(QStringLiteral("pension-fund-policy"));
    seedPensionFund(db);
    const RunContext ctx = contextFor(LoadType::Monthly, QStringLiteral("05"), QStringLiteral("1"),
                                      testsupport::tempDir(QStringLiteral("pension-fund-policy")));
    GenerationLog log;
    runPensionFamily(db.connection(), ctx, log);
    const QString text = gentest::readFile(ctx.outputFolder() + "RPPS_POLITICA_ANUAL_INVEST.XML");
    // The raw packet text must name the column "PAINV_NomeArqPDF " with its trailing blank as
    // fieldname, "PAINV_NomeArqPDF_" as attrname, and a width of 22.
    EXPECT_TRUE(text.contains(R"(<FIELD fieldname="PAINV_NomeArqPDF " attrname="PAINV_NomeArqPDF_" fieldtype="string" WIDTH="22"/>)"))
        << text.toStdString();
    // Reading back through the packet reader checks that the column is found only under its
    // blank-ended name.
    const SourceRows rows = gentest::packets().read(ctx.outputFolder() + "RPPS_POLITICA_ANUAL_INVEST.XML");
    // Of the three seeded policies, only the one of month "05" belongs to the May run, so exactly
    // one row is expected.
    ASSERT_EQ(rows.count(), 1);
    // The May policy's file name confirms that the value came from that row and not from the
    // January or initial-load policy.
    EXPECT_EQ(sourceText(rows.value(0, rows.requireIndex("PAINV_NomeArqPDF "))), "PAINV_201505_00002.PDF");
}

// On the demo municipality the pension fund writes every file of the family
// with rows and without a log entry: the initial load, January (the benefits
// and the rates) and May (every monthly file but those two).
TEST(DemoMunicipalityPensionFund, EveryLoadWritesItsFilesWithRows)
{
    // This test uses the demo database rather than the seeded one, and runs it for entity "3".
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("pension-fund-demo")));
    for (const SeededRun& run : SeededRuns) {
        SCOPED_TRACE(run.name);
        const RunContext ctx = contextFor(run.load, QString::fromLatin1(run.month), QStringLiteral("3"),
                                          testsupport::tempDir(QStringLiteral("pension-fund-demo-") + run.name));
        GenerationLog log;
        const QStringList layouts = runPensionFamily(connection, ctx, log);
        // gentest::lines of an empty list is compared with "", so any entry at all, warning or
        // error, fails the run.
        EXPECT_EQ(gentest::lines(pensionEntries(log)), "");
        // January's flag decides, together with YearlyLayouts, which files must have rows in each
        // monthly run.
        const bool january = QLatin1String(run.month) == QLatin1String("01");
        for (const QString& layout : layouts) {
            // A file is skipped in a monthly run when its yearly status differs from the run being
            // January. In May the two yearly layouts are skipped; in January every other layout is
            // skipped. The initial run checks every layout.
            if (run.load == LoadType::Monthly && YearlyLayouts.contains(layout) != january)
                continue;
            const QString file = ctx.outputFolder() + layout + ".XML";
            // ASSERT ends the current run as soon as a file is missing, so the row count below is
            // never read from an absent file.
            ASSERT_TRUE(QFileInfo::exists(file)) << layout.toStdString();
            // At least one row is required, because the demo fund is expected to fill every file
            // of the family.
            EXPECT_GT(gentest::packets().read(file).count(), 0) << layout.toStdString();
        }
    }
}
