// The trial-balance annexes II and III: golden paged documents of a seeded
// month of two pages, the totals, the placing of balances, the year to date
// and the options of the annex window; and both annexes on the demo.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexDescription.h"
#include "annexes/print/AnnexPrinter.h"
#include "core/MainDataModule.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace annex;

namespace {

const QDateTime kTrialBalancePrintedAt(QDate(2015, 6, 3), QTime(10, 20, 30));

// The non-empty texts of the line that holds the run `first` (trimmed, left to right);
// empty when no run reads `first`.
QStringList lineOf(const rpt::Page& page, const QString& first)
{
    const QList<rpt::TextRun> runs = page.texts();
    const auto start = std::find_if(runs.begin(), runs.end(), [&](const rpt::TextRun& r) { return r.text == first; });
    if (start == runs.end())
        return {};
    QList<rpt::TextRun> same;
    for (const rpt::TextRun& r : runs)
        if (std::abs(r.rect.top() - start->rect.top()) < 0.5 && r.rect.left() >= start->rect.left() - 0.5)
            same << r;
    std::sort(same.begin(), same.end(), [](const auto& a, const auto& b) { return a.rect.left() < b.rect.left(); });
    QStringList out;
    for (const rpt::TextRun& r : same)
        if (!r.text.trimmed().isEmpty())
            out << r.text.trimmed();
    return out;
}

// The paged documents are compared with tests/data/golden/annexes/<name>.
using annextest::expectGoldenPages;

class TrialBalanceAnnexes : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testsupport::tempDir(QStringLiteral("trialbal-") + test.left(30)) + QLatin1Char('/');
        dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
        dataModule->connection.open(
            testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("trialbal-") + test.left(30))));
    }

    void account(const char* code, const char* title, const char* group, const char* nature, const char* flag = nullptr)
    {
        dataModule->connection.execute(
            QStringLiteral("UPDATE OR INSERT INTO CONPLA_TCE (BALCO, TITCO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN) "
                           "VALUES (?, ?, ?, ?, ?) MATCHING (BALCO)"),
            {QString::fromLatin1(code), QString::fromUtf8(title), QString::fromLatin1(group),
             QString::fromLatin1(nature), flag ? Value(QString::fromLatin1(flag)) : Value()});
    }

    void balance(int ug, int month, const QString& code, const char* opening, const char* debits, const char* credits,
                 const char* rowFlag = nullptr)
    {
        const Decimal si = *Decimal::parse(QString::fromLatin1(opening));
        const Decimal d = *Decimal::parse(QString::fromLatin1(debits));
        const Decimal c = *Decimal::parse(QString::fromLatin1(credits));
        dataModule->connection.execute(
            QStringLiteral("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL, ISF) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {ug, month, code, si, d, c, si + d - c, rowFlag ? Value(QString::fromLatin1(rowFlag)) : Value()});
    }
    void balance(int ug, int month, const char* code, const char* opening, const char* debits, const char* credits,
                 const char* rowFlag = nullptr)
    {
        balance(ug, month, QString::fromLatin1(code), opening, debits, credits, rowFlag);
    }

    // May of a small chart: two class-level accounts (the second with a
    // balance on the credit side), a class-1 account that is not class-level,
    // an account that moved only before May, a liability flagged financial on
    // its rows only, budget accounts of both natures with balances of both
    // signs, and enough accounts of each system for two pages of Annex III
    // and of Annex II.
    void seedMay()
    {
        dataModule->connection.execute(QStringLiteral("DELETE FROM CONPLA_TCE_MES"));
        account("10000000000", "ATIVO", "P", "D");
        account("11000000000", "ATIVO CIRCULANTE", "P", "D");
        account("11350000000", "Adiantamentos Concedidos", "P", "D", "F");
        account("20000000000", "PASSIVO", "P", "C");
        account("21100000000", "Fornecedores", "P", "C");
        account("52110000000", "Previsão Inicial da Receita", "O", "D");
        account("62110000000", "Receita a Realizar", "O", "C");
        account("62120000000", "Receita Realizada", "O", "C");
        // the opening row and months 1 to 4 of the class-1 account
        balance(1, 0, "10000000000", "0", "9999.99", "0");
        for (int month = 1; month <= 4; ++month) {
            balance(1, month, "10000000000", "0", "10", "5");
            balance(1, month, "11350000000", "0", "100", "0");
        }
        balance(1, 5, "10000000000", "1000", "200", "50");
        balance(2, 5, "10000000000", "500", "100", "0");
        balance(1, 5, "11000000000", "800", "150", "30");
        balance(1, 5, "20000000000", "-700", "20", "80");
        balance(1, 5, "21100000000", "-300", "0", "45.5", "F");
        balance(1, 5, "52110000000", "-250", "0", "0");
        balance(1, 5, "62110000000", "-400", "0", "0");
        balance(2, 5, "62120000000", "120", "0", "0");
        for (int n = 1; n <= 10; ++n) {
            const QString code = QStringLiteral("111110101%1").arg(n, 2, 10, QLatin1Char('0'));
            account(code.toLatin1().constData(), QStringLiteral("Banco %1").arg(n).toUtf8().constData(), "P", "D", "F");
            balance(1, 5, code, QByteArray::number(10 * n).constData(), "1", "0");
        }
        for (int n = 1; n <= 40; ++n) {
            const QString code = QStringLiteral("521210101%1").arg(n, 2, 10, QLatin1Char('0'));
            account(code.toLatin1().constData(), QStringLiteral("Previsão %1").arg(n).toUtf8().constData(), "O", "D");
            balance(2, 5, code, QByteArray::number(10 * n).constData(), "1", "0");
        }
    }

    rpt::ReportDocument print(const char* printForm, const AnnexChoice& choice)
    {
        return annextest::printed(QString::fromLatin1(printForm), *dataModule, choice, kTrialBalancePrintedAt).document;
    }

    static AnnexChoice may(const char* entity = "0")
    {
        AnnexChoice choice;
        choice.month = QStringLiteral("05");
        choice.entityCode = QString::fromLatin1(entity);
        return choice;
    }

    QString folder;
    std::unique_ptr<MainDataModule> dataModule;
};

TEST_F(TrialBalanceAnnexes, AnnexIICountsClassLevelRowsAndPlacesBalancesBySign)
{
    seedMay();
    const rpt::ReportDocument doc = print("TFrmAnexoII", may());
    expectGoldenPages(doc, QStringLiteral("ANEXO_II.txt"));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("SOMA:")));
    EXPECT_FALSE(doc.pages[1].contains(QStringLiteral("SOMA:")));
    EXPECT_FALSE(doc.pages[0].contains(QStringLiteral("TOTAL GERAL:")));
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("TOTAL GERAL:")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Página 1 de 2")));

    // both units summed; the year to date leaves the opening month out
    EXPECT_EQ(lineOf(doc.pages[0], QStringLiteral("10000000000 - ATIVO")),
              QStringList({"10000000000 - ATIVO", "1.500,00", "0,00", "300,00", "340,00", "50,00", "70,00", "1.750,00",
                           "0,00"}));
    // a balance below zero goes to the credit side, as a positive amount
    EXPECT_EQ(lineOf(doc.pages[0], QStringLiteral("20000000000 - PASSIVO")),
              QStringList({"20000000000 - PASSIVO", "0,00", "700,00", "20,00", "20,00", "80,00", "80,00", "0,00",
                           "760,00"}));
    // no row in May: not printed
    EXPECT_FALSE(doc.lines().join(u'|').contains(QStringLiteral("Adiantamentos")));
    // the totals hold the two class-level rows alone (not "11000...", nor the others)
    const QStringList total = {"TOTAL GERAL:", "1.500,00", "700,00", "320,00", "360,00",
                               "130,00",       "150,00",   "1.750,00", "760,00"};
    EXPECT_EQ(lineOf(doc.pages[1], QStringLiteral("TOTAL GERAL:")), total);
    QStringList sum = total;
    sum[0] = QStringLiteral("SOMA:");
    EXPECT_EQ(lineOf(doc.pages[0], QStringLiteral("SOMA:")), sum);
}

