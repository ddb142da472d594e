// The annexes printed from the annex tables: the three query shapes, paged
// documents of a small seeded database (read from a recording sink and
// compared with golden text), every item of the annex list backed by a
// description or a window, and the twelve annexes on the demo municipality.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexPrinter.h"
#include "annexes/print/TypedDataAnnexes.h"
#include "core/MainDataModule.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/ReportSink.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

using namespace annex;

namespace {

// Prints the twelve typed-data annexes and checks the laid-out pages as text runs with positions,
// not as pixels. The query test builds SQL straight from AnnexQueryInputs. The fixture tests seed
// rows with sql(), print May ("05") for an entity code, and read the returned ReportDocument
// through find, contains, lineOf and pageOf before comparing whole pages with golden text. The
// demo tests go through printAnnex and read the one document the DemoSession's recording sink
// received, clearing the sink before each print. Every print gets the fixed kTypedDataPrintedAt,
// so the pages depend on no clock.
const QDateTime kTypedDataPrintedAt(QDate(2015, 6, 2), QTime(9, 30));

// The print forms of the twelve annexes. Both the prefix check and the demo test walk this list,
// so an annex added here is held to both.
const char* const kTypedDataAnnexes[] = {"TFrmAnexoVII",   "TFrmAnexoVIII",  "TFrmAnexoXXIII",  "TFrmAnexoXXIV",
                                         "TFrmAnexoXXV",   "TFrmAnexoXXIX",  "TFrmAnexoXXX",    "TFrmAnexoXXXII",
                                         "TFrmAnexoXXXIII", "TFrmAnexoXXXIV", "TFrmAnexoXLI",   "TFrmAnexoXLII"};

using annextest::expectGoldenPages;
using annextest::pageOf;

// The texts of a page on the same line as a run (its top within half a millimetre), left to right.
QStringList lineOf(const rpt::Page& page, const rpt::TextRun& run)
{
    // Keeps runs whose tops differ from the given run's by less than 0.5, which includes the run
    // itself.
    QList<rpt::TextRun> same;
    for (const rpt::TextRun& t : page.texts())
        if (qAbs(t.rect.top() - run.rect.top()) < 0.5)
            same << t;
    // Sorting by left edge turns page order into reading order, so the expected lists below read
    // the way the printed row does.
    std::sort(same.begin(), same.end(),
              [](const rpt::TextRun& a, const rpt::TextRun& b) { return a.rect.left() < b.rect.left(); });
    QStringList texts;
    for (const rpt::TextRun& t : same)
        texts << t.text;
    return texts;
}

TEST(TypedDataAnnexQueries, ThreeShapesEndWithTheEntityCondition)
{
    // Only month and entityCondition are set. The year is not an input but a subquery on CADCLI
    // inside every shape.
    AnnexQueryInputs in;
    in.month = QStringLiteral("05");
    // entityCondition builds the clause with a trailing space, as the next line shows, and every
    // shape appends it last.
    in.entityCondition = entityCondition(kTypedDataEntityPrefix, QStringLiteral("2"));
    EXPECT_EQ(in.entityCondition, QStringLiteral("AND ENTIDADE = '2' "));
    EXPECT_EQ(rowsOfMonthColumns(QStringLiteral("ZEVAZ_ANX_XLI"), in),
              QStringLiteral("SELECT * FROM ZEVAZ_ANX_XLI WHERE MES = '05' AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) "
                             "AND ENTIDADE = '2' "));
    EXPECT_EQ(rowsOfDateInMonth(QStringLiteral("ZEVAZ_ANX_XXV"), in),
              QStringLiteral("SELECT * FROM ZEVAZ_ANX_XXV WHERE EXTRACT(MONTH FROM DATA) = '05' AND "
                             "EXTRACT(YEAR FROM DATA) = (SELECT CADCLI.MEXER FROM CADCLI) AND ENTIDADE = '2' "));
    // The sum shape wraps each contribution column in Coalesce(Sum(...), 0). A month without rows
    // therefore still yields one row of zeros rather than nulls.
    const QString sums = contributionSums(QStringLiteral("ZEVAZ_ANX_VII"), in);
    EXPECT_TRUE(sums.startsWith(QStringLiteral("SELECT Coalesce(Sum(ED_VALOR1), 0) AS ED_VALOR1, ")));
    EXPECT_TRUE(sums.contains(QStringLiteral(", Coalesce(Sum(DE_VALOR8), 0) AS DE_VALOR8 FROM ZEVAZ_ANX_VII WHERE "
                                             "MES = '05' AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) AND ENTIDADE = '2' ")));
    EXPECT_TRUE(sums.endsWith(in.entityCondition));
    // 4 prefixes (ED, SA, FU, DE) times 8 amounts gives 32 Coalesce calls, one per printed cell.
    EXPECT_EQ(sums.count(QStringLiteral("Coalesce(")), 32);

    // consolidated: nothing after the year
    in.entityCondition = entityCondition(kTypedDataEntityPrefix, QStringLiteral("0"));
    // Only the ending is checked, so any table name serves. With code "0" the query ends at the
    // year subquery's closing parenthesis and a space.
    EXPECT_TRUE(rowsOfMonthColumns(QStringLiteral("T"), in).endsWith(QStringLiteral("FROM CADCLI) ")));
    // All twelve annexes carry the same entity prefix, so the clause checked above fits each of
    // them.
    for (const char* form : kTypedDataAnnexes) {
        const AnnexDescription* d = findAnnex(QString::fromLatin1(form));
        ASSERT_NE(d, nullptr) << form;
        EXPECT_EQ(d->entityPrefix, kTypedDataEntityPrefix) << form;
    }
}

// No item of the annex list opens a placeholder: each prints from a
// description or opens a window of the program.
TEST(TypedDataAnnexWindow, EveryItemHasItsDescriptionOrWindow)
{
    // An item passes if it has a print description, or a registered window with a factory; a
    // registry entry without a factory does not count.
    for (const AnnexItem& item : annexItems()) {
        const QString form = QString::fromLatin1(item.printForm);
        const windows::Entry* window = windows::find(form);
        EXPECT_TRUE(findAnnex(form) != nullptr || (window && window->factory)) << item.caption;
    }
}

class TypedDataAnnexesTest : public annextest::SmallMunicipalityTest {
protected:
    TypedDataAnnexesTest() : SmallMunicipalityTest(QStringLiteral("typed-")) {}

