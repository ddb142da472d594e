// On the demo municipality both ledger files are written with rows and
// without errors by the planning load, the initial load and every month of
// the monthly load, for every entity; December's movement carries the closing
// of the exercise, the chart's accounts in the journal cover every tag and
// the journal agrees with the revenue and the commitments of the accounts.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Returns the text of every row in the named column, or an empty list when the column is absent.
QStringList columnOf(const SourceRows& rows, const QString& name)
{
    QStringList values;
    const int c = rows.indexOf(name);
    // Testing c in the loop condition makes a missing column (indexOf below zero) end the loop at
    // once instead of reading column -1.
    for (int r = 0; c >= 0 && r < rows.count(); ++r)
        values << sourceText(rows.value(r, c));
    return values;
}

// The transfers an entity received in the period: those of which it is the
// destination, and those of negative value it granted.
Decimal receivedTransfers(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity)
{
    db::Query q(connection);
    // Both dates are inclusive and COALESCE yields 0 when no transfer falls in the period. A
    // transfer of 100 to entity 2 adds 100 for entity 2; a transfer of -50 from entity 2 also adds
    // 50 for entity 2; a transfer of -50 to entity 2 adds nothing for it.
    q.prepare("SELECT COALESCE(SUM(CASE WHEN VALOR >= 0 AND ENTIDADEDESTINO = ? THEN VALOR "
              "WHEN VALOR < 0 AND ENTIDADEORIGEM = ? THEN -VALOR ELSE 0 END), 0) "
              "FROM TRANSFENTIDADE WHERE DTLAN >= ? AND DTLAN <= ?");
    // The entity is bound twice because the statement has two entity placeholders, in
    // destination-then-origin order.
    q.execute({entity.toInt(), entity.toInt(), first, last});
    // Zero is returned when the query yields no row.
    const Decimal total = q.next() ? q.value(0).asDecimal() : Decimal(0, 2);
    q.close();
    return total;
}

} // namespace

TEST(DemoMunicipalityLedger, EveryLoadWritesBothFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("ledger-demo")));
    const QString folder = testsupport::tempDir("ledger-demo");

    // One planning run, two initial runs and twelve monthly runs make fifteen contexts, each
    // generated once per entity.
    QList<RunContext> runs;
    RunContext planning = gentest::monthlyContext(folder);
    planning.load = LoadType::Planning;
    planning.loadTypeLabel = loadTypeText(LoadType::Planning);
    // The chained assignment sets both the month and the day code to "00".
    planning.monthCode = planning.dayCode = "00";
    runs << planning;
    for (const char* kind : {"INICIAL", "FINAL"}) {
        RunContext initial = gentest::monthlyContext(folder);
        initial.load = LoadType::Initial;
        initial.loadTypeLabel = loadTypeText(LoadType::Initial);
        initial.monthCode = initial.dayCode = "99";
        initial.movementDateKind = QString::fromLatin1(kind);
        runs << initial;
    }
    for (int month = 1; month <= 12; ++month) {
        RunContext monthly = gentest::monthlyContext(folder);
        monthly.monthCode = QString::number(month).rightJustified(2, '0');
        // The day code is the month's last day in 2015, e.g. February gives "28".
        monthly.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
        // Even months set journalDatesAtPeriodEnd and odd months clear it, so both settings are
        // generated.
        monthly.options.journalDatesAtPeriodEnd = month % 2 == 0;
        runs << monthly;
    }

    for (const QString& entity : QStringList{"1", "2", "3"}) {
        for (int i = 0; i < runs.size(); ++i) {
            RunContext ctx = runs[i];
            ctx.entity = entity;
            // The run index keeps the two initial runs apart, since both have month code "99";
            // e.g. run 3 (January) for entity 2 gets "3-01-2/".
            ctx.loadFolder = QStringLiteral("%1-%2-%3/").arg(i).arg(ctx.monthCode, entity);
            QDir().mkpath(ctx.outputFolder());
            fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
            gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
            SCOPED_TRACE((ctx.loadTypeLabel + " " + ctx.monthCode + " " + ctx.movementDateKind + " entity " + entity)
                             .toStdString());
            GenerationLog log;
            gentest::RecordingView view;
            LayoutMachinery m(ctx, log, view, connection, gentest::packets());
            // Both layouts are selected before either producer runs; the movement file is written
            // by the producer whose name ends in _NOVO.
            m.setSelection(LayoutSelection::allOf({"MOVIMENTO_CONTA_CONTABIL_ZEVAZ", "LANCAMENTO_CONTABIL_DIARIO_TCE"}));
            for (const QString producer : {"MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO", "LANCAMENTO_CONTABIL_DIARIO_TCE"}) {
                ProducerRegistry::instance().run(producer, m);
                // finishProducer is called after each producer, before the next one runs.
                m.finishProducer();
            }
            // Every log entry counts as a failure, whatever its status.
            for (const LogEntry& e : log.entries())
                ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString();

            const SourceRows movement =
                gentest::packets().read(ctx.outputFolder() + "MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML");
            const SourceRows journal =
                gentest::packets().read(ctx.outputFolder() + "LANCAMENTO_CONTABIL_DIARIO_TCE.XML");
            EXPECT_GT(movement.count(), 0);
            EXPECT_GT(journal.count(), 0);
            const QStringList kinds = columnOf(movement, "TMC_Codigo");
            // Movement kind 3 must appear in December and be absent in every other run, including
            // planning ("00") and initial ("99").
            EXPECT_EQ(kinds.contains("3"), ctx.monthCode == "12");
            if (ctx.is(LoadType::Monthly)) {
                EXPECT_TRUE(kinds.contains("6"));   // the reversals
            }
        }
    }
}

