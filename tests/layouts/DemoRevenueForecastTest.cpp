// On the demo municipality both revenue forecast producers write
// PREVISAO_RECEITA.XML with rows and without errors in the planning load and
// in every month of the monthly load.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityRevenueForecast, PlanningAndEveryMonthWriteTheFileWithRows)
{
    // Every producer in every run shares this one connection to the demo database, opened once.
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("revenue-forecast-demo")));
    const QString folder = testsupport::tempDir("revenue-forecast-demo");
    // The prefixes come from the demo database itself. The assertion stops the test at once if
    // they are not the expected pair, because the code checks below look for deductions under both
    // prefixes.
    const prechecks::DeductionPrefixes prefixes = prechecks::deductionPrefixes(connection);
    ASSERT_EQ(prefixes.first + prefixes.second, "9596");

    QList<RunContext> runs;
    RunContext planning = gentest::monthlyContext(folder);
    planning.load = LoadType::Planning;
    planning.loadTypeLabel = QString::fromUtf8("PEÇAS DE PLANEJAMENTO");
    planning.loadFolder = QString::fromUtf8("PEÇAS DE PLANEJAMENTO/");
    // The planning run gets month and day codes "00". The monthly runs keep the day code that
    // monthlyContext gives them.
    planning.monthCode = planning.dayCode = "00";
    runs << planning;
    for (int month = 1; month <= 12; ++month) {
        RunContext monthly = gentest::monthlyContext(folder);
        // Month 3 gives the code "03" and the folder "CARGA MENSAL (03)/".
        monthly.monthCode = QString::number(month).rightJustified(2, '0');
        monthly.loadFolder = "CARGA MENSAL (" + monthly.monthCode + ")/";
        runs << monthly;
    }
    // The revenue codes packet is written once, before any run, into the planning run's
    // standard-files folder.
    gentest::writeFile(runs[0].standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());

    for (RunContext& ctx : runs) {
        QDir().mkpath(ctx.outputFolder());
        ctx.deductionPrefix1 = prefixes.first;
        ctx.deductionPrefix2 = prefixes.second;
        // Each producer gets its own log, view and machinery, and the file is read right after it
        // runs. So the output of the second producer is checked on its own.
        for (const QString producer : {"PREVISAO_RECEITA_NOVO", "PREVISAO_RECEITA"}) {
            SCOPED_TRACE((producer + " " + ctx.monthCode).toStdString());
            GenerationLog log;
            gentest::RecordingView view;
            LayoutMachinery m(ctx, log, view, connection, gentest::packets());
            m.setSelection(LayoutSelection::allOf({"PREVISAO_RECEITA"}));
            ProducerRegistry::instance().run(producer, m);
            m.finishProducer();

            // Any log entry fails the test, whether it is a warning or an error.
            for (const LogEntry& e : log.entries())
                ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString() << " | "
                              << e.howToFix.toStdString();
            const SourceRows rows = gentest::packets().read(ctx.outputFolder() + "PREVISAO_RECEITA.XML");
            EXPECT_GT(rows.count(), 0);
            // Deductions of both prefixes, and the negative ISS of May as kind 3.
            QStringList codes;
            // Each row becomes "code kind", for example "1.1.1.3.05.00.00 3", so that a code and
            // its forecast kind are matched together.
            for (int r = 0; r < rows.count(); ++r)
                codes << sourceText(rows.value(r, rows.requireIndex("ESPRC_Codigo"))) + ' '
                             + sourceText(rows.value(r, rows.requireIndex("PVRC_TipoPrevisao")));
            // The trailing space in each pattern makes it match a whole code, not a longer code
            // that begins the same way.
            EXPECT_FALSE(codes.filter(QRegularExpression("^9\\.5\\.1\\.7\\.21\\.01\\.02 ")).isEmpty());
            EXPECT_FALSE(codes.filter(QRegularExpression("^9\\.6\\.1\\.7\\.24\\.01\\.00 ")).isEmpty());
            if (ctx.monthCode == "05") {
                EXPECT_TRUE(codes.contains("1.1.1.3.05.00.00 3"));
            }
        }
    }
}
