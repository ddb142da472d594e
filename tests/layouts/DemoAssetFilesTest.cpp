// On the demo municipality the monthly load of May writes every asset
// register file with rows and without errors, and the commitment files name
// each asset by the key of the asset files.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityAssets, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"BENS_IMOVEIS", "BENS_MOVEIS", "BENS_MOVEIS_EMPENHO", "BENS_IMOVEIS_EMPENHO"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("assets-demo")));
    const RunContext ctx = gentest::monthlyContext(testsupport::tempDir("assets-demo"));
    GenerationLog log;
    gentest::RecordingView view;
    LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    m.setSelection(LayoutSelection::allOf(layouts));
    for (const QString& layout : layouts) {
        ProducerRegistry::instance().run(layout, m);
        m.finishProducer();
    }

    for (const LogEntry& e : log.entries())
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    const auto keys = [&](const QString& layout, const QString& column) {
        const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
        EXPECT_GT(rows.count(), 0) << layout.toStdString();
        QSet<QString> out;
        const int c = rows.indexOf(column);
        for (int r = 0; c >= 0 && r < rows.count(); ++r)
            out.insert(sourceText(rows.value(r, c)));
        return out;
    };
    EXPECT_TRUE(keys("BENS_MOVEIS", "MOV_NumRP").contains(keys("BENS_MOVEIS_EMPENHO", "MOV_NumRP")));
    EXPECT_TRUE(keys("BENS_IMOVEIS", "IMOV_Matricula").contains(keys("BENS_IMOVEIS_EMPENHO", "IMOV_Matricula")));
}
