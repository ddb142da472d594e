/*
 * Tests the monthly contribution annexes VII and VIII: the service that fills a month from
 * liquidations, the carry of balances from month to month, the calculation criteria, and the two
 * entry windows. The Contributions fixture gives each test its own database. It seeds that
 * database through liquidation() with allocations whose function, type, account, extra flag and
 * element decide which area and part they reach. stored(), amount() and rows() read the annex
 * tables back. storeRow() writes annex VII rows directly, and open() builds an entry window over
 * the same ConnectionEnvironment, so the service, the windows and the reads share one connection.
 * DemoContributions runs the same fixture against the demo database and skips the seed.
 */
#include "annexes/contributions/Contributions.h"
#include "annexes/entry/AnnexVIIAndVIIIEntry.h"
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/engine/RegisterForm.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using annex::contributions::Annex;
using annex::contributions::ContributionService;
using reg::RegisterForm;

namespace {

// A small accounting database: fiscal year 2015, two entities, and the
// liquidations of the contributions of entity 1 (and one of entity 2).
class Contributions : public ::testing::Test, public regtest::FormActions {
protected:
    void SetUp() override
    {
        // The running test's name picks the database, so each test opens its own database rather
        // than a shared one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name is cut to 36 characters of the test name plus the five-character prefix, giving
        // at most 41 characters.
        const QString name = QStringLiteral("anx7-") + QString::fromLatin1(info->name()).left(36);
        // Demo tests get a copy of the demo database; all others get an empty schema that seed()
        // then fills.
        dataModule.connection.open(testsupport::paramsFor(
            demo() ? testsupport::demoDatabase(name) : testsupport::freshDatabase(name)));
        // Every service and window in the tests is built over this environment, so they all see
        // the fixture's connection and the rows seeded through it.
        environment = std::make_unique<reg::ConnectionEnvironment>(dataModule, [] { return QString(); });
        // The demo database already holds its own data, so adding the seed rows would change the
        // demo totals that DemoContributions relies on.
        if (!demo())
            seed();
    }

    // Overridden by DemoContributions; SetUp reads it to choose both the database and whether to
    // seed.
    virtual bool demo() const { return false; }

    // Runs one statement with positional parameters on the fixture's connection, outside any
    // transaction handled here.
    void run(const QString& sql, const QList<Value>& params = {}) { dataModule.connection.execute(sql, params); }

