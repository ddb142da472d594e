// On the demo municipality the planning load writes the plan (PPA), the
// budget law (LOA) and the guidelines (LDO) with rows, and every month of the
// monthly load the plan's actions included in the month and the guidelines'
// actions in force; the budget law in January, when its parameters apply,
// and the plan's execution in April, August and December from the side file
// of the year data folder. No errors; the only warnings are the amending laws
// of the plan looked up as plan laws and, from October, the action of the
// programme the plan's amending law of October excludes.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/PlanBudgetLawData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gen;

namespace {

const QStringList DemoPlanBudgetLawLayoutNames{"PPA", "PPA_EXECUCAO", "LOA", "LDO"};

// Runs the family; returns the written files' row counts (-1: no file).
QMap<QString, int> runFamily(db::Connection& connection, const RunContext& ctx, GenerationLog& log)
{
    return demorun::runLayouts(connection, ctx, log, DemoPlanBudgetLawLayoutNames);
}

} // namespace

TEST(DemoMunicipalityPlanBudgetLaws, EveryLoadWritesItsFilesWithRows)
{
    const QString database = testsupport::demoDatabase("plan-budget-laws-demo");
    const QString folder = testsupport::tempDir("plan-budget-laws-demo");
    fixture::writeDemoPlanExecution(database, folder + "/dados/");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    const QRegularExpression expectedWarning(
        "^(Lei não esta cadastrada na tabela de Leis \\(Lei: '1[57]\\d\\d' - Tipo: '07'\\)"
        "|Programa da Ação não está entre os Programas da LDO; a Ação não será enviada \\(Programa: 0031 - Ação: 2031\\))$");

    RunContext planning = demorun::planningLoad(folder);
    planning.dataFolder = folder + "/dados/";
    QDir().mkpath(planning.outputFolder());
    GenerationLog planningLog;
    const QMap<QString, int> planned = runFamily(connection, planning, planningLog);
    EXPECT_TRUE(planningLog.entries().empty()) << planningLog.entries().front().description.toStdString();
    EXPECT_GT(planned["PPA"], 0);
    EXPECT_GT(planned["LOA"], 0);
    EXPECT_GT(planned["LDO"], 0);

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext monthly = demorun::monthlyLoadToItsLastDay(folder, month);
        monthly.dataFolder = folder + "/dados/";
        QDir().mkpath(monthly.outputFolder());
        GenerationLog log;
        const QMap<QString, int> rows = runFamily(connection, monthly, log);
        int excludedProgramme = 0;
        for (const LogEntry& e : log.entries()) {
            EXPECT_EQ(e.status, LogStatus::Warning) << e.file.toStdString() << ": " << e.description.toStdString();
            EXPECT_TRUE(expectedWarning.match(e.description).hasMatch())
                << e.file.toStdString() << ": " << e.description.toStdString();
            excludedProgramme += e.file == "LDO.XML";
        }
        EXPECT_EQ(excludedProgramme, month >= 10 ? 1 : 0);
        EXPECT_GT(rows["PPA"], 0);
        EXPECT_GT(rows["LDO"], 0);
        if (month == 1)
            EXPECT_GT(rows["LOA"], 0);
        else
            EXPECT_EQ(rows["LOA"], -1);
        if (month % 4 == 0)
            EXPECT_GT(rows["PPA_EXECUCAO"], 0);
        else
            EXPECT_EQ(rows["PPA_EXECUCAO"], -1);
    }
}