TEST_F(TrialBalanceAnnexes, AnnexIIIPlacesBalancesByNatureAndSumsEveryRow)
{
    seedMay();
    const rpt::ReportDocument doc = print("TFrmAnexoIII", may());
    expectGoldenPages(doc, QStringLiteral("ANEXO_III.txt"));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("SOMA:")));
    EXPECT_FALSE(doc.pages[1].contains(QStringLiteral("SOMA:")));
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("TOTAL GERAL:")));
    // only the budget system
    EXPECT_FALSE(doc.lines().join(u'|').contains(QStringLiteral("ATIVO")));
    // the absolute balance in the column of the account's nature
    EXPECT_EQ(lineOf(doc.pages[0], QStringLiteral("52110000000 - Previsão Inicial da Receita")).mid(1),
              QStringList({"250,00", "0,00", "0,00", "0,00", "0,00", "0,00", "250,00", "0,00"}));
    EXPECT_EQ(lineOf(doc.pages[1], QStringLiteral("62110000000 - Receita a Realizar")).mid(1),
              QStringList({"0,00", "400,00", "0,00", "0,00", "0,00", "0,00", "0,00", "400,00"}));
    EXPECT_EQ(lineOf(doc.pages[1], QStringLiteral("62120000000 - Receita Realizada")).mid(1),
              QStringList({"0,00", "120,00", "0,00", "0,00", "0,00", "0,00", "0,00", "120,00"}));
    // every row counts: 40 accounts of 10 to 400 with 1,00 of debit each
    EXPECT_EQ(lineOf(doc.pages[1], QStringLiteral("TOTAL GERAL:")),
              QStringList({"TOTAL GERAL:", "8.450,00", "520,00", "40,00", "40,00", "0,00", "0,00", "8.490,00",
                           "520,00"}));
    // the page footer: the sums of the rows printed so far
    const QStringList sumLine = lineOf(doc.pages[0], QStringLiteral("SOMA:"));
    ASSERT_EQ(sumLine.size(), 9);
    EXPECT_NE(sumLine[1], QStringLiteral("8.450,00"));
    EXPECT_EQ(sumLine[5], QStringLiteral("0,00"));
}