    // An allocation with one commitment liquidated on `date`.
    void liquidation(int entity, const char* function, const char* type, const char* account, bool extra,
                     const char* element, const char* carriedElement, const QDate& date, const char* liquidated,
                     const char* paid)
    {
        // Incremented before use, so the first allocation is number 1 and each call writes a
        // distinct FICHA shared by its three rows.
        ++allocationNumber;
        // A null pointer becomes a null Value, so optional columns such as the type, the account
        // or either element are stored as NULL rather than as empty text.
        const auto text = [](const char* t) { return t ? Value(QString::fromLatin1(t)) : Value(); };
        // The allocation row carries the entity, function, type, account and the extra flag ("S"
        // or "N") that the fill uses to choose an area and part.
        run(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, TIPO, BALCO, EXTRA) VALUES (?, ?, ?, ?, ?, ?)"),
            {allocationNumber, entity, text(function), text(type), text(account), extra ? "S" : "N"});
        // DESPES is keyed by the allocation number as text and holds the current element and the
        // carried-over element; the fill accepts either one.
        run(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CATEC, CATEC_ANT) VALUES (?, ?, ?, ?)"),
            {QString::number(allocationNumber), allocationNumber, text(element), text(carriedElement)});
        // A single commitment (NUMSUB 1) whose liquidated and paid amounts become the "2"/"3" or
        // "6"/"7" values of the area it matches; the amounts must parse as decimals.
        run(QStringLiteral("INSERT INTO VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, VAPAG) VALUES (?, 1, ?, ?, ?)"),
            {allocationNumber, date, *Decimal::parse(QString::fromLatin1(liquidated)), *Decimal::parse(QString::fromLatin1(paid))});
    }

    // Fiscal year 2015, entities 1 and 2, and fifteen liquidations. Each one either lands in one
    // area and part of entity 1's April, or is one of the rows the fill must leave out.
    void seed()
    {
        // MEXER is the year that fills and confirms write to ANO, as the tests check with
        // stored(..., "ANO").
        run(QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER) VALUES ('Cliente', '2015')"));
        run(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura')"));
        run(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara')"));
        // Both dates fall in April, so the fill of month 4 takes either; the one on the 30th shows
        // the last day still counts.
        const QDate april(2015, 4, 1), lastApril(2015, 4, 30);
        // employer parts: function, type and the element (VII 3.1.91.13, VIII 3.1.90.13)
        liquidation(1, "12", "EF", nullptr, false, "3.1.91.13.01", nullptr, april, "100.00", "80.00");
        // Lowercase "qe" still reaches education under annex VIII (ED 50/10), while the "EF" row
        // above it, with the annex VII element, reaches only annex VII (ED 100/80).
        liquidation(1, "12", "qe", nullptr, false, "3.1.90.13.01", nullptr, lastApril, "50.00", "10.00");
        // No current element, only the carried-over one; it still yields SA_VALOR2/3 = 30/30.
        liquidation(1, "10", "SD", nullptr, false, nullptr, "3.1.90.13.02", april, "30.00", "30.00");   // CATEC_ANT only
        // Type FM under function 12 lands in FU_VALOR2/3 = 20/5.
        liquidation(1, "12", "FM", nullptr, false, "3.1.90.13.01", nullptr, april, "20.00", "5.00");
        // Function 04 with no type is the "DE" area: DE_VALOR2/3 = 7/1.
        liquidation(1, "04", nullptr, nullptr, false, "3.1.90.13.01", nullptr, april, "7.00", "1.00");
        // Type XX matches no area, so the 999 must not appear in any column.
        liquidation(1, "12", "XX", nullptr, false, "3.1.90.13.01", nullptr, april, "999.00", "999.00");  // no area
        liquidation(1, "10", "SD", nullptr, false, "3.3.90.39.01", nullptr, april, "888.00", "888.00");  // other element
        // Dated in May, so the April fill ignores it, whatever its other columns.
        liquidation(1, "10", "SD", nullptr, false, "3.1.90.13.01", nullptr, QDate(2015, 5, 1), "777.00", "777.00");
        // employee parts: extra-budgetary allocations on the areas' accounts
        liquidation(1, "12", nullptr, "323206", true, nullptr, nullptr, april, "40.00", "35.00");
        // Account 323205 gives SA_VALOR6/7 = 11/0; with the 323206 row above (ED 40/35) and 323207
        // (FU 12/12), each account feeds one area's employee part.
        liquidation(1, "10", nullptr, "323205", true, nullptr, nullptr, april, "11.00", "0.00");
        liquidation(1, "12", nullptr, "323207", true, nullptr, nullptr, april, "12.00", "12.00");
        // DE has two accounts: 323208 with 3/2 and 323209 with 4/4 sum to DE_VALOR6/7 = 7/6.
        liquidation(1, "04", nullptr, "323208", true, nullptr, nullptr, april, "3.00", "2.00");
        liquidation(1, "04", nullptr, "323209", true, nullptr, nullptr, april, "4.00", "4.00");
        // Same account as above but not extra-budgetary, so the 666 must not be added to DE.
        liquidation(1, "04", nullptr, "323208", false, nullptr, nullptr, april, "666.00", "666.00");   // not extra
        // Entity 2's only liquidation; it shows up only when the fill runs for every entity
        // (SA_VALOR2 = 9).
        liquidation(2, "10", "SD", nullptr, false, "3.1.90.13.01", nullptr, april, "9.00", "9.00");
    }

    // The stored value of an annex row.
    Value stored(Annex annex, int entity, const char* month, const QString& column)
    {
        // The column name is spliced into the SQL, so callers pass only fixed column names.
        db::Query q(dataModule.connection);
        // ORDER BY CODIGO makes the first row the one returned if a month ever held more than one.
        q.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + annex::contributions::annexTable(annex)
                  + QStringLiteral(" WHERE ENTIDADE = ? AND MES = ? ORDER BY CODIGO"));
        q.execute({entity, QString::fromLatin1(month)});
        // A null Value when the entity has no row for that month.
        return q.next() ? q.value(0) : Value();
    }
    // Formats the stored decimal with two places and a '.' separator (for example "1050.00"),
    // unlike the window's edits, which show "1.050,00".
    QString amount(Annex annex, int entity, const char* month, const char* column)
    {
        // A missing row yields a null Value here.
        return stored(annex, entity, month, QString::fromLatin1(column)).asDecimal().toString(2);
    }
    // Counts every row of the annex's table, whatever the entity or month.
    int rows(Annex annex)
    {
        db::Query q(dataModule.connection);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + annex::contributions::annexTable(annex));
        q.execute();
        // -1 marks a query that returned no row, which COUNT(*) does not normally do.
        return q.next() ? int(q.value(0).asInt()) : -1;
    }

    // An annex row as typed, ED values 1..8 and DE_VALOR1.
    void storeRow(int entity, const char* month, const QList<const char*>& education)
    {
        // Always writes to the annex VII table with CODIGO 0 and year 2015, whichever annex a test
        // later reads.
        QString columns = QStringLiteral("CODIGO, ENTIDADE, MES, ANO");
        QString marks = QStringLiteral("0, ?, ?, '2015'");
        QList<Value> values{entity, QString::fromLatin1(month)};
        // The list's positions map to ED_VALOR1, ED_VALOR2, …; tests pass opening, liquidated,
        // paid and closing in that order.
        for (int i = 0; i < education.size(); ++i) {
            columns += QStringLiteral(", ED_VALOR%1").arg(i + 1);
            marks += QStringLiteral(", ?");
            // Each amount must parse as a decimal, because the optional is dereferenced.
            values << *Decimal::parse(QString::fromLatin1(education[i]));
        }
        run(QStringLiteral("INSERT INTO ZEVAZ_ANX_VII (") + columns + QStringLiteral(") VALUES (") + marks
                + QStringLiteral(")"),
            values);
    }

    // Builds the annex's entry window without a parent and takes ownership, so the window is
    // destroyed at the end of the test.
    std::unique_ptr<RegisterForm> open(Annex annex)
    {
        QDialog* d = annex == Annex::VII ? annex::entry::createAnnexVIIEntryWindow(nullptr, *environment)
                                         : annex::entry::createAnnexVIIIEntryWindow(nullptr, *environment);
        // The entry factories return a QDialog; the tests need the RegisterForm interface to reach
        // its controls, grid and controller.
        std::unique_ptr<RegisterForm> form(qobject_cast<RegisterForm*>(d));
        // Shown so that visibility, focus and layout checks reflect a window on screen.
        form->show();
        return form;
    }

    // Records every message in place of a dialog and answers questions as a user who confirms;
    // tests read last() and count().
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    // Declared after messages and before dataModule, so it is built before anything can show a
    // message and torn down after the environment and connection are gone.
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    std::unique_ptr<reg::ConnectionEnvironment> environment;
    // The last FICHA that liquidation() used; 0 until the seed runs.
    int allocationNumber = 0;
};

