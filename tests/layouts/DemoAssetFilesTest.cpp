// On the demo municipality the monthly load of May writes every asset
// register file with rows and without errors, and the commitment files name
// each asset by the key of the asset files.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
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
    demorun::expectRowsWithoutErrors(connection, ctx, layouts);
    const auto keys = [&](const QString& layout, const QString& column) {
        return demorun::valuesOf(ctx, layout, column);
    };
    EXPECT_TRUE(keys("BENS_MOVEIS", "MOV_NumRP").contains(keys("BENS_MOVEIS_EMPENHO", "MOV_NumRP")));
    EXPECT_TRUE(keys("BENS_IMOVEIS", "IMOV_Matricula").contains(keys("BENS_IMOVEIS_EMPENHO", "IMOV_Matricula")));
}
