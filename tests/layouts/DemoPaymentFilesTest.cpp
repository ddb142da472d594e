// On the demo municipality every month of the monthly load writes every
// payment and withholding file with rows and without errors, with cheques,
// transfers, cash and orders paid wholly by withholdings among the documents,
// and the withholding kinds 05, 08 and 98 among the paid withholdings.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityPayments, EveryMonthOfTheMonthlyLoadWritesEveryFileWithRows)
{
    const QStringList layouts{"PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO",
                              "ANULACAO_PAGAMENTO_EMPENHO", "RECIBO_PAGTO_EVENTUAL", "CONSIGNACAO",
                              "DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD",
                              "ANULACAO_ESTORNO_DESC_LIQ_PAGO"};
    const QString database = testsupport::demoDatabase("payments-demo");
    const QString folder = testsupport::tempDir("payments-demo-files");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        const RunContext ctx = demorun::monthlyLoad(folder, month);
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        demorun::expectRowsWithoutErrors(connection, ctx, layouts);

        const QString documents = "PAGAMENTO_EMPENHO_DOCUMENTO";
        EXPECT_EQ(demorun::valuesOf(ctx, documents, "PGTODOC_TipoDocumento"), QSet<QString>({"1", "3", "5"}));
        EXPECT_TRUE(demorun::valuesOf(ctx, documents, "PGTODOC_Valor").contains("0.00"));
        EXPECT_TRUE(demorun::valuesOf(ctx, "DESCONTO_LIQUIDADO_PAGO", "TDBG_Codigo")
                        .contains(QSet<QString>({"05", "08", "98"})));
    }
}