// Fills April of entity 1 for annex VIII from the seeded liquidations and checks each area's
// employer and employee columns against the rows it must take or skip.
TEST_F(Contributions, TheFillTakesEachAreaAndPartFromTheMonthsLiquidations)
{
    ContributionService service(*environment);
    // The month is passed as "4" and stored as "04"; the message repeats the entity and month
    // exactly as given.
    ASSERT_TRUE(service.fillMonth(Annex::VIII, QStringLiteral("1"), QStringLiteral("4")));
    EXPECT_EQ(messages.last().text, QStringLiteral("Preenchimento Automático da Entidade/Periodo: 1/4 Efetuado com Sucesso!"));
    // Entity 2 has an April liquidation, but only entity 1 was asked for.
    EXPECT_EQ(rows(Annex::VIII), 1);   // entity 1 only, month "04" of the fiscal year
    EXPECT_EQ(stored(Annex::VIII, 1, "04", "ANO").asText(), QStringLiteral("2015"));
    struct Case {
        const char* column;
        const char* amount;
    };
    // Columns 2/3 are the employer part's liquidated/paid and 6/7 the employee part's; openings
    // (1, 5) and closings (4, 8) stay zero, since the fill computes no closing.
    const Case cases[] = {
        {"ED_VALOR2", "50.00"}, {"ED_VALOR3", "10.00"},   // type matched anywhere, in any case; annex VIII element
        {"SA_VALOR2", "30.00"}, {"SA_VALOR3", "30.00"},   // the carried-over element
        {"FU_VALOR2", "20.00"}, {"FU_VALOR3", "5.00"},
        {"DE_VALOR2", "7.00"},  {"DE_VALOR3", "1.00"},
        {"ED_VALOR6", "40.00"}, {"ED_VALOR7", "35.00"},
        {"SA_VALOR6", "11.00"}, {"SA_VALOR7", "0.00"},
        {"FU_VALOR6", "12.00"}, {"FU_VALOR7", "12.00"},
        {"DE_VALOR6", "7.00"},  {"DE_VALOR7", "6.00"},    // both accounts; the budget allocation left out
        {"ED_VALOR1", "0.00"},  {"ED_VALOR4", "0.00"},  {"DE_VALOR5", "0.00"}, {"DE_VALOR8", "0.00"},
    };
    // The column name is streamed into each failure so that a wrong area points to itself.
    for (const Case& c : cases)
        EXPECT_EQ(amount(Annex::VIII, 1, "04", c.column), QString::fromLatin1(c.amount)) << c.column;

    // Annex VII: its own element; the withheld parts are the same.
    ASSERT_TRUE(service.fillMonth(Annex::VII, QStringLiteral("1"), QStringLiteral("04")));
    EXPECT_EQ(amount(Annex::VII, 1, "04", "ED_VALOR2"), QStringLiteral("100.00"));
    EXPECT_EQ(amount(Annex::VII, 1, "04", "SA_VALOR2"), QStringLiteral("0.00"));
    EXPECT_EQ(amount(Annex::VII, 1, "04", "ED_VALOR6"), QStringLiteral("40.00"));
}

