// On the demo municipality the monthly load of May writes every asset
// write-off, depreciation and revaluation file with rows and without errors,
// and the files name the commissions alike: every ordinance of an item file
// is in its run file, every member's ordinance in the commission file.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityAssetWriteOffs, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"BAIXA_BENS_MOVEIS",
                              "BAIXA_BENS_IMOVEIS",
                              "DEPRECIACAO_BENS_IMOVEIS",
                              "DEPRECIACAO_BENS_MOVEIS",
                              "ITEM_DEPRECIACAO_BENS_IMOVEIS",
                              "ITEM_DEPRECIACAO_BENS_MOVEIS",
                              "REAVALIACAO_BENS",
                              "ITEM_REAVALIACAO_BENS_IMOVEIS",
                              "ITEM_REAVALIACAO_BENS_MOVEIS",
                              "COMISSAO_REAVALIACAO_BENS",
                              "MEMBRO_COMISSAO_REAVALIAC_BENS"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("asset-write-offs-demo")));
    const RunContext ctx = gentest::monthlyContext(testsupport::tempDir("asset-write-offs-demo"));
    demorun::expectRowsWithoutErrors(connection, ctx, layouts);
    const auto values = [&](const QString& layout, const QString& column) {
        return demorun::valuesOf(ctx, layout, column);
    };
    EXPECT_TRUE(values("DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")
                    .contains(values("ITEM_DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")));
    EXPECT_TRUE(values("DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")
                    .contains(values("ITEM_DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")));
    const QSet<QString> revaluations = values("REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
    EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_MOVEIS", "RVBENS_NumPortaria")));
    EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_IMOVEIS", "RVBENS_NumPortaria")));
    const QSet<QString> commissions = values("COMISSAO_REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
    EXPECT_TRUE(commissions.contains(revaluations));
    EXPECT_TRUE(commissions.contains(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_NumPortaria")));
    // Members by registration and by CPF; write-offs under several modalities.
    EXPECT_EQ(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_IdentificTipo"), QSet<QString>({"1", "2"}));
    EXPECT_GE(values("BAIXA_BENS_MOVEIS", "BXMOV_ModalidadeBaixa").size(), 3);
}
