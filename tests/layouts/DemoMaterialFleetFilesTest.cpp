// On the demo municipality the monthly load of May writes every material and
// fleet file with rows and without errors, and the initial load the opening
// stock of both entities.

#include "tests/generator/GenerationTestSupport.h"
#include "tests/layouts/DemoRunSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Runs the layouts into `ctx`'s folder; every entry of the log is returned.
std::vector<LogEntry> runLayouts(db::Connection& connection, const RunContext& ctx, const QStringList& layouts)
{
    GenerationLog log;
    demorun::runLayouts(connection, ctx, log, layouts);
    return log.entries();
}

} // namespace

TEST(DemoMunicipalityMaterialsAndFleet, MonthlyAndInitialLoadsWriteEveryFileWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("materials-fleet-demo")));

    const QStringList monthly{"MOVIMENTO_MATERIAL", "MOVIMENTO_MATERIAL_REQUISICAO", "VEICULO", "USO_MENSAL_VEICULO",
                              "SEGURO_OBRIGATORIO_VEICULO"};
    const RunContext may = gentest::monthlyContext(testsupport::tempDir("materials-fleet-demo"));
    for (const LogEntry& e : runLayouts(connection, may, monthly))
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    for (const QString& layout : monthly)
        EXPECT_GT(gentest::packets().read(may.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();

    RunContext initial = gentest::monthlyContext(testsupport::tempDir("materials-fleet-demo-initial"));
    initial.load = LoadType::Initial;
    initial.loadTypeLabel = loadTypeText(LoadType::Initial);
    initial.monthCode = initial.dayCode = QStringLiteral("99");
    initial.loadFolder = QStringLiteral("CARGA INICIAL/");
    QDir().mkpath(initial.outputFolder());
    for (const LogEntry& e : runLayouts(connection, initial, {"MOVIMENTO_MATERIAL"}))
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    const SourceRows opening = gentest::packets().read(initial.outputFolder() + "MOVIMENTO_MATERIAL.XML");
    EXPECT_GT(opening.count(), 0);
    // Both entities: organ 01 of the chamber among those of the city hall.
    QStringList organs;
    for (int r = 0; r < opening.count(); ++r)
        organs << sourceText(opening.value(r, opening.requireIndex("ORG_Codigo")));
    organs.removeDuplicates();
    EXPECT_GE(organs.size(), 2) << organs.join(',').toStdString();
}