// A month with an existing row and no liquidations: the fill overwrites that row's values with
// zeros and does not add a second row.
TEST_F(Contributions, TheFillKeepsAnExistingRowAndWritesZerosForAMonthWithoutLiquidations)
{
    // A March row typed by hand, including an opening of 500 that the fill must overwrite.
    storeRow(1, "03", {"500.00", "1.00", "2.00", "499.00"});
    // The row's key, read before the fill, shows below that the fill updated this row rather than
    // deleting and inserting it.
    const Value key = stored(Annex::VII, 1, "03", QStringLiteral("CODIGO"));
    ContributionService service(*environment);
    ASSERT_TRUE(service.fillMonth(Annex::VII, QStringLiteral("1"), QStringLiteral("3")));
    EXPECT_EQ(messages.last().text, QStringLiteral("Preenchimento Automático da Entidade/Periodo: 1/3 Efetuado com Sucesso!"));
    EXPECT_EQ(rows(Annex::VII), 1);
    EXPECT_EQ(stored(Annex::VII, 1, "03", QStringLiteral("CODIGO")), key);
    // The typed opening 500 is zeroed as well, not only the liquidated and paid amounts.
    for (const char* column : {"ED_VALOR1", "ED_VALOR2", "ED_VALOR3", "ED_VALOR4", "DE_VALOR7"})
        EXPECT_EQ(amount(Annex::VII, 1, "03", column), QStringLiteral("0.00")) << column;

    // Every entity when none is given.
    ASSERT_TRUE(service.fillMonth(Annex::VIII, QString(), QStringLiteral("4")));
    // An empty entity fills every entity with April data: entity 1 and entity 2, one row each.
    EXPECT_EQ(rows(Annex::VIII), 2);
    EXPECT_EQ(amount(Annex::VIII, 2, "04", "SA_VALOR2"), QStringLiteral("9.00"));
    // The empty entity leaves nothing before the slash in the message.
    EXPECT_EQ(messages.last().text, QStringLiteral("Preenchimento Automático da Entidade/Periodo: /4 Efetuado com Sucesso!"));
}