    // Prints May for the given entity code, which is "0" (consolidated) unless told otherwise, and
    // returns the printed document.
    rpt::ReportDocument print(const char* printForm, const char* entity = "0")
    {
        AnnexChoice choice;
        choice.month = QStringLiteral("05");
        choice.entityCode = QString::fromLatin1(entity);
        return annextest::printed(QString::fromLatin1(printForm), *dataModule, choice, kTypedDataPrintedAt).document;
    }

    // A contribution row whose amount N (1..32, in ED, SA, FU, DE order) is base + N.
    void contributionRow(const char* table, int entity, const char* month, const char* year, int base)
    {
        QStringList columns;
        QStringList values;
        // n counts 1..32 across both loops. With base 1000, ED_VALOR1 gets 1001 and DE_VALOR8 gets
        // 1032.
        int n = 0;
        for (const char* prefix : {"ED", "SA", "FU", "DE"})
            for (int v = 1; v <= 8; ++v) {
                columns << QStringLiteral("%1_VALOR%2").arg(QString::fromLatin1(prefix)).arg(v);
                values << QString::number(base + ++n);
            }
        // Month and year are quoted as text while entity and amounts go in bare, matching the MES
        // = '05' and ANO comparisons of the queries.
        sql(QStringLiteral("INSERT INTO %1 (CODIGO, ENTIDADE, MES, ANO, %2) VALUES (0, %3, '%4', '%5', %6)")
                .arg(QString::fromLatin1(table), columns.join(u','), QString::number(entity),
                     QString::fromLatin1(month), QString::fromLatin1(year), values.join(u',')));
    }
};

TEST_F(TypedDataAnnexesTest, ContributionsOfAMonthWithoutRowsPrintZeroInEveryCell)
{
    contributionRow("ZEVAZ_ANX_VII", 1, "04", "2015", 100);   // another month
    // Entity 1 has only an April row, so the Coalesce sums give zero in all 32 cells and the page
    // still prints its groups.
    const rpt::ReportDocument doc = print("TFrmAnexoVII", "1");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].lines().count(QStringLiteral("0,00")), 32);
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Fundeb 60%")));
    expectGoldenPages(doc, QStringLiteral("VII-month-without-rows.txt"));
}

