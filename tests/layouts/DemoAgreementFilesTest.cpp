// On the demo municipality the monthly load of May writes the eight agreement
// and consortium files with rows and without errors: the agreement signed and
// amended in the month, both parties with their certificates, the accounts
// rendered on the agreement's payments, a publication, a rescission and a
// consortium joined and one left.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityAgreements, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"CONVENIO",          "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO",
                              "PRESTACAO_CONTAS_CONVENIO", "PUBLICACAO_CONVENIO",   "RESCISAO_CONVENIO",
                              "CONSORCIO_MUNICIPIOS_INICIO", "CONSORCIO_MUNICIPIOS_FIM"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("agreements-demo")));
    const QString folder = testsupport::tempDir("agreements-demo-files");
    RunContext ctx = gentest::monthlyContext(folder);
    ctx.dataFolder = folder + "/dados/";
    demorun::expectRowsWithoutErrors(connection, ctx, layouts);

    // The agreement signed in May and its amendment of May, and an
    // amendment of an older agreement.
    const QStringList natures = demorun::columnOf(ctx, "CONVENIO", "CONV_Natureza");
    EXPECT_TRUE(natures.contains("1") && natures.contains("4") && natures.contains("2")) << natures.join(",").toStdString();
}