TEST_F(TrialBalanceAnnexes, OptionsOfTheWindowReachTheAnnex)
{
    seedMay();
    // one unit, without subtotals: no "SOMA:" line, "TOTAL GERAL:" still printed
    AnnexChoice choice = may("1");
    choice.subtotals = false;
    rpt::ReportDocument doc = print("TFrmAnexoII", choice);
    EXPECT_FALSE(doc.lines().contains(QStringLiteral("SOMA:")));
    EXPECT_TRUE(doc.pages.last().contains(QStringLiteral("TOTAL GERAL:")));
    EXPECT_EQ(lineOf(doc.pages[0], QStringLiteral("10000000000 - ATIVO")).mid(1, 4),
              QStringList({"1.000,00", "0,00", "200,00", "240,00"}));
    EXPECT_FALSE(doc.lines().join(u'|').contains(QStringLiteral("Previsão 1")));   // unit 2's rows

    // analytic accounts only: group "P" flagged financial on the row or on the chart
    choice = may();
    choice.analyticOnly = true;
    doc = print("TFrmAnexoII", choice);
    const QString all = doc.lines().join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("21100000000 - Fornecedores")));
    EXPECT_TRUE(all.contains(QStringLiteral("11111010110 - Banco 10")));
    EXPECT_FALSE(all.contains(QStringLiteral("ATIVO")));
    EXPECT_FALSE(all.contains(QStringLiteral("Previsão")));
    // no class-level row: the total labels stay empty
    EXPECT_EQ(lineOf(doc.pages.last(), QStringLiteral("TOTAL GERAL:")), QStringList({"TOTAL GERAL:"}));

    // the window hands its two boxes over
    annextest::RefusingUserPrints prints;
    rpt::RecordingSink& sink = prints.sink;
    AnnexWindow w(*dataModule);
    w.show();
    w.monthList()->setCurrentIndex(4);
    w.chooseItem(w.annexList()->item(1));
    w.subtotalsBox()->setChecked(false);
    w.analyticOnlyBox()->setChecked(true);
    w.print();
    ASSERT_EQ(sink.entries.size(), 1);
    EXPECT_FALSE(w.choice().subtotals);
    EXPECT_TRUE(w.choice().analyticOnly);
    EXPECT_TRUE(sink.entries[0].document.lines().contains(QStringLiteral("ANEXO II")));
    EXPECT_FALSE(sink.entries[0].document.lines().join(u'|').contains(QStringLiteral("Previsão")));
}

TEST_F(TrialBalanceAnnexes, BothPrintOnTheDemo)
{
    struct Case {
        const char* printForm;
        const char* entity;
        bool subtotals;
        bool analyticOnly;
    };
    const Case cases[] = {
        {"TFrmAnexoII", "0", true, false},  {"TFrmAnexoII", "1", false, false}, {"TFrmAnexoII", "0", true, true},
        {"TFrmAnexoII", "2", true, true},   {"TFrmAnexoIII", "0", true, false}, {"TFrmAnexoIII", "1", false, false},
    };
    for (const Case& c : cases) {
        AnnexChoice choice = may(c.entity);
        choice.subtotals = c.subtotals;
        choice.analyticOnly = c.analyticOnly;
        const rpt::ReportDocument doc = print(c.printForm, choice);
        const std::string what = std::string(c.printForm) + " " + c.entity + (c.subtotals ? " sub" : "")
                                 + (c.analyticOnly ? " analytic" : "");
        ASSERT_GE(doc.pageCount(), 1) << what;
        EXPECT_GT(doc.lines().size(), 60) << what;
        EXPECT_TRUE(doc.pages.last().contains(QStringLiteral("TOTAL GERAL:"))) << what;
        EXPECT_EQ(doc.lines().contains(QStringLiteral("SOMA:")), c.subtotals && doc.pageCount() > 1) << what;
    }
}

} // namespace
