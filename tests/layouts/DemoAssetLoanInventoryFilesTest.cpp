// On the demo municipality the monthly load of May writes every asset loan
// and inventory file with rows and without errors: a term with a lent vehicle
// and a received property, and an inventory under the commission appointed in
// May whose members are named by registration and by CPF.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityAssetLoansAndInventory, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"COMODATO_BENS",
                              "ITEM_COMODATO_BENS_MOVEIS",
                              "ITEM_COMODATO_BENS_IMOVEIS",
                              "COMISSAO_INV_BENS_MOVEIS",
                              "MEMBRO_COM_INV_BENS_MOVEIS",
                              "MEMBRO_INVENTARIO_BENS_MOVEIS",
                              "INVENTARIO_BENS_MOVEIS"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("asset-loans-demo")));
    const RunContext ctx = gentest::monthlyContext(testsupport::tempDir("asset-loans-demo"));
    demorun::expectRowsWithoutErrors(connection, ctx, layouts);
    const auto values = [&](const QString& layout, const QString& column) {
        return demorun::valuesOf(ctx, layout, column);
    };
    // Every item is under a term of the month.
    const QSet<QString> terms = values("COMODATO_BENS", "COMD_NumTermo");
    EXPECT_TRUE(terms.contains(values("ITEM_COMODATO_BENS_MOVEIS", "COMD_NumTermo")));
    EXPECT_TRUE(terms.contains(values("ITEM_COMODATO_BENS_IMOVEIS", "COMD_NumTermo")));
    // Lent and received movable assets, a lent vehicle.
    EXPECT_EQ(values("ITEM_COMODATO_BENS_MOVEIS", "ICOMD_Tipo"), QSet<QString>({"1", "2"}));
    EXPECT_TRUE(values("ITEM_COMODATO_BENS_MOVEIS", "VEIC_Identificacao").size() >= 2);
    // The members of the month's commissions, by registration and by CPF;
    // the inventory under a commission of the month.
    const QSet<QString> commissions = values("COMISSAO_INV_BENS_MOVEIS", "CMINV_NumPortaria");
    EXPECT_TRUE(commissions.contains(values("MEMBRO_COM_INV_BENS_MOVEIS", "CMINV_NumPortaria")));
    EXPECT_EQ(values("MEMBRO_INVENTARIO_BENS_MOVEIS", "MIBM_IdentificTipo"), QSet<QString>({"1", "2"}));
    EXPECT_TRUE(commissions.contains(values("INVENTARIO_BENS_MOVEIS", "CMINV_NumPortaria")));
    EXPECT_NE(values("INVENTARIO_BENS_MOVEIS", "INV_ValTotal"), QSet<QString>({"0.00"}));
}