// When the database refuses an insert, the fill reports failure, stores nothing and ends its
// transaction.
TEST_F(Contributions, ARefusedFillIsRolledBackAndReported)
{
    // A trigger refuses every row of annex VII.
    run(QStringLiteral("CREATE EXCEPTION ANX_REFUSED 'refused'"));
    // POSITION 10 and the exception raised make every insert into the annex VII table fail, so
    // each entity's row is refused.
    run(QStringLiteral("CREATE TRIGGER ANX_VII_REFUSE FOR ZEVAZ_ANX_VII BEFORE INSERT POSITION 10 AS BEGIN "
                       "EXCEPTION ANX_REFUSED; END"));
    ContributionService service(*environment);
    // No entity is given, so both entities are attempted and the whole fill is rolled back
    // together.
    EXPECT_FALSE(service.fillMonth(Annex::VII, QString(), QStringLiteral("4")));
    EXPECT_EQ(rows(Annex::VII), 0);
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    // A transaction left open would keep the refused work pending on the shared connection.
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

// Month 13 reaches the database, which refuses it; the error escapes as an exception instead of a
// message, and nothing is committed.
TEST_F(Contributions, AMonthOutsideTheYearIsRefusedByTheDatabaseWithNothingSaved)
{
    ContributionService service(*environment);
    EXPECT_ANY_THROW(service.fillMonth(Annex::VII, QStringLiteral("1"), QStringLiteral("13")));
    EXPECT_EQ(rows(Annex::VII), 0);
    // No message at all: the exception takes the place of the error message of the refused-trigger
    // case.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

// The carry over rows of the education area: per case the stored months
// (month, opening, liquidated, paid) and the openings and closings expected.
TEST_F(Contributions, TheCarryOpensEachMonthWithThePreviousStoredClosing)
{
    // One stored month of entity 1 with ED_VALOR1..3 as written, and the ED_VALOR1/ED_VALOR4
    // expected after the carry.
    struct Month {
        const char* month;
        const char* opening;
        const char* liquidated;
        const char* paid;
        const char* carriedOpening;
        const char* closing;
    };
    struct Case {
        const char* name;
        QList<Month> months;
    };
    // Traced: Jan 100+10-5=105; Feb opens 105 (not its stored 7), 105+20-0=125; Mar
    // 125+0.10-0.20=124.90. A gap carries Jan's closing 2 into April: 2+3-1=4. Without January,
    // Feb's 50 becomes 0, so 0+10=10. Closings may go negative: 10-25.50=-15.50.
    const QList<Case> cases = {
        {"months in a row", {{"01", "100.00", "10.00", "5.00", "100.00", "105.00"},
                             {"02", "7.00", "20.00", "0.00", "105.00", "125.00"},
                             {"03", "0.00", "0.10", "0.20", "125.00", "124.90"}}},
        {"a gap", {{"01", "1.00", "1.00", "0.00", "1.00", "2.00"}, {"04", "9.00", "3.00", "1.00", "2.00", "4.00"}}},
        {"no January", {{"02", "50.00", "10.00", "0.00", "0.00", "10.00"}, {"03", "0.00", "0.00", "0.00", "10.00", "10.00"}}},
        {"a negative closing", {{"01", "10.00", "0.00", "25.50", "10.00", "-15.50"},
                                {"02", "0.00", "5.00", "0.00", "-15.50", "-10.50"}}},
    };
    // The carry works on the register's loaded rows, not on the database directly, so each case
    // reloads the register, carries and then saves.
    ContributionService service(*environment);
    // The same register data the annex VII window uses, taken from the shared environment.
    reg::RegisterData& annexData = environment->dataFor(annex::entry::contributionsRegister(Annex::VII));
    for (const Case& c : cases) {
        // Each case starts from an empty table, so months from an earlier case cannot be carried
        // into the next.
        run(QStringLiteral("DELETE FROM ZEVAZ_ANX_VII"));
        for (const Month& m : c.months)
            storeRow(1, m.month, {m.opening, m.liquidated, m.paid, "0.00"});
        // An entity-2 row in February that the carry for entity 1 must leave untouched, closing of
        // 0.00 included.
        storeRow(2, "02", {"33.00", "1.00", "0.00", "0.00"});   // another entity
        // Reloads the rows just written with SQL; without it the register would still hold the
        // previous case's rows.
        annexData.reopen();
        // Only entity 1 of year 2015 is carried.
        service.carryBalances(Annex::VII, QStringLiteral("1"), QStringLiteral("2015"));
        // The carried values reach the table only through this save, and the test requires 0 from
        // it.
        ASSERT_EQ(annexData.save(), 0);
        for (const Month& m : c.months) {
            EXPECT_EQ(amount(Annex::VII, 1, m.month, "ED_VALOR1"), QString::fromLatin1(m.carriedOpening)) << c.name << m.month;
            EXPECT_EQ(amount(Annex::VII, 1, m.month, "ED_VALOR4"), QString::fromLatin1(m.closing)) << c.name << m.month;
        }
        // The other entity keeps its stored opening and its zero closing, so the carry never
        // recomputed it.
        EXPECT_EQ(amount(Annex::VII, 2, "02", "ED_VALOR1"), QStringLiteral("33.00")) << c.name;
        EXPECT_EQ(amount(Annex::VII, 2, "02", "ED_VALOR4"), QStringLiteral("0.00")) << c.name;
    }
}

// The criteria text for annex VIII: 22 lines naming its element, functions, types and accounts,
// shown as one message by the window's button.
TEST_F(Contributions, TheCriteriaOfAnnexVIIINameItsElement)
{
    const QStringList lines = annex::contributions::criteriaLines(Annex::VIII);
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QStringLiteral("*** Critérios do Cálculo ***"));
    EXPECT_EQ(lines[1], QStringLiteral("Categoria da Despesa: 3.1.90.13"));
    // The types are listed in upper case, while the seed's "qe" row still matched, so types are
    // compared without regard to case.
    EXPECT_EQ(lines[3], QStringLiteral("Função: 12; Tipos: EI,EF,QE"));
    EXPECT_TRUE(lines[4].isEmpty());
    EXPECT_EQ(lines[20], QStringLiteral("(Servidor) - Critérios para Demais"));
    EXPECT_EQ(lines[21], QStringLiteral("Plano KORV: 323208,323209"));
    EXPECT_EQ(annex::contributions::criteriaLines(Annex::VII)[1], QStringLiteral("Categoria da Despesa: 3.1.91.13"));

    auto form = open(Annex::VIII);
    click(*form, "BtnCriterios");
    // The button shows the same lines joined by carriage returns in a single message.
    EXPECT_EQ(messages.last().text, lines.join(QLatin1Char('\r')));
}

// Checks the annex VIII window's layout and enabling rules, and that a closing is recomputed from
// its opening, withheld and paid amounts only in edit mode.
TEST_F(Contributions, TheWindowShowsItsAreasAndRecomputesClosingsOnlyWhileEditing)
{
    // Gives the grid a stored row, so the window opens in browse mode on a real record.
    storeRow(1, "02", {"1.00", "2.00", "3.00", "0.00"});
    auto form = open(Annex::VIII);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Digitação do Anexo VIII - RGPS INSS"));
    ASSERT_TRUE(form->tabs());
    EXPECT_EQ(form->tabs()->count(), 4);
    EXPECT_EQ(form->tabs()->tabText(2), QStringLiteral("Fundef 60%"));
    const auto* model = form->grid()->model();
    // 35 grid columns; column 3 holds the first opening and column 34 the last closing.
    EXPECT_EQ(model->columnCount(), 35);
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Saldo Ant. Patronal (Edu)"));
    EXPECT_EQ(model->headerData(34, Qt::Horizontal).toString(), QStringLiteral("Saldo Dev. Servidor (Dem)"));
    // Each area's tab frames the employer part and the employee part apart.
    for (const QString& area : {QStringLiteral("ED"), QStringLiteral("SA"), QStringLiteral("FU"), QStringLiteral("DE")})
        for (int value = 1; value <= 8; ++value) {
            // Each value edit's direct parent must be a group box: values 1–4 in "Patronal", 5–8
            // in "Servidores".
            const auto* frame = qobject_cast<const QGroupBox*>(edit(*form, area + QStringLiteral("_VALOR%1").arg(value))->parentWidget());
            ASSERT_TRUE(frame) << area.toStdString() << value;
            EXPECT_EQ(frame->title(), value <= 4 ? QStringLiteral("Patronal") : QStringLiteral("Servidores"));
        }

    // Browse mode: leaving an edit computes nothing.
    emit edit(*form, QStringLiteral("DE_VALOR7"))->editingFinished();
    // The closing edit stays disabled in browse mode, and leaving an edit there computes nothing.
    EXPECT_FALSE(edit(*form, QStringLiteral("DE_VALOR8"))->isEnabled());

    click(*form, "BtnIncluir");
    EXPECT_TRUE(form->button(QStringLiteral("BtnPreencher"))->isEnabled());
    EXPECT_FALSE(form->button(QStringLiteral("BtnCriterios"))->isEnabled());
    // Under annex VIII the education opening is open on a new row until a month is typed; annex
    // VII starts with it closed.
    EXPECT_TRUE(edit(*form, QStringLiteral("ED_VALOR1"))->isEnabled());   // annex VIII: until the month is left
    EXPECT_FALSE(edit(*form, QStringLiteral("DE_VALOR8"))->isEnabled());
    type(*form, QStringLiteral("MES"), QStringLiteral("2"));
    // A month other than January closes the openings of every area, so only January's openings are
    // typed and later months receive theirs from the carry.
    EXPECT_FALSE(edit(*form, QStringLiteral("ED_VALOR1"))->isEnabled());
    EXPECT_FALSE(edit(*form, QStringLiteral("DE_VALOR5"))->isEnabled());
    type(*form, QStringLiteral("MES"), QStringLiteral("1"));
    EXPECT_TRUE(edit(*form, QStringLiteral("DE_VALOR5"))->isEnabled());
    type(*form, QStringLiteral("DE_VALOR5"), QStringLiteral("10,00"));
    type(*form, QStringLiteral("DE_VALOR6"), QStringLiteral("2,50"));
    type(*form, QStringLiteral("DE_VALOR7"), QStringLiteral("20,00"));
    // Employee closing = opening + withheld − paid: 10,00 + 2,50 − 20,00 = −7,50, shown with a
    // decimal comma.
    EXPECT_EQ(edit(*form, QStringLiteral("DE_VALOR8"))->text(), QStringLiteral("-7,50"));
    // The register's value holds the same −7.50, not only the edit's text.
    EXPECT_EQ(form->data().value(QStringLiteral("DE_VALOR8")).asDecimal().toString(2), QStringLiteral("-7.50"));
    // Only the part being typed is recomputed; the employer closing stays empty.
    EXPECT_EQ(edit(*form, QStringLiteral("DE_VALOR4"))->text(), QString());   // the employer part is left alone
}

// On a laptop screen the two-digit month edit is as wide as a month, not
// stretched across the window.
TEST_F(Contributions, TheMonthEditIsAsWideAsAMonth)
{
    // Sizes the screen as a laptop's while it exists, so the layout is measured under that
    // constraint.
    const testui::FittedScreen screen;
    for (const Annex annex : {Annex::VII, Annex::VIII}) {
        auto form = open(annex);
        // Lets pending layout run before widths are measured.
        QApplication::processEvents();
        const QWidget* month = form->control(QStringLiteral("MES"));
        ASSERT_TRUE(month);
        // Wider than two digits, yet no wider than ten, so the edit is not stretched across the
        // window.
        EXPECT_GT(month->width(), month->fontMetrics().horizontalAdvance(QStringLiteral("00")));
        EXPECT_LE(month->width(), month->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    }
}

// Annex VII keeps the education openings (ED_VALOR1 and ED_VALOR5) closed on a new row until
// January is typed, while the other areas' openings are open from the start.
TEST_F(Contributions, AnnexVIIKeepsEducationOpeningsClosedUntilTheMonthIsLeft)
{
    auto form = open(Annex::VII);
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("ENTIDADE"))->text(), QStringLiteral("???"));
    click(*form, "BtnIncluir");
    EXPECT_FALSE(edit(*form, QStringLiteral("ED_VALOR1"))->isEnabled());
    EXPECT_FALSE(edit(*form, QStringLiteral("ED_VALOR5"))->isEnabled());
    EXPECT_TRUE(edit(*form, QStringLiteral("SA_VALOR1"))->isEnabled());
    // A two-digit "01" counts as January just as "1" does.
    type(*form, QStringLiteral("MES"), QStringLiteral("01"));
    EXPECT_TRUE(edit(*form, QStringLiteral("ED_VALOR1"))->isEnabled());
}

