// On the demo municipality every load that lists a bank and account layout
// writes it with rows and without errors, in every month of the monthly load
// and for every entity.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutCatalogue.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityBanks, EveryLoadWritesEveryFileWithRows)
{
    // Five layouts. Each period runs only those its window list contains.
    const QStringList layouts{"AGENCIA", "CONTA_BANCARIA", "CONTA_BANCARIA_INATIVA", "BANCO_NAO_OFICIAL", "ALMOXARIFADO"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("banks-demo")));
    const QString folder = testsupport::tempDir("banks-demo");

    struct Period {
        LoadType load;
        QString month;
        WindowList list;
    };
    // Planning uses month code 00 and the initial load 99. The loop adds 01 to 12 for the monthly
    // load, so month 5 becomes "05".
    QList<Period> periods{{LoadType::Planning, "00", WindowList::Planning}, {LoadType::Initial, "99", WindowList::Initial}};
    for (int month = 1; month <= 12; ++month)
        periods.append({LoadType::Monthly, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')), WindowList::Monthly});

    // Counts every layout run, so the final total checks how many of these layouts each list
    // holds.
    int written = 0;
    for (const QString& entity : QStringList{"1", "2", "3"}) {
        for (const Period& p : periods) {
            RunContext ctx = gentest::monthlyContext(folder);
            ctx.load = p.load;
            ctx.loadTypeLabel = loadTypeText(p.load);
            ctx.monthCode = p.month;
            ctx.entity = entity;
            // One folder per load, month and entity, so monthly May of entity 2 lands in "<load
            // number>-05-2/". Each XML read back is therefore the one this run wrote.
            ctx.loadFolder = QStringLiteral("%1-%2-%3/").arg(static_cast<int>(p.load)).arg(p.month, entity);
            QDir().mkpath(ctx.outputFolder());
            fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
            const QStringList listed = windowListLayouts(p.list);
            // A fresh log and view per period, so the error check below covers this period alone.
            GenerationLog log;
            gentest::RecordingView view;
            LayoutMachinery m(ctx, log, view, connection, gentest::packets());
            m.setSelection(LayoutSelection::allOf(layouts));
            for (const QString& layout : layouts) {
                if (!listed.contains(layout))
                    continue;
                ProducerRegistry::instance().run(layout, m);
                // Called after each producer and before its XML is read back.
                m.finishProducer();
                const std::string where = (layout + " " + ctx.loadTypeLabel + " " + p.month + " entity " + entity).toStdString();
                const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
                EXPECT_GT(rows.count(), 0) << where;
                ++written;
            }
            // Any Error entry fails the test, printing its file and description.
            for (const LogEntry& e : log.entries())
                EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
        }
    }
    // Planning 2, initial 1, monthly 5 a month, for three entities.
    EXPECT_EQ(written, 3 * (2 + 1 + 12 * 5));
}
