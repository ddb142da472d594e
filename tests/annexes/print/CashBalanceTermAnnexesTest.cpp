// The cash-balance term: its tags, its one row of balances on a small seeded
// database (golden paged documents) and its print on the demo municipality.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexPrinter.h"
#include "annexes/print/CashBalanceTerm.h"
#include "core/MainDataModule.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/Golden.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace annex;

namespace {

// The value function knows only "ano" and "mes" and returns an empty string for any other tag
// name.
TEST(CashBalanceTermText, TagsAreReplacedFromLeftToRight)
{
    const auto value = [](const QString& tag) -> QString {
        if (tag == QLatin1String("ano"))
            return QStringLiteral("2016");
        if (tag == QLatin1String("mes"))
            return QStringLiteral("Maio");
        return {};
    };
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"Em <mes> de <ano>.", "Em Maio de 2016."},
        {"<ano><ano>", "20162016"},
        {"sem marcas", "sem marcas"},
        {"a <desconhecida> b", "a  b"},          // an unknown tag disappears with its brackets
        {"a <ANO> b", "a  b"},                   // names are compared exactly
        {"a <> b", "a  b"},
        {"x > y <ano>", "x > y 2016"},           // a lone closing bracket is text
        {"valor <ano e resto", "valor <ano e resto"},   // no closing bracket: kept as written
        {"<ano> e <mes", "2016 e <mes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceTags(QString::fromUtf8(c.text), value).toStdString(), std::string(c.printed)) << c.text;
}

// Decimal(value, 2) holds hundredths: 123456 is 1234.56. Zero prints empty words, a negative
// amount puts the sign before "R$" and spells out the absolute value, and exactly a million reads
// "de reais".
TEST(CashBalanceTermText, AmountsPrintWithTheirWords)
{
    EXPECT_EQ(termAmount(Decimal(123456, 2)), QStringLiteral("R$1.234,56 (um mil, duzentos e trinta e quatro reais e "
                                                             "cinquenta e seis centavos)"));
    EXPECT_EQ(termAmount(Decimal(0, 2)), QStringLiteral("R$0,00 ()"));
    EXPECT_EQ(termAmount(Decimal(-150, 2)), QStringLiteral("-R$1,50 (um real e cinquenta centavos)"));
    EXPECT_EQ(termAmount(Decimal(100000000, 2)), QStringLiteral("R$1.000.000,00 (um milhão de reais)"));
}

// Two entities with a cash and a bank account each (the cash account of
// entity 1 also moves after the months printed, on the last day of May and on
// 29 February), a third entity with a bank account only, and an account
// whose ledger code begins "3112" (a bank account, not cash).
const char* const Seed[] = {
    "INSERT INTO CADCLI (CLNT1, CID, EMPRESA, MEXER) VALUES ('Prefeitura Municipal de Teste', 'Cuiabá', 1, '2016')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE) VALUES (1, 'Prefeitura Municipal de Teste', 'T', '1111')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE) VALUES (2, 'Câmara Municipal de Teste', 'T', '2222')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE) VALUES (3, 'Fundo de Previdência de Teste', 'T', '3333')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (1, 1, '31110000001')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (2, 1, '11112000000')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (3, 2, '31110000002')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (4, 2, '31120000000')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO) VALUES (5, 3, '11113000000')",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '01.01.2016', 0, 1500.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '10.02.2016', 250.50, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '29.02.2016', 0, 1000.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '01.03.2016', 0, 300.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '15.05.2016', 100.00, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (1, '01.06.2016', 0, 5000.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (2, '02.01.2016', 0, 1000000.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (2, '20.05.2016', 1.00, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (2, '31.05.2016', 0, 1.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (2, '01.06.2016', 500.00, 0)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (3, '10.03.2016', 0, 0.01)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (4, '15.03.2016', 0, 2000001.00)",
    "INSERT INTO ORDCAI (CONTA, DTLAN, DEBIT, CREDI) VALUES (5, '10.04.2016', 0, 700.00)",
};

// The database is seeded once and shared without copying; every test only reads it.
class CashBalanceTerm : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = new QString(testsupport::freshDatabase(QStringLiteral("cash-balance-term")));
        db::Connection connection;
        connection.open(testsupport::paramsFor(*database));
        // The statements run one by one with no explicit transaction.
        for (const char* statement : Seed)
            connection.execute(QString::fromUtf8(statement));
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }
    void SetUp() override
    {
        folder = annextest::testFolder(QStringLiteral("term-"));
        // Each test gets its own folder, but all of them open the same database.
        dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
        dataModule->connection.open(testsupport::paramsFor(*database));
    }

    // The term printed for a month and an entity ("0": all), as the paged document.
    rpt::RecordingSink::Entry print(const char* month, const char* entity, bool signatures = false)
    {
        AnnexChoice choice;
        choice.month = QString::fromLatin1(month);
        choice.entityCode = QString::fromLatin1(entity);
        choice.leftSignature = choice.centreSignature = choice.rightSignature = signatures;
        return annextest::printed(QStringLiteral("TFrmTermo"), *dataModule, choice,
                                  QDateTime(QDate(2016, 6, 3), QTime(10, 0)));
    }

    // The lines are joined with spaces, so a phrase that wraps across text runs is still found.
    static QString text(const rpt::RecordingSink::Entry& e) { return e.document.lines().join(u' '); }

    static QString* database;
    QString folder;
    std::unique_ptr<MainDataModule> dataModule;
};

QString* CashBalanceTerm::database = nullptr;

// The document as text: the page setup and preview settings, then each run
// with its page, top, alignment and weight.
QByteArray described(const rpt::RecordingSink::Entry& e)
{
    // The first line describes the page and the preview settings. Each run then gets its page, its
    // top with one decimal, its alignment, a bold mark and its text.
    const rpt::ReportDocument& d = e.document;
    QString out = QStringLiteral("page %1x%2 %3, zoom %4, pdf %5\n")
                      .arg(d.pageSize.width())
                      .arg(d.pageSize.height())
                      .arg(d.orientation == QPageLayout::Portrait ? "portrait" : "landscape")
                      .arg(e.settings.zoomPercent)
                      .arg(e.settings.allowSaveAsPdf ? "yes" : "no");
    // run.align is cast to int and used as an index into these four names.
    const char* const aligns[] = {"left", "center", "right", "justify"};
    for (int p = 0; p < d.pageCount(); ++p)
        for (const rpt::TextRun& run : d.pages[p].texts())
            out += QStringLiteral("%1 %2 %3%4 | %5\n")
                       .arg(p + 1)
                       .arg(run.rect.top(), 0, 'f', 1)
                       .arg(aligns[int(run.align)])
                       .arg(run.font.bold ? " bold" : "")
                       .arg(run.text);
    return out.toUtf8();
}

// The described document equals tests/data/golden/cash-balance-term/<name>.txt
// (with ZEVAZ_UPDATE_GOLDEN=1, the golden file is written instead).
void expectGolden(const rpt::RecordingSink::Entry& e, const QString& name)
{
    const QString golden = QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/cash-balance-term/") + name + QStringLiteral(".txt");
    testsupport::expectMatchesGolden(described(e), golden);
}

// The cash and bank totals add up to R$3.003.150,51: 2.449,51 + 3.000.701,00.
TEST_F(CashBalanceTerm, ConsolidatedCoversEveryEntityUpToTheMonthsLastDay)
{
    const auto e = print("05", "0");
    const QString t = text(e);
    // cash: 1500,00 - 250,50 + 1000,00 + 300,00 - 100,00 + 0,01 (June ignored)
    EXPECT_TRUE(t.contains(QStringLiteral("R$2.449,51 (dois mil, quatrocentos e quarenta e nove reais e cinquenta e um "
                                          "centavos)")))
        << t.toStdString();
    // bank: 1.000.000,00 - 1,00 + 1,00 (31/05 included) + 2.000.001,00 (code "3112") + 700,00
    EXPECT_TRUE(t.contains(QStringLiteral("R$3.000.701,00 (três milhões, setecentos e um reais)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("R$3.003.150,51 (três milhões, três mil, cento e cinquenta reais e cinquenta "
                                          "e um centavos)")))
        << t.toStdString();
    // The term fits one portrait page, opens at 100% zoom and does not offer saving as PDF.
    EXPECT_EQ(e.document.pageCount(), 1);
    EXPECT_EQ(e.document.orientation, QPageLayout::Portrait);
    EXPECT_EQ(e.settings.zoomPercent, 100);
    EXPECT_FALSE(e.settings.allowSaveAsPdf);
    expectGolden(e, QStringLiteral("consolidated-may"));
}

// Entity 1 loses chamber account 3's 0,01 from its cash (2.449,50) and keeps only bank account 2
// (1.000.000,00), for a total of 1.002.449,50.
TEST_F(CashBalanceTerm, OneEntityCountsOnlyItsAccounts)
{
    const auto e = print("05", "1");
    const QString t = text(e);
    EXPECT_TRUE(t.contains(QStringLiteral("importância de R$2.449,50 (dois mil, quatrocentos e quarenta e nove reais e "
                                          "cinquenta centavos)")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("importância de R$1.000.000,00 (um milhão de reais)"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("valor de R$1.002.449,50 (um milhão, dois mil, quatrocentos e quarenta e "
                                          "nove reais e cinquenta centavos).")))
        << t.toStdString();
    EXPECT_TRUE(e.document.pages[0].contains(QStringLiteral("Prefeitura Municipal de Teste  (Cód. TCE - 1111)")));
    expectGolden(e, QStringLiteral("entity-1-may"));

    // an entity with a bank account only: its total is its bank balance
    const QString bankOnly = text(print("05", "3"));
    EXPECT_TRUE(bankOnly.contains(QStringLiteral("moeda corrente a importância de R$0,00 (), da mesma")))
        << bankOnly.toStdString();
    EXPECT_TRUE(bankOnly.contains(QStringLiteral("valor de R$700,00 (setecentos reais)."))) << bankOnly.toStdString();
}

// Up to 29 February, account 1 gives 1500,00 - 250,50 + 1000,00 = 2.249,50; the 1000,00 on the
// 29th is included.
TEST_F(CashBalanceTerm, FebruaryOfALeapYearRunsToThe29th)
{
    const auto e = print("02", "1");
    const QString t = text(e);
    EXPECT_TRUE(t.contains(QStringLiteral("R$2.249,50 (dois mil, duzentos e quarenta e nove reais e cinquenta "
                                          "centavos)")))
        << t.toStdString();
    EXPECT_TRUE(e.document.pages[0].contains(QStringLiteral("Mês/Ano: 02/2016")));
    expectGolden(e, QStringLiteral("entity-1-february"));
}

// Entity 2 has no movement in January, so the cash, the bank and the total all print as R$0,00 ().
TEST_F(CashBalanceTerm, AMonthWithoutMovementsPrintsZeroWithEmptyWords)
{
    const auto e = print("01", "2");
    const QString t = text(e);
    EXPECT_EQ(t.count(QStringLiteral("R$0,00 ()")), 3) << t.toStdString();
    expectGolden(e, QStringLiteral("entity-2-january"));
}

TEST_F(CashBalanceTerm, PrintingTwiceGivesTheSameText)
{
    const auto first = print("05", "0");
    const auto second = print("05", "0");
    // The same document twice means nothing left over from the first print changes the second.
    EXPECT_EQ(first.document.lines(), second.document.lines());
    EXPECT_TRUE(second.document.lines().join(u' ').contains(QStringLiteral("R$2.449,51")));
    // No '<' may remain, so every tag in the term's text was replaced.
    EXPECT_FALSE(second.document.lines().join(u' ').contains(u'<'));
}

// "mes" is the month's name as the shared routine writes it (March without
// the cedilla); "ano" the fiscal year of the client record.
TEST_F(CashBalanceTerm, MonthAndYearTagsReadTheChosenMonthAndTheFiscalYear)
{
    // The description is copied and its adjust step wrapped, so the built definition runs first
    // and its first detail text is then replaced. Entity 3's only movement is in April, so its
    // March total is R$0,00 () and the unknown <outra> vanishes.
    AnnexDescription term = *findAnnex(QStringLiteral("TFrmTermo"));
    const auto built = term.adjust;
    term.adjust = [built](rpt::ReportDefinition& r) {
        built(r);
        r.detail.elements[0].text = QStringLiteral("Em <mes> de <ano>: <saldototal><outra>.");
    };
    rpt::RecordingSink sink;
    // The recording sink receives the print while the scope lasts.
    rpt::ScopedSink scope(&sink);
    AnnexChoice choice;
    choice.month = QStringLiteral("03");
    choice.entityCode = QStringLiteral("3");
    printAnnex(term, *dataModule, choice);
    ASSERT_EQ(sink.entries.size(), 1);
    EXPECT_TRUE(sink.entries[0].document.pages[0].contains(QStringLiteral("Em Marco de 2016: R$0,00 ().")))
        << sink.entries[0].document.lines().join(u'|').toStdString();
}

// A picture of the term's page for a person to look at; taken by
// take-pictures.
TEST_F(CashBalanceTerm, DISABLED_PictureOfThePage)
{
    // The DISABLED_ prefix makes googletest skip this test unless disabled tests are asked for.
    const QString pictures = testsupport::picturesFolder();
    const auto e = print("05", "1", true);
    ASSERT_TRUE(rpt::pageImage(e.document, 0, 100).save(QDir(pictures).filePath(QStringLiteral("cash-balance-term.png"))));
}

TEST(CashBalanceTermDemo, PrintsForMayConsolidatedAndForOneEntityFromTheAnnexWindow)
{
    // The demo session has its own data module and recording sink, and its data is for 2015.
    annextest::DemoSession demo(QStringLiteral("term-demo"));
    MainDataModule& dataModule = demo.dataModule;
    rpt::RecordingSink& sink = demo.sink;
    AnnexWindow w(dataModule);
    w.show();
    w.monthList()->setCurrentIndex(4);
    // Item 30 is the term: both prints must carry its title.
    w.chooseItem(w.annexList()->item(30));
    // The first print is consolidated; the second, for entity 2, follows once the entity is
    // chosen.
    w.print();
    w.entityButton()->setChecked(true);
    w.entityEdit()->setText(QStringLiteral("2"));
    w.print();
    ASSERT_EQ(sink.entries.size(), 2);
    QStringList totals;
    for (const auto& e : sink.entries) {
        const QString t = e.document.lines().join(u' ');
        EXPECT_TRUE(t.contains(QStringLiteral("Termo de Verificação de Saldo"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Mês/Ano: 05/2015"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Por ser verdade, firmamos o presente."))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("R$0,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral(" reais"))) << t.toStdString();
        const qsizetype at = t.indexOf(QStringLiteral("valor de R$"));
        ASSERT_GE(at, 0) << t.toStdString();
        // Keeps the text from "valor de R$" up to the first ')' after it, so the two totals can be
        // compared.
        totals << t.mid(at, t.indexOf(u')', at) - at);
    }
    EXPECT_NE(totals[0], totals[1]);
}

} // namespace