// Confirming a January row: the checks come month first, then entity; on success the row is saved
// with ANO from the client record and its closing carried into entity 1's later months.
TEST_F(Contributions, ConfirmingStoresTheMonthInTwoDigitsAndCarriesTheEntitysYear)
{
    // Entity 1's March (0 opening, 10 liquidated, 4 paid) receives January's closing once it is
    // saved.
    storeRow(1, "03", {"0.00", "10.00", "4.00", "0.00"});
    storeRow(2, "03", {"5.00", "0.00", "0.00", "0.00"});
    auto form = open(Annex::VII);
    // Confirming in browse mode has no effect.
    click(*form, "BtnConfirmar");   // browse mode: nothing
    click(*form, "BtnIncluir");
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Mês Obrigatório!"));
    type(*form, QStringLiteral("MES"), QStringLiteral("1"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Entidade Obrigatório!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    // Leaving the entity edit fills its description from the entity table.
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("ENTIDADE"))->text(), QStringLiteral("Prefeitura"));
    // Typed with Brazilian grouping and a decimal comma; stored as 1000.00.
    type(*form, QStringLiteral("ED_VALOR1"), QStringLiteral("1.000,00"));
    type(*form, QStringLiteral("ED_VALOR2"), QStringLiteral("50,00"));
    const int shown = messages.count();
    // On success the window shows no message and returns to browse mode.
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), shown);   // silent on success
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(stored(Annex::VII, 1, "01", QStringLiteral("ANO")).asText(), QStringLiteral("2015"));
    // January's closing: 1000 + 50 − 0 = 1050.
    EXPECT_EQ(amount(Annex::VII, 1, "01", "ED_VALOR4"), QStringLiteral("1050.00"));
    EXPECT_EQ(amount(Annex::VII, 1, "03", "ED_VALOR1"), QStringLiteral("1050.00"));
    // March opens at January's 1050 and closes at 1050 + 10 − 4 = 1056.
    EXPECT_EQ(amount(Annex::VII, 1, "03", "ED_VALOR4"), QStringLiteral("1056.00"));
    EXPECT_EQ(amount(Annex::VII, 2, "03", "ED_VALOR1"), QStringLiteral("5.00"));   // the other entity as it was
    // Nothing left pending: the carried March row was saved along with January.
    EXPECT_EQ(form->data().changeCount(), 0);
}