TEST_F(TypedDataAnnexesTest, ConsolidatedContributionsAddTheEntitiesCellByCell)
{
    contributionRow("ZEVAZ_ANX_VII", 1, "05", "2015", 1000);
    contributionRow("ZEVAZ_ANX_VII", 2, "05", "2015", 2000);
    contributionRow("ZEVAZ_ANX_VII", 2, "05", "2014", 50000);   // another year
    contributionRow("ZEVAZ_ANX_VIII", 1, "05", "2015", 7000);   // the other scheme
    // The consolidated sums take entities 1 and 2 of May 2015 only; the 2014 row and the VIII
    // table stay out.
    const rpt::ReportDocument doc = print("TFrmAnexoVII");
    ASSERT_EQ(doc.pageCount(), 1);
    // the row of the education group: 1001 + 2001 ... 1008 + 2008
    const rpt::TextRun* education = doc.pages[0].find(QStringLiteral("Educação"));
    ASSERT_NE(education, nullptr);
    // Education cell k is (1000 + k) + (2000 + k): 1001 + 2001 = 3002 up to 1008 + 2008 = 3016.
    // Each prints with a dot for thousands and a comma for decimals.
    EXPECT_EQ(lineOf(doc.pages[0], *education),
              QStringList({"Educação", "3.002,00", "3.004,00", "3.006,00", "3.008,00", "3.010,00", "3.012,00",
                           "3.014,00", "3.016,00"}));
    const rpt::TextRun* others = doc.pages[0].find(QStringLiteral("Demais Segurados"));
    ASSERT_NE(others, nullptr);
    // The last cell of the last group is amount 32: 1032 + 2032 = 3064.
    EXPECT_EQ(lineOf(doc.pages[0], *others).last(), QStringLiteral("3.064,00"));
    expectGoldenPages(doc, QStringLiteral("VII-consolidated.txt"));

    // one entity: its own amounts; Annex VIII names the fund's group so
    EXPECT_TRUE(print("TFrmAnexoVII", "2").pages[0].contains(QStringLiteral("2.001,00")));
    EXPECT_FALSE(print("TFrmAnexoVII", "2").pages[0].contains(QStringLiteral("3.002,00")));
    // Annex VIII reads its own table, so only the 7000-based row counts and its first cell is
    // 7001.
    const rpt::ReportDocument viii = print("TFrmAnexoVIII");
    EXPECT_TRUE(viii.pages[0].contains(QStringLiteral("Fundef 60%")));
    EXPECT_TRUE(viii.pages[0].contains(QStringLiteral("ao Regime Geral de Previdência Social (RGPS - INSS)")));
    EXPECT_TRUE(viii.pages[0].contains(QStringLiteral("7.001,00")));
}

TEST_F(TypedDataAnnexesTest, TaxBenefitsSelectByTheirDate)
{
    sql("INSERT INTO ZEVAZ_ANX_XXIV (CODIGO, ENTIDADE, LEI, DATA, VIGENCIA, SEGMENTO, VALOR, TIPOBENEFICIO, FINALIDADE) "
        "VALUES (0, 1, '1520/2015', '2015-05-12', '2016-12-31', 'Indústria', 12345.67, 'Isenção de ISSQN', "
        "'Atração de empreendimentos geradores de emprego e renda no distrito industrial do município')");
    sql("INSERT INTO ZEVAZ_ANX_XXIV (CODIGO, ENTIDADE, LEI, DATA, VIGENCIA, SEGMENTO, VALOR, TIPOBENEFICIO, FINALIDADE) "
        "VALUES (0, 2, '1521/2015', '2015-05-30', '2015-12-31', 'Comércio', 500, 'Redução de IPTU', 'Fomento')");
    // typed in May of this year, but its law is of May of the year before
    sql("INSERT INTO ZEVAZ_ANX_XXIV (CODIGO, ENTIDADE, LEI, DATA, VIGENCIA, SEGMENTO, VALOR, TIPOBENEFICIO, FINALIDADE) "
        "VALUES (0, 1, '999/2014', '2014-05-12', '2015-12-31', 'Serviços', 777, 'Remissão', 'Outra')");
    sql("INSERT INTO ZEVAZ_ANX_XXIV (CODIGO, ENTIDADE, LEI, DATA, VIGENCIA, SEGMENTO, VALOR, TIPOBENEFICIO, FINALIDADE) "
        "VALUES (0, 1, '998/2015', '2015-04-30', '2015-12-31', 'Serviços', 888, 'Remissão', 'Outra')");
    // Only the two rows dated in May 2015 qualify. The 2014-05-12 row fails the year and the
    // 2015-04-30 row fails the month, whatever their entity.
    const rpt::ReportDocument doc = print("TFrmAnexoXXIV");
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("12.345,67")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("500,00")));
    EXPECT_FALSE(doc.pages[0].contains(QStringLiteral("999/2014")));
    EXPECT_FALSE(doc.pages[0].contains(QStringLiteral("998/2015")));
    // the law and its date side by side
    const rpt::TextRun* law = doc.pages[0].find(QStringLiteral("1520/2015"));
    ASSERT_NE(law, nullptr);
    // Only the first five cells are compared. DATA 2015-05-12 prints day first as 12/05/2015, and
    // 12345.67 prints as 12.345,67.
    EXPECT_EQ(lineOf(doc.pages[0], *law).mid(0, 5),
              QStringList({"1520/2015", "12/05/2015", "Indústria", "31/12/2016", "12.345,67"}));
    expectGoldenPages(doc, QStringLiteral("XXIV-by-date.txt"));

    // Printing entity 1 drops the 500 row, which belongs to entity 2.
    EXPECT_FALSE(print("TFrmAnexoXXIV", "1").pages[0].contains(QStringLiteral("500,00")));
}

