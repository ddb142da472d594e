// On the demo municipality every load that lists a document layout writes it
// with rows and without errors: the documents of the planning pieces, of every
// month, of the immediate load of 15/05/2015 and of the four special loads,
// the publications of every month, and the decrees of the judgment load.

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

RunContext contextOf(LoadType load, int month, const QString& folder)
{
    RunContext c = gentest::monthlyContext(folder);
    c.load = load;
    c.loadTypeLabel = loadTypeText(load);
    c.monthItem = load == LoadType::Monthly ? monthItem(month) : QString();
    c.referenceDateText = load == LoadType::Immediate ? QStringLiteral("15.05.2015") : QString();
    const PeriodCodes codes = periodCodes(load, c.monthItem, 2015, c.referenceDateText);
    c.monthCode = codes.monthCode;
    c.dayCode = codes.dayCode.value_or(QString());
    c.loadFolder = loadFolderName(load, c.monthItem) + QLatin1Char('/');
    QDir().mkpath(c.outputFolder());
    return c;
}

} // namespace

TEST(DemoMunicipalityDocuments, EveryLoadWritesItsDocumentFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("documents-demo")));
    const QString folder = testsupport::tempDir("documents-demo");

    struct Load {
        LoadType load;
        int month;
        QStringList layouts;
    };
    std::vector<Load> loads{
        {LoadType::Planning, 0, {"DOCUMENTO_DIVERSO"}},
        {LoadType::Immediate, 0, {"DOCUMENTO_DIVERSO"}},
        {LoadType::SpecialJudgment, 0, {"DECRETO_LEGISLATIVO"}},
        {LoadType::SpecialGovernment, 0, {"DOCUMENTO_DIVERSO"}},
        {LoadType::SpecialPpa, 0, {"DOCUMENTO_DIVERSO"}},
        {LoadType::SpecialLdo, 0, {"DOCUMENTO_DIVERSO"}},
        {LoadType::SpecialLoa, 0, {"DOCUMENTO_DIVERSO"}},
    };
    for (int month = 1; month <= 12; ++month)
        loads.push_back({LoadType::Monthly, month, {"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO"}});

    for (const Load& l : loads) {
        const RunContext ctx = contextOf(l.load, l.month, folder);
        const std::string run = ctx.loadFolder.toStdString();
        GenerationLog log;
        demorun::runLayouts(connection, ctx, log, l.layouts);
        for (const LogEntry& e : log.entries())
            EXPECT_NE(e.status, LogStatus::Error) << run << e.file.toStdString() << ": " << e.description.toStdString();
        for (const QString& layout : l.layouts)
            EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0)
                << run << layout.toStdString();
    }
}