// "Preencher" on an empty window starts a new row and asks for entity and month; once both are
// given it fills that month and puts the window on the filled row, still in edit mode.
TEST_F(Contributions, FillingFromTheWindowNeedsEntityAndMonthThenEditsTheFilledRow)
{
    auto form = open(Annex::VII);
    click(*form, "BtnPreencher");   // an empty table in browse mode
    EXPECT_EQ(messages.last().text, QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!"));
    // The refusal still leaves the window in edit mode on a new row, ready for the two fields.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_TRUE(form->controller().isNewRow());
    type(*form, QStringLiteral("MES"), QStringLiteral("4"));
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    click(*form, "BtnPreencher");
    EXPECT_EQ(messages.last().text, QStringLiteral("Preenchimento Automático da Entidade/Periodo: 1/4 Efetuado com Sucesso!"));
    EXPECT_EQ(rows(Annex::VII), 1);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    // The filled row was saved by the service, so the window now edits an existing row, not a new
    // one.
    EXPECT_FALSE(form->controller().isNewRow());
    EXPECT_EQ(edit(*form, QStringLiteral("MES"))->text(), QStringLiteral("04"));
    // The annex VII April education amount from the seed's "EF" allocation (100), shown with a
    // decimal comma.
    EXPECT_EQ(edit(*form, QStringLiteral("ED_VALOR2"))->text(), QStringLiteral("100,00"));
}

// A month outside the year is refused by the window in its own words before
// the database is asked: nothing is filled and the row stays in edit.
TEST_F(Contributions, FillingFromTheWindowRefusesAMonthOutsideTheYear)
{
    // Each month is refused with one warning, focus goes back to MES, the window stays in edit
    // mode and nothing is stored.
    auto form = open(Annex::VIII);
    click(*form, "BtnIncluir");
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    for (const char* month : {"13", "0"}) {
        SCOPED_TRACE(month);
        type(*form, QStringLiteral("MES"), QString::fromLatin1(month));
        // Cleared before the click, so the count below holds only what "Preencher" showed.
        messages.clear();
        click(*form, "BtnPreencher");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Campo Mês Inválido!"));
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("MES")));
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(rows(Annex::VIII), 0);
    }
}

// "Confirmar" keeps no row of a month outside the year.
TEST_F(Contributions, ConfirmingRefusesAMonthOutsideTheYear)
{
    // Months 13 and 0 are refused by "Confirmar" with a warning and no row; 12 is then accepted
    // without a word.
    auto form = open(Annex::VII);
    click(*form, "BtnIncluir");
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    for (const char* month : {"13", "0"}) {
        SCOPED_TRACE(month);
        type(*form, QStringLiteral("MES"), QString::fromLatin1(month));
        messages.clear();
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Campo Mês Inválido!"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(rows(Annex::VII), 0);
    }
    // December is the last month accepted.
    type(*form, QStringLiteral("MES"), QStringLiteral("12"));
    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(rows(Annex::VII), 1);
}

