// On the demo municipality every cash and bank movement file is written with
// rows and without errors by the initial load and every month of the monthly
// load, for every entity; in December the transfers between entities agree
// with the ledger movement file written before them.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityCashBankMovement, EveryLoadWritesEveryFileWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("cash-bank-demo")));
    const QString folder = testsupport::tempDir("cash-bank-demo");

    // Index 0 is the initial load and indexes 1 to 12 are the months. Every run is copied once for
    // each of the three entities, which gives 39 generations.
    QList<RunContext> runs;
    RunContext initial = gentest::monthlyContext(folder);
    // The initial run is the monthly context switched to the initial load. Its month and day codes
    // are both set to "99".
    initial.load = LoadType::Initial;
    initial.loadTypeLabel = loadTypeText(LoadType::Initial);
    initial.monthCode = initial.dayCode = "99";
    runs << initial;
    for (int month = 1; month <= 12; ++month) {
        RunContext monthly = gentest::monthlyContext(folder);
        monthly.monthCode = QString::number(month).rightJustified(2, '0');
        // The day code is the last day of the month in 2015, so each monthly run reaches its last
        // day. For example, February gives "28" and December gives "31".
        monthly.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
        runs << monthly;
    }

    for (const QString& entity : QStringList{"1", "2", "3"}) {
        for (int i = 0; i < runs.size(); ++i) {
            RunContext ctx = runs[i];
            ctx.entity = entity;
            // The folder joins the run index, the month code and the entity. For example, the
            // initial run of entity 2 uses "0-99-2/" and February's uses "2-02-2/", so no two of
            // the 39 runs share an output folder.
            ctx.loadFolder = QStringLiteral("%1-%2-%3/").arg(i).arg(ctx.monthCode, entity);
            QDir().mkpath(ctx.outputFolder());
            fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
            SCOPED_TRACE((ctx.loadTypeLabel + " " + ctx.monthCode + " entity " + entity).toStdString());
            // The initial load has no transfer layouts. Only the monthly loads check the bank and
            // financial transfers.
            const QStringList layouts = ctx.is(LoadType::Initial)
                ? QStringList{"MOVIMENTO_CAIXA", "MOVIMENTO_BANCO", "CONCILIACAO_BANCARIA"}
                : QStringList{"MOVIMENTO_CAIXA", "MOVIMENTO_BANCO", "TRANSFERENCIA_BANCARIA", "CONCILIACAO_BANCARIA",
                              "TRANSFERENCIA_FINANCEIRA_RLZD"};
            GenerationLog log;
            gentest::RecordingView view;
            LayoutMachinery m(ctx, log, view, connection, gentest::packets());
            QStringList producers = layouts;
            // The producers are what runs and the ticked list is what the selection allows. They
            // differ only in December: the producer MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO is run,
            // and its file is ticked as MOVIMENTO_CONTA_CONTABIL_ZEVAZ.
            QStringList ticked = layouts;
            if (ctx.monthCode == "12") {
                // The ledger movement goes first, as the monthly load writes it.
                producers.prepend("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO");
                ticked << "MOVIMENTO_CONTA_CONTABIL_ZEVAZ";
            }
            m.setSelection(LayoutSelection::allOf(ticked));
            for (const QString& producer : producers) {
                ProducerRegistry::instance().run(producer, m);
                // Each producer is finished before the next one starts, in the order of the
                // producers list. This keeps December's ledger file ahead of the transfers.
                m.finishProducer();
            }
            // Any error entry fails the run, including an error from December's ledger producer.
            for (const LogEntry& e : log.entries())
                EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
            // Rows are required only of the family's layouts. December's ledger file only has to
            // be written without errors.
            for (const QString& layout : layouts) {
                const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
                EXPECT_GT(rows.count(), 0) << layout.toStdString();
            }
        }
    }
}