TEST_F(TypedDataAnnexesTest, ConcludedAuditsPrintOneCardPerPage)
{
    sql("INSERT INTO ZEVAZ_ANX_XXX (CODIGO, ENTIDADE, MES, ANO, PROCESSO, PERIODO, MOTIVO, RESPONSAVEL, CPF, ENDRESP, "
        "VALOR, PROCESSO_TCE, CONCLUSAO) VALUES (0, 1, '05', '2015', 'TCE-11/2014', '01/01/2014 a 31/12/2014', "
        "'Dano ao erário', 'Carlos Alberto Ramos', '111.222.333-96', 'Rua das Flores, 10 - Centro', 25000.5, "
        "'4001/2015', 'Débito imputado ao responsável')");
    sql("INSERT INTO ZEVAZ_ANX_XXX (CODIGO, ENTIDADE, MES, ANO, PROCESSO, PERIODO, MOTIVO, RESPONSAVEL, CPF, ENDRESP, "
        "VALOR, PROCESSO_TCE, CONCLUSAO) VALUES (0, 2, '05', '2015', 'TCE-12/2014', '01/01/2014 a 30/06/2014', "
        "'Omissão', 'Ana Paula Ferreira', '222.333.444-05', 'Av. Brasil, 200', 1234, '4002/2015', 'Arquivamento')");
    sql("INSERT INTO ZEVAZ_ANX_XXX (CODIGO, ENTIDADE, MES, ANO, PROCESSO, VALOR) "
        "VALUES (0, 1, '05', '2014', 'TCE-OUTRO', 1)");
    // The third row is of 2014, and its columns beyond PROCESSO and VALOR are null; it must not
    // print at all.
    const rpt::ReportDocument doc = print("TFrmAnexoXXX");
    // Each concluded audit takes its own page: the entity-1 record on page 0 and the entity-2
    // record on page 1.
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(pageOf(doc, QStringLiteral("TCE-11/2014")), 0);
    EXPECT_EQ(pageOf(doc, QStringLiteral("TCE-12/2014")), 1);
    // pageOf gives -1 when no page holds the text.
    EXPECT_EQ(pageOf(doc, QStringLiteral("TCE-OUTRO")), -1);
    const rpt::TextRun* damage = doc.pages[0].find(QStringLiteral("VALOR R$ DO DANO AO ERÁRIO"));
    ASSERT_NE(damage, nullptr);
    // 25000.5 prints with two decimals on the same line as its label.
    EXPECT_EQ(lineOf(doc.pages[0], *damage), QStringList({"VALOR R$ DO DANO AO ERÁRIO", "25.000,50"}));
    // The second page repeats the annex heading.
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("ANEXO XXX")));
    expectGoldenPages(doc, QStringLiteral("XXX-two-records.txt"));
}