// Runs the Contributions tests below on a copy of the demo database, with no seed.
class DemoContributions : public Contributions {
protected:
    // SetUp reads this to open the demo copy and to skip seed().
    bool demo() const override { return true; }
};

// On the demo: fill May for the city hall, type January's openings and
// confirm; May opens with January's closing.
TEST_F(DemoContributions, JanuarysOpeningsAreCarriedIntoAFilledMay)
{
    // The fill, the typed January and the carried May all use entity 1 of the demo data.
    ContributionService service(*environment);
    ASSERT_TRUE(service.fillMonth(Annex::VII, QStringLiteral("1"), QStringLiteral("5")));
    const QString may = amount(Annex::VII, 1, "05", "ED_VALOR2");
    // May's demo liquidations must reach every area, so the carry below has amounts to work with.
    EXPECT_NE(may, QStringLiteral("0.00"));
    for (const char* column : {"SA_VALOR2", "FU_VALOR2", "DE_VALOR2", "ED_VALOR6", "SA_VALOR6", "FU_VALOR6", "DE_VALOR6"})
        EXPECT_NE(amount(Annex::VII, 1, "05", column), QStringLiteral("0.00")) << column;

    // A new January row is typed in the window, with employer and employee education openings.
    auto form = open(Annex::VII);
    click(*form, "BtnIncluir");
    type(*form, QStringLiteral("MES"), QStringLiteral("01"));
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("1"));
    type(*form, QStringLiteral("ED_VALOR1"), QStringLiteral("1.000,00"));
    type(*form, QStringLiteral("ED_VALOR5"), QStringLiteral("200,00"));
    click(*form, "BtnConfirmar");
    ASSERT_EQ(form->controller().mode(), reg::Mode::Browse);
    // May opens with January's closing. That is 1000 only because January itself has no liquidated
    // or paid amounts.
    EXPECT_EQ(amount(Annex::VII, 1, "05", "ED_VALOR1"), QStringLiteral("1000.00"));
    // The employee opening (ED_VALOR5) is carried as well, not only the employer's.
    EXPECT_EQ(amount(Annex::VII, 1, "05", "ED_VALOR5"), QStringLiteral("200.00"));
    // The expected May closing is its carried opening plus the filled liquidated minus paid.
    const Decimal closing = *Decimal::parse(QStringLiteral("1000.00")) + stored(Annex::VII, 1, "05", "ED_VALOR2").asDecimal()
        - stored(Annex::VII, 1, "05", "ED_VALOR3").asDecimal();
    EXPECT_EQ(amount(Annex::VII, 1, "05", "ED_VALOR4"), closing.toString(2));

    // A picture of the window on May's Education tab for a person to look
    // at, when ZEVAZ_SCREENSHOT_DIR names a folder.
    const QString pictures = qEnvironmentVariable("ZEVAZ_SCREENSHOT_DIR");
    // Without the variable no picture is taken and the test ends with the checks above.
    if (!pictures.isEmpty()) {
        form->resize(1100, 640);
        // Moves the window onto entity 1's May row so the picture shows carried values.
        form->data().recordSet().locate(QStringLiteral("ENTIDADE;MES"), {1, QStringLiteral("05")});
        form->showRecord();
        QApplication::processEvents();
        form->grab().save(QDir(pictures).filePath(QStringLiteral("annex-vii-entry.png")));
    }
}

// The annex window's "Digitação" opens the two windows by their class names.
TEST_F(DemoContributions, TheProgramBuildsBothEntryWindows)
{
    // A temporary folder stands in for the program, data and standard files folders.
    const QString root = testsupport::tempDir(QStringLiteral("anx7-program")) + QLatin1Char('/');
    ProgramServices services;
    services.dataModule = &dataModule;
    services.programFolder = root;
    services.dataFolder = [root] { return root; };
    services.standardFilesFolder = [root] { return root; };
    // The composition has to exist while the windows are created by class name below.
    ProgramComposition composition(std::move(services));
    for (const char* name : {"TFrmDigVII", "TFrmDigVIII"}) {
        std::unique_ptr<RegisterForm> form(
            qobject_cast<RegisterForm*>(windows::createDialog(QString::fromLatin1(name), nullptr)));
        ASSERT_TRUE(form) << name;
        form->show();
        // The description's class name matches the one asked for, so each name opened its own
        // window.
        EXPECT_EQ(form->controller().description().windowClass, QString::fromLatin1(name));
        // Opening either window on the demo data shows no message.
        EXPECT_EQ(messages.count(), 0) << name;
    }
}

} // namespace
