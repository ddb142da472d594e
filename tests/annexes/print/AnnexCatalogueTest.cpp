// The annexes drawn from the accounting tables printed on a small seeded
// database: their paged documents against golden copies (text runs per page),
// an empty month, one annex as PDF read back, the layout kinds of the printer
// (a block per record, groups kept together) and the signature question.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexDescription.h"
#include "annexes/print/AnnexPrinter.h"
#include "core/MainDataModule.h"
#include "core/MainDataModuleRecordSets.h"
#include "platform/data/Packet.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/ReportLayout.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace annex;

namespace {

// Unparseable text gives a default-constructed Decimal instead of stopping the seed.
Value amount(const char* text)
{
    return Value(Decimal::parse(QString::fromLatin1(text)).value_or(Decimal()));
}

// The seed literals carry accented characters, so they are decoded as UTF-8.
Value text(const char* utf8)
{
    return Value(QString::fromUtf8(utf8));
}

// The print time is fixed, so the date in the golden pages ("03 de junho de 2015.") is the same on
// every run.
const QDateTime PrintedAt(QDate(2015, 6, 3), QTime(14, 30, 5));

// Two entities in 2015 with their office holders, and in May: a transfer
// granted by each (commitments on 3237.01), a transfer received by each
// (revenues on 3237.02 naming it), an advance of each with its accounts
// rendered (twice for the city hall), a per diem of each and the balance of
// one extra-budgetary account of each.
void seed(db::Connection& c)
{
    // Each statement runs with positional '?' parameters bound from the value list in order.
    const auto run = [&c](const char* sql, const QList<Value>& values) { c.execute(QString::fromUtf8(sql), values); };
    // MEXER carries the year 2015, which the printed "Mês/Ano: MM/2015" lines show.
    run("INSERT INTO CADCLI (CLNT1, CGC, EMPRESA, MEXER) VALUES (?, ?, 1, '2015')",
        {text("Município de Vale Verde"), text("01.234.567/0001-89")});
    // One parameterised insert serves both entities; MNOME, the RG and the phone are fixed, and
    // the mandate runs from 2013 to 2016.
    const char* insertEntity =
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE, CGC, NOME_AUTORID, CARGO_AUTORID, CPF_AUTORID, "
        "RG_AUTORID, END_AUTORID, FONE_AUTORID, FILIACAO_AUTORID, EMAIL_AUTORID, INIMANDATO_AUTORID, "
        "FIMMANDATO_AUTORID, NOME_CONT, CPF_CONT) VALUES (?, ?, 'T', ?, ?, ?, ?, ?, '123456 SSP/MT', ?, "
        "'(65)3322-1100', ?, ?, '2013', '2016', ?, ?)";
    run(insertEntity, {Value(1), text("Prefeitura Municipal de Vale Verde"), text("1111"), text("01.234.567/0001-89"),
                       text("Antônio Carlos Ribeiro"), text("Prefeito Municipal"), text("111.222.333-96"),
                       text("Rua das Palmeiras, 10"), text("João Ribeiro e Ana Ribeiro"), text("prefeito@valeverde.mt.gov.br"),
                       text("Célia Maria Duarte"), text("222.333.444-05")});
    // The chamber has no accountant, so the last two values are null.
    run(insertEntity, {Value(2), text("Câmara Municipal de Vale Verde"), text("2222"), text("02.345.678/0001-90"),
                       text("Luiz Fernando Prado"), text("Presidente da Câmara"), text("333.444.555-14"),
                       text("Avenida Brasil, 200"), text("Pedro Prado e Rosa Prado"), text("presidente@camaravv.mt.gov.br"),
                       Value(), Value()});

    run("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('32370101', ?)", {text("Transferências Concedidas")});
    run("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('32370201', ?)", {text("Transferências Recebidas")});
    const char* creditor = "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (?, ?, ?)";
    run(creditor, {Value(1), text("Consórcio Intermunicipal de Saúde"), text("04.111.222/0001-30")});
    run(creditor, {Value(2), text("Associação de Pais e Amigos dos Excepcionais"), text("03.222.333/0001-41")});
    run(creditor, {Value(3), text("Maria Aparecida Nogueira"), text("123.456.789-09")});

    // Each entity gets three allocations numbered from base = entity * 10: entity 1 gets 10, 11
    // and 12, entity 2 gets 20, 21 and 22. Only the first, on 32370101, is marked extra-budgetary
    // ('S').
    const char* allocation = "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, CATEC) VALUES (?, ?, ?, ?, ?)";
    const char* commitment = "INSERT INTO DESPES (PKEMP, EMPRESA, FICHA, NEMPG, DATAE, TPEM, CODIF, VADEM, CATEC, PRODU) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Indexed by entity - 1, so the city hall grants 48750.35 and the chamber 12500.00.
    const char* grants[] = {"48750.35", "12500.00"};
    for (int entity = 1; entity <= 2; ++entity) {
        const int base = entity * 10;
        // The city hall's transactions start on 7 May and the chamber's on 8 May; the other
        // transactions are offset from this day.
        const QDate day(2015, 5, 6 + entity);
        run(allocation, {Value(base), Value(entity), text("32370101"), text("S"), text("3.3.50.41.00")});
        run(allocation, {Value(base + 1), Value(entity), text("33903000"), text("N"), text("3.3.90.30.00")});
        run(allocation, {Value(base + 2), Value(entity), text("33901400"), text("N"), text("3.3.90.14.00")});
        run("INSERT INTO RECDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (?, ?, '32370201', 'S')", {Value(base), Value(entity)});

        // The granted transfer: PKEMP is the allocation number as text and NEMPG is 301 or 302.
        // The creditor code equals the entity, so each entity pays a different creditor.
        run(commitment, {Value(QString::number(base)), Value(entity), Value(base), Value(QString::number(300 + entity)),
                         Value(day), text("OR"), Value(entity), amount(grants[entity - 1]), text("3.3.50.41.00"),
                         text("Lei Municipal nº 1.350/2015 - repasse de custeio")});
        // ENTIDADEORIGEM = 3 - entity maps 1 to 2 and 2 to 1, so each entity receives 7000.00 from
        // the other on the same day.
        run("INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, ENTIDADEORIGEM, ENTIDADEDESTINO, DTLAN, VALOR, HISTO) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {Value(entity), Value(3 - entity), Value(entity), Value(day), amount("7000.00"), text("Duodécimo")});
        // Received one day later: 7000.00 by the city hall and 6500.50 by the chamber. The
        // signature test looks for exactly these two amounts.
        run("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, HISTO, TRANSFENTIDADE) VALUES (?, ?, ?, ?, ?, ?)",
            {Value(entity), Value(base), Value(day.addDays(1)), amount(entity == 1 ? "7000.00" : "6500.50"),
             text("Repasse financeiro de maio"), Value(entity)});

        // The advance, of type "AD", is paid to creditor 3 two days after the entity's day.
        run(commitment, {Value(QString::number(base + 1)), Value(entity), Value(base + 1), Value(QString::number(310 + entity)),
                         Value(day.addDays(2)), text("AD"), Value(3), amount("1500.00"), text("3.3.90.30.00"),
                         text("Adiantamento")});
        // One accounts-rendered row per advance, plus a second one for the city hall.
        run("INSERT INTO DESPESAD (PKEMP, NUMSUB) VALUES (?, 1)", {Value(base + 1)});
        if (entity == 1)
            run("INSERT INTO DESPESAD (PKEMP, NUMSUB) VALUES (?, 2)", {Value(base + 1)});

        // The per diem commitment comes three days after the entity's day and has the same 840.00
        // as its detail row.
        run(commitment, {Value(QString::number(base + 2)), Value(entity), Value(base + 2), Value(QString::number(320 + entity)),
                         Value(day.addDays(3)), text("OR"), Value(3), amount("840.00"), text("3.3.90.14.00"), text("Diárias")});
        // The trip covers 3.5 days, leaving four days after the entity's day and returning seven
        // days after it.
        run("INSERT INTO TCMCE_DIARIA (PKEMP, NUMSUB, NOME, VLR_TOTAL, CIDADE, UF, MOTIVO, QTD, DT_SAIDA, DT_CHEGADA) "
            "VALUES (?, 1, ?, ?, ?, 'MT', ?, ?, ?, ?)",
            {Value(base + 2), text("Maria Aparecida Nogueira"), amount("840.00"), text(entity == 1 ? "Cuiabá" : "Sinop"),
             text("Entrega da prestação de contas ao Tribunal de Contas"), amount("3.5"), Value(day.addDays(4)),
             Value(day.addDays(7))});

        // May balances for the entity's UG follow initial + credits - debits = final: entity 1 has
        // 1200.00 + 350.10 - 500.00 = 1050.10, and entity 2 has 1200.00 + 80.00 - 500.00 = 780.00.
        run("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) "
            "VALUES (?, '05', '21881010100', ?, ?, ?, ?)",
            {Value(entity), amount("1200.00"), amount(entity == 1 ? "350.10" : "80.00"), amount("500.00"),
             amount(entity == 1 ? "1050.10" : "780.00")});
    }
    // The title and the EXTRA row of the account are inserted once and shared by both entities'
    // balances.
    run("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('21881010100', ?)", {text("Consignações - INSS")});
    run("INSERT INTO EXTRA (BALCO_TCE) VALUES ('21881010100')", {});
}

// The pages of a document as text: a line per text run in reading order.
QString pagesText(const rpt::ReportDocument& document)
{
    // Pages are numbered from 1 in the separator line, and each text run goes on its own line
    // under it.
    QString out;
    for (int i = 0; i < document.pageCount(); ++i) {
        out += QStringLiteral("=== página %1 ===\n").arg(i + 1);
        for (const QString& line : document.pages[i].lines())
            out += line + QLatin1Char('\n');
    }
    return out;
}

// Compares with tests/data/golden/annexes/<name>.txt (with
// ZEVAZ_UPDATE_GOLDEN=1, the golden file is written instead).
void expectGolden(const QString& name, const QString& actual)
{
    // The text is compared as UTF-8 bytes; the golden path is built from the data folder macro and
    // the annex name.
    testsupport::expectMatchesGolden(actual.toUtf8(),
                                     QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/annexes/") + name + QStringLiteral(".txt"));
}

// The database is seeded once per suite, and each test works on its own copy of the file, so
// nothing one test writes reaches the next.
class AnnexPrints : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The path is held in a static pointer because the suite setup is static; it is freed in
        // TearDownTestSuite.
        seeded = new QString(testsupport::freshDatabase(QStringLiteral("annex-seeded")));
        db::Connection c;
        c.open(testsupport::paramsFor(*seeded));
        // The seed is committed and the connection closed before any test copies the file, so each
        // copy holds the whole seed.
        c.startTransaction();
        seed(c);
        c.commit();
        c.close();
    }
    static void TearDownTestSuite()
    {
        delete seeded;
        seeded = nullptr;
    }

    void SetUp() override
    {
        folder = annextest::testFolder(QStringLiteral("annexprint-"));
        // The data module is given a callback that returns this folder, which is where the
        // signature test saves its packet for the window to read.
        QFile::copy(*seeded, folder + QStringLiteral("annexes.fdb"));
        dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
        dataModule->connection.open(testsupport::paramsFor(folder + QStringLiteral("annexes.fdb")));
    }

    // Signatures of the city hall on the left and the right.
    void signaturesOfTheCityHall()
    {
        // Fills the in-memory signature record set with one row for entity "1" (a string code),
        // with the left and right blocks enabled.
        data::RecordSet& s = dataModule->reportSignatures;
        s.setFields(maindata::signatureFields());
        s.append();
        s.setValue(QStringLiteral("COD_EMPRESA"), Value("1"));
        s.setValue(QStringLiteral("FAZ_ESQUERDA"), Value(true));
        s.setValue(QStringLiteral("NOME_ESQUERDA"), text("Antônio Carlos Ribeiro"));
        s.setValue(QStringLiteral("CARGO_ESQUERDA"), text("Prefeito Municipal"));
        s.setValue(QStringLiteral("CPF_ESQUERDA"), text("111.222.333-96"));
        s.setValue(QStringLiteral("FAZ_DIREITA"), Value(true));
        s.setValue(QStringLiteral("NOME_DIREITA"), text("Célia Maria Duarte"));
        s.setValue(QStringLiteral("CARGO_DIREITA"), text("Contadora"));
        s.setValue(QStringLiteral("CPF_DIREITA"), text("222.333.444-05"));
        s.post();
    }

    // Entity "0" asks for the consolidated print. Left and right signatures are always requested,
    // and only the paged document is returned.
    rpt::ReportDocument print(const QString& printForm, const QString& month, const QString& entity = QStringLiteral("0"))
    {
        AnnexChoice choice;
        choice.month = month;
        choice.entityCode = entity;
        choice.leftSignature = true;
        choice.rightSignature = true;
        return annextest::printed(printForm, *dataModule, choice, PrintedAt).document;
    }

    static QString* seeded;
    QString folder;
    std::unique_ptr<MainDataModule> dataModule;
};

QString* AnnexPrints::seeded = nullptr;

// Each of the six forms is printed twice for May: consolidated, and for entity 1 under the golden
// name with "-entidade-1".
TEST_F(AnnexPrints, EachAnnexPrintsItsGoldenPagesConsolidatedAndForOneEntity)
{
    signaturesOfTheCityHall();
    const char* forms[] = {"TFrmAnexoI", "TFrmAnexoIV", "TFrmAnexoV", "TFrmAnexoVI", "TFrmAnexoIX", "TFrmAnexoX"};
    for (const char* form : forms) {
        expectGolden(QString::fromLatin1(form), pagesText(print(QString::fromLatin1(form), QStringLiteral("05"))));
        expectGolden(QString::fromLatin1(form) + QStringLiteral("-entidade-1"),
                     pagesText(print(QString::fromLatin1(form), QStringLiteral("05"), QStringLiteral("1"))));
    }
}

// February has no movements. Each phrase must be found on the single page or in the whole text,
// and the May grant of 48.750,35 must not appear.
TEST_F(AnnexPrints, AnEmptyMonthPrintsHeadingsDateAndSignaturesOnly)
{
    signaturesOfTheCityHall();
    const rpt::ReportDocument document = print(QStringLiteral("TFrmAnexoIV"), QStringLiteral("02"));
    ASSERT_EQ(document.pageCount(), 1);
    const rpt::Page& page = document.pages[0];
    for (const char* shown : {"ANEXO IV", "Mês/Ano: 02/2015", "Entidade Beneficiária", "Fundamento Legal",
                              "03 de junho de 2015.", "Antônio Carlos Ribeiro", "Célia Maria Duarte", "Página 1 de 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(shown)) || pagesText(document).contains(QString::fromUtf8(shown)))
            << shown << "\n" << pagesText(document).toStdString();
    EXPECT_FALSE(pagesText(document).contains(QStringLiteral("48.750,35")));
    expectGolden(QStringLiteral("TFrmAnexoIV-vazio"), pagesText(document));
}

TEST_F(AnnexPrints, AnAnnexWrittenAsPdfReadsBackWithItsLines)
{
    // The test is skipped rather than failed when pdftotext is not on the path.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const rpt::ReportDocument document = print(QStringLiteral("TFrmAnexoIV"), QStringLiteral("05"));
    const QString pdf = folder + QStringLiteral("anexo-iv.pdf");
    QString error;
    ASSERT_TRUE(rpt::writePdf(document, pdf, &error)) << error.toStdString();
    QProcess process;
    // "-layout" keeps the columns on one line, and "-" writes the text to standard output.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // The wait is limited to 30000 ms.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* expected : {"ANEXO IV", "Consórcio Intermunicipal de Saúde", "48.750,35", "12.500,00",
                                 "Mês/Ano: 05/2015", "03 de junho de 2015."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // pdftotext ends each page with a form feed, so the form feeds count the pages in the PDF.
    EXPECT_EQ(text.count(QLatin1Char('\f')), document.pageCount());
}

// A description of the printer's own kinds, on records held in memory.
struct MemoryAnnex {
    data::RecordSet rows{{data::FieldDef::text(QStringLiteral("GRUPO"), 20), data::FieldDef::text(QStringLiteral("NOME"), 60),
                          data::FieldDef::decimal(QStringLiteral("VALOR"), 15, 2), data::FieldDef::date(QStringLiteral("DATA"))}};
    data::RecordSet heading{maindata::headerFields()};

    MemoryAnnex()
    {
        heading.append();
        heading.setValue(QStringLiteral("NOME_ENTIDADE"), text("Prefeitura Municipal de Vale Verde"));
        heading.post();
    }

    void add(const QString& group, const QString& name, const char* value, const QDate& date)
    {
        // Values go in field order: GRUPO, NOME, VALOR, DATA.
        rows.appendRecord({Value(group), Value(name), amount(value), Value(date)});
    }

    rpt::ReportDocument layOut(const AnnexDescription& d)
    {
        // Both sources are locals whose addresses go into the inputs, so they exist only for this
        // call.
        rpt::RecordSetSource detail(rows);
        rpt::RecordSetSource head(heading);
        rpt::ReportInputs inputs;
        inputs.data = &detail;
        inputs.sources.insert(kHeadingSource, &head);
        inputs.printedAt = PrintedAt;
        return rpt::layOut(annexReport(d), inputs);
    }

    // GRUPO is the group field, which the GroupsKeptTogether layout uses. The amount and date
    // formats give the "1.234,50" and "02/05/2015" text checked below.
    static AnnexDescription description(AnnexLayout layout)
    {
        AnnexDescription d;
        d.printForm = QStringLiteral("TFrmAnexoTeste");
        d.label = QStringLiteral("ANEXO TESTE");
        d.title = QStringLiteral("Demonstrativo de teste");
        d.columns = {
            {{"Grupo"}, "GRUPO", 40},
            {{"Nome"}, "NOME", 120},
            {{"Valor R$"}, "VALOR", 40, rpt::Align::Right, kAmountFormat},
            {{"Data"}, "DATA", 30, rpt::Align::Center, kDateFormat},
        };
        d.layout = layout;
        d.groupField = QStringLiteral("GRUPO");
        return d;
    }
};

using annextest::pageOf;

// Record i goes in group G(i % 3) on day i % 28 + 1 of May. Record 1 is therefore "G1", "Servidor
// 01", 1.234,50 on 02/05/2015, and forty of them need more than one page.
TEST(AnnexLayouts, ABlockPerRecordPrintsEachColumnAsALabelledLineAndNeverSplitsABlock)
{
    MemoryAnnex annex;
    for (int i = 1; i <= 40; ++i)
        annex.add(QStringLiteral("G%1").arg(i % 3), QStringLiteral("Servidor %1").arg(i, 2, 10, QLatin1Char('0')),
                  "1234.5", QDate(2015, 5, i % 28 + 1));
    const rpt::ReportDocument document = annex.layOut(MemoryAnnex::description(AnnexLayout::BlockPerRecord));
    ASSERT_GT(document.pageCount(), 1);
    const rpt::Page& first = document.pages[0];
    // the heading strip gives way to the labels of each block
    const QStringList lines = first.lines();
    // The block reads as eight lines, starting three before the name: the Grupo label, its value,
    // the Nome label, then the name.
    const qsizetype at = lines.indexOf(QStringLiteral("Servidor 01"));
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines.mid(at - 3, 8),
              (QStringList{"Grupo", "G1", "Nome", "Servidor 01", "Valor R$", "1.234,50", "Data", "02/05/2015"}))
        << lines.join(QLatin1Char('|')).toStdString();
    // four labelled lines per record, every block whole on one page
    for (int i = 1; i <= 40; ++i) {
        const QString name = QStringLiteral("Servidor %1").arg(i, 2, 10, QLatin1Char('0'));
        const int page = pageOf(document, name);
        ASSERT_GE(page, 0) << name.toStdString();
        // On the page that holds the name, the test searches for the nearest "Data" label below
        // it. A block split over two pages leaves no such label at the expected distance.
        const rpt::TextRun* nameRun = document.pages[page].find(name);
        const rpt::TextRun* dateLabel = nullptr;
        for (const rpt::TextRun& run : document.pages[page].texts())
            if (run.text == QLatin1String("Data") && run.rect.top() > nameRun->rect.top()
                && (!dateLabel || run.rect.top() < dateLabel->rect.top()))
                dateLabel = &run;
        ASSERT_NE(dateLabel, nullptr) << name.toStdString();
        // 9.0 points from the name to its date label, within 0.01.
        EXPECT_NEAR(dateLabel->rect.top() - nameRun->rect.top(), 9.0, 0.01) << name.toStdString();
    }
    EXPECT_EQ(document.pages.last().texts().isEmpty(), false);
}

// Twenty-eight rows of group A fill most of page 0. Group B's twelve rows would not fit in what is
// left, so the whole group must start on page 1.
TEST(AnnexLayouts, AGroupKeptTogetherStartsANewPageRatherThanSplit)
{
    MemoryAnnex annex;
    // a first group that fills most of the page, then one that would straddle it
    for (int i = 1; i <= 28; ++i)
        annex.add(QStringLiteral("Grupo A"), QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), "10", QDate(2015, 5, 4));
    for (int i = 1; i <= 12; ++i)
        annex.add(QStringLiteral("Grupo B"), QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), "20", QDate(2015, 5, 5));
    const rpt::ReportDocument together = annex.layOut(MemoryAnnex::description(AnnexLayout::GroupsKeptTogether));
    ASSERT_EQ(pageOf(together, QStringLiteral("A01")), 0);
    ASSERT_EQ(pageOf(together, QStringLiteral("A28")), 0);
    const int groupB = pageOf(together, QStringLiteral("Grupo B"));
    EXPECT_EQ(groupB, 1);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(pageOf(together, QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'))), groupB) << i;

    // the same lines without keeping groups together run on over the break
    const rpt::ReportDocument lines = annex.layOut(MemoryAnnex::description(AnnexLayout::Lines));
    EXPECT_EQ(pageOf(lines, QStringLiteral("B01")), 0);
    EXPECT_EQ(pageOf(lines, QStringLiteral("B12")), 1);
}

TEST_F(AnnexPrints, NoToTheSignatureQuestionPrintsNoBlocksWhileDefinedSignaturesPrint)
{
    // the chamber (2) has its signatures; the city hall (1) has none
    {
        data::RecordSet s(maindata::signatureFields());
        s.append();
        s.setValue(QStringLiteral("COD_EMPRESA"), Value("2"));
        s.setValue(QStringLiteral("FAZ_CENTRO"), Value(true));
        s.setValue(QStringLiteral("NOME_CENTRO"), text("Luiz Fernando Prado"));
        s.setValue(QStringLiteral("CARGO_CENTRO"), text("Presidente da Câmara"));
        s.post();
        // Saved as a packet in the test folder, where the window's data module looks for
        // signatures.
        data::Packet::save(s, folder + QStringLiteral("ASSINATURA_RELATORIO.XML"), data::Packet::Encoding::Ansi);
    }
    // The helper's scripted messages record every question asked, and its sink keeps every print.
    annextest::RefusingUserPrints prints;
    msg::ScriptedMessageService& messages = prints.messages;
    rpt::RecordingSink& sink = prints.sink;
    AnnexWindow w(*dataModule);
    w.show();
    // Index 4 is the month whose revenues of 7.000,00 and 6.500,50 appear in the prints below.
    w.monthList()->setCurrentIndex(4);
    w.chooseItem(w.annexList()->item(4));   // Annex V
    // With the entity button checked, the code typed in the entity edit chooses the entity.
    w.entityButton()->setChecked(true);

    w.entityEdit()->setText(QStringLiteral("1"));
    w.print();
    // Entity 1 has no row in the packet, so the signature question is asked once and the report
    // still prints.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Definir Assinaturas?"));
    ASSERT_EQ(sink.entries.size(), 1);
    const QString withoutBlocks = pagesText(sink.entries[0].document);
    EXPECT_TRUE(withoutBlocks.contains(QStringLiteral("7.000,00")));
    EXPECT_FALSE(withoutBlocks.contains(QStringLiteral("Luiz Fernando Prado")));

    w.entityEdit()->setText(QStringLiteral("2"));
    w.print();
    // The count stays at one because the chamber's row is found.
    EXPECT_EQ(messages.count(), 1);   // no question: the chamber has its signatures
    ASSERT_EQ(sink.entries.size(), 2);
    const QString withBlocks = pagesText(sink.entries[1].document);
    EXPECT_TRUE(withBlocks.contains(QStringLiteral("6.500,50")));
    EXPECT_TRUE(withBlocks.contains(QStringLiteral("Luiz Fernando Prado")));
    // the blocks are the only difference at the foot of the report
    EXPECT_GT(withBlocks.count(QLatin1Char('\n')), withoutBlocks.count(QLatin1Char('\n')));
}

} // namespace