TEST_F(TypedDataAnnexesTest, RatesBlockPrintsThePensionersRow)
{
    sql("INSERT INTO ZEVAZ_ANX_XXXIV (CODIGO, ENTIDADE, MES, ANO, AL_PATRONAL, AL_SERVIDOR, AL_INATIVOS, AL_PENSIONI, "
        "FU_PATRONAL, FU_SERVIDOR, FU_INATIVOS, FU_PENSIONI) VALUES (0, 1, '05', '2015', 13.2, 11, 11, 9.75, "
        "'Lei nº 1.498/2014, art. 12', 'Lei nº 1.498/2014, art. 13', 'Lei nº 1.498/2014, art. 14', "
        "'Lei nº 1.498/2014, art. 15')");
    const rpt::ReportDocument doc = print("TFrmAnexoXXXIV");
    ASSERT_EQ(doc.pageCount(), 1);
    const rpt::TextRun* pensioners = doc.pages[0].find(QStringLiteral("Contribuição Pensionistas"));
    ASSERT_NE(pensioners, nullptr);
    // Rates print with two decimals, 9.75 as 9,75 and 13.2 as 13,20, each beside its legal basis
    // text.
    EXPECT_EQ(lineOf(doc.pages[0], *pensioners),
              QStringList({"Contribuição Pensionistas", "9,75", "Lei nº 1.498/2014, art. 15"}));
    // The label has two spaces between its words, and find needs the exact text.
    const rpt::TextRun* employer = doc.pages[0].find(QStringLiteral("Contribuição  Patronal"));
    ASSERT_NE(employer, nullptr);
    EXPECT_EQ(lineOf(doc.pages[0], *employer),
              QStringList({"Contribuição  Patronal", "13,20", "Lei nº 1.498/2014, art. 12"}));
    expectGoldenPages(doc, QStringLiteral("XXXIV-rates.txt"));
}

