// On the demo municipality the monthly load of May writes every contract and
// commitment file with rows and without errors, and every commitment file
// names its commitments in the form 000123/2015.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityContracts, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO",
                              "PARALISACAO_RESCISAO_CONTRATO", "PUBLICACAO_CONTRATO", "EMPENHO", "EMPENHO_SUBFUNCAO",
                              "EMPENHO_OBRA_PROJETO", "ANULACAO_EMPENHO"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("contracts-demo")));
    const RunContext ctx = gentest::monthlyContext(testsupport::tempDir("contracts-demo"));
    demorun::expectRowsWithoutErrors(connection, ctx, layouts);
    const QRegularExpression commitment("^\\d{6}/2015$");
    for (const QString& layout : layouts) {
        const SourceRows rows = demorun::rowsOf(ctx, layout);
        const int c = rows.indexOf("EMP_Numero");
        for (int r = 0; c >= 0 && r < rows.count(); ++r)
            EXPECT_TRUE(commitment.match(sourceText(rows.value(r, c))).hasMatch())
                << layout.toStdString() << ": " << sourceText(rows.value(r, c)).toStdString();
    }
}