TEST(DemoMunicipalityLedger, JournalCoversEveryTagBalancesAndAgreesWithTheAccounts)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("ledger-demo")));
    // Counts how many of the tags 1 to 27 occur among the chart accounts used in the journal; all
    // 27 must occur.
    db::Query tags(connection);
    tags.prepare("SELECT COUNT(DISTINCT B.TAG) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
                 "WHERE B.TAG BETWEEN 1 AND 27");
    tags.execute();
    ASSERT_TRUE(tags.next());
    EXPECT_EQ(tags.value(0).asInt(), 27);
    tags.close();

    db::Query unbalanced(connection);
    // Missing debits and credits count as 0. Any sequence whose debits and credits differ fails
    // the test, and so does a group of rows with no sequence at all.
    unbalanced.prepare("SELECT SEQUENCIA FROM CONDIA_TCE GROUP BY SEQUENCIA "
                       "HAVING SUM(COALESCE(DEBIT, 0)) <> SUM(COALESCE(CREDI, 0)) OR SEQUENCIA IS NULL");
    unbalanced.execute();
    EXPECT_FALSE(unbalanced.next());
    unbalanced.close();

    // The driver's comparisons of the journal with the accounts agree on the
    // opening day and every month.
    for (const QString& entity : QStringList{"1", "2", "3"}) {
        const QDate opening(2015, 1, 1);
        // The opening day is checked on its own, with the first and last dates both set to 1
        // January.
        const prechecks::Totals revenue = prechecks::revenueTotals(connection, opening, opening, entity);
        EXPECT_TRUE(revenue.accounts == revenue.journal) << "revenue on 01/01, entity " << entity.toStdString();
        const prechecks::Totals expense = prechecks::expenseTotals(connection, opening, opening, entity);
        EXPECT_TRUE(expense.accounts == expense.journal) << "expense on 01/01, entity " << entity.toStdString();
        for (int month = 1; month <= 12; ++month) {
            const QDate first(2015, month, 1);
            // Adding one month and then subtracting one day gives the month's last day, e.g. 1
            // February gives 28 February.
            const QDate last = first.addMonths(1).addDays(-1);
            // The transfers the entity received from the others are revenue of
            // the journal (45112000000) that the accounts do not collect.
            const prechecks::Totals revenue = prechecks::revenueTotals(connection, first, last, entity);
            // The received transfers are added to the accounts' side only.
            EXPECT_TRUE(revenue.accounts + receivedTransfers(connection, first, last, entity) == revenue.journal)
                << "revenue " << month << " entity " << entity.toStdString();
            const prechecks::Totals expense = prechecks::expenseTotals(connection, first, last, entity);
            EXPECT_TRUE(expense.accounts == expense.journal) << "expense " << month << " entity " << entity.toStdString();
        }
    }

    db::Query missingLevels(connection);
    // Reports any chart account whose N1 or N7 value is not itself an account in the chart; a NULL
    // level is reported too, because no account matches it.
    missingLevels.prepare("SELECT B.BALCO FROM CONPLA_TCE B WHERE NOT EXISTS "
                          "(SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = B.N1) OR NOT EXISTS "
                          "(SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = B.N7)");
    missingLevels.execute();
    EXPECT_FALSE(missingLevels.next());
    missingLevels.close();
}