TEST_F(TypedDataAnnexesTest, ListsShowTheirColumnsAsTyped)
{
    sql("INSERT INTO ZEVAZ_ANX_XLII (ENTIDADE, MES, ANO, N_ITEM, DOCUMENTO, MOTIVO) "
        "VALUES (1, '05', '2015', 42, 'Extratos bancários', 'Não fornecidos pelo banco')");
    sql("INSERT INTO ZEVAZ_ANX_XXV (CODIGO, ENTIDADE, LEI, DATA, VIGENCIA, EMPRESA) "
        "VALUES (0, 1, '1530/2015', '2015-05-12', '2016-12-31', 'Frigorífico Vale Verde Ltda')");
    sql("INSERT INTO ZEVAZ_ANX_XXXII (CODIGO, ENTIDADE, MES, ANO, VL_PROV, VL_OUTR, VL_DADM, VL_DAPL) "
        "VALUES (0, 1, '05', '2015', 1, 2, 3, 4)");
    sql("INSERT INTO ZEVAZ_ANX_XXXII (CODIGO, ENTIDADE, MES, ANO, VL_PROV, VL_OUTR, VL_DADM, VL_DAPL) "
        "VALUES (0, 2, '05', '2015', 5, 6, 7, 8)");
    sql("INSERT INTO ZEVAZ_ANX_XLI (CODIGO, ENTIDADE, MES, ANO, DESCRICAO, VALOR) "
        "VALUES (0, 1, '05', '2015', 'Taxa de administração', -12.5)");

    const rpt::ReportDocument xlii = print("TFrmAnexoXLII");
    // N_ITEM 42 prints zero-padded to six digits.
    const rpt::TextRun* item = xlii.pages[0].find(QStringLiteral("000042"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(lineOf(xlii.pages[0], *item),
              QStringList({"000042", "Extratos bancários", "Não fornecidos pelo banco"}));

    // the validity date under the heading of the reason of absence
    const rpt::ReportDocument xxv = print("TFrmAnexoXXV");
    const rpt::TextRun* heading = xxv.pages[0].find(QStringLiteral("Motivo da Ausência"));
    const rpt::TextRun* validity = xxv.pages[0].find(QStringLiteral("31/12/2016"));
    ASSERT_TRUE(heading && validity);
    // The validity date sits below the heading and starts at most 30 units to its left.
    EXPECT_GE(validity->rect.left(), heading->rect.left() - 30);
    EXPECT_GT(validity->rect.top(), heading->rect.top());

    // one record per page
    const rpt::ReportDocument xxxii = print("TFrmAnexoXXXII");
    ASSERT_GE(xxxii.pageCount(), 2);
    // VL_DAPL of entity 1 (4) lands on page 0 and that of entity 2 (8) on page 1. The consolidated
    // print thus gives each record its own page.
    EXPECT_EQ(pageOf(xxxii, QStringLiteral("4,00")), 0);
    EXPECT_EQ(pageOf(xxxii, QStringLiteral("8,00")), 1);
    EXPECT_TRUE(xxxii.pages[1].contains(QStringLiteral("REMUNERAÇÃO")));
    EXPECT_TRUE(xxxii.pages[0].contains(QStringLiteral("Acórdão n.º 21/2005 - ZEV/AZ);")));

    const rpt::ReportDocument xli = print("TFrmAnexoXLI");
    // A negative VALOR keeps its sign: -12.5 prints as -12,50.
    EXPECT_TRUE(xli.pages[0].contains(QStringLiteral("-12,50")));
    const rpt::TextRun* month = xli.pages[0].find(QStringLiteral("Mês/Ano: 05/2015"));
    const rpt::TextRun* reference =
        xli.pages[0].find(QStringLiteral("(nos termos do art. 17, caput e parágrafos, da Portaria n.º 4.992/99"));
    const rpt::TextRun* expense = xli.pages[0].find(QStringLiteral("Identificação da Despesas"));
    ASSERT_TRUE(month && reference && expense);
    EXPECT_LT(month->rect.top(), reference->rect.top());
    // The reference line ends where the expense heading begins, with 0.01 of slack.
    EXPECT_LE(reference->rect.bottom(), expense->rect.top() + 0.01);
}

// Each of the twelve prints lines on the demo, for one entity and consolidated.
TEST(TypedDataAnnexesDemo, EveryAnnexPrintsLinesConsolidatedAndForOneEntity)
{
    // DemoSession supplies the demo database, a data module and the recording sink that each print
    // goes to.
    annextest::DemoSession demo(QStringLiteral("typed-demo"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    for (const char* form : kTypedDataAnnexes) {
        const AnnexDescription* d = findAnnex(QString::fromLatin1(form));
        ASSERT_NE(d, nullptr) << form;
        for (const char* entity : {"0", "1"}) {
            AnnexChoice choice;
            choice.month = QStringLiteral("05");
            choice.entityCode = QString::fromLatin1(entity);
            // Clearing first makes the size check below count this print alone.
            sink.entries.clear();
            printAnnex(*d, dataModule, choice, kTypedDataPrintedAt);
            ASSERT_EQ(sink.entries.size(), 1);
            // The document is copied out because the sink is cleared before the second print.
            const rpt::ReportDocument doc = sink.entries[0].document;
            // the same annex with its rows left out prints fewer lines
            sink.entries.clear();
            printAnnex(annextest::withoutRows(*d), dataModule, choice, kTypedDataPrintedAt);
            ASSERT_EQ(sink.entries.size(), 1);
            // On failure the line texts are dumped, joined by '|', to show what printed.
            EXPECT_GT(doc.lines().size(), sink.entries[0].document.lines().size())
                << form << " entity " << entity << "\n" << doc.lines().join(QLatin1Char('|')).toStdString();
            // the sums of VII and VIII hold typed amounts, not only zeros
            if (d->query(AnnexQueryInputs{}).contains(QStringLiteral("Coalesce"))) {
                // Fewer than 32 zero cells means at least one of the 32 sums is not zero.
                EXPECT_LT(doc.lines().count(QStringLiteral("0,00")), 32) << form << " entity " << entity;
            }
        }
    }
}

// Pictures of a page of Annexes VII, XXX and XXXIV on the demo.
TEST(TypedDataAnnexesDemo, DISABLED_PicturesOfAnnexesVIIXXXAndXXXIV)
{
    // The DISABLED_ prefix keeps this test out of normal runs. It writes one PNG per annex into
    // the pictures folder.
    const QString pictures = testsupport::picturesFolder();
    annextest::DemoSession demo(QStringLiteral("typed-picture"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    AnnexChoice choice;
    choice.month = QStringLiteral("05");
    for (const char* form : {"TFrmAnexoVII", "TFrmAnexoXXX", "TFrmAnexoXXXIV"}) {
        sink.entries.clear();
        printAnnex(*findAnnex(QString::fromLatin1(form)), dataModule, choice, kTypedDataPrintedAt);
        ASSERT_EQ(sink.entries.size(), 1);
        // mid(9) drops the nine letters of "TFrmAnexo", so "TFrmAnexoVII" becomes "vii" in
        // annex-vii-page.png.
        const QString name = QString::fromLatin1(form).mid(9).toLower();
        rpt::pageImage(sink.entries[0].document, 0, 100)
            .save(pictures + QStringLiteral("/annex-%1-page.png").arg(name));
    }
}

} // namespace
