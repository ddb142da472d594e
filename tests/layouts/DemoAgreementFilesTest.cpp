// On the demo municipality the monthly load of May writes the eight agreement
// and consortium files with rows and without errors: the agreement signed and
// amended in the month, both parties with their certificates, the accounts
// rendered on the agreement's payments, a publication, a rescission and a
// consortium joined and one left.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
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
    for (const QString& layout : layouts)
        EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();

    // The agreement signed in May and its amendment of May, and an
    // amendment of an older agreement.
    const SourceRows agreements = gentest::packets().read(ctx.outputFolder() + "CONVENIO.XML");
    QStringList natures;
    for (int r = 0; r < agreements.count(); ++r)
        natures << sourceText(agreements.value(r, agreements.indexOf("CONV_Natureza")));
    EXPECT_TRUE(natures.contains("1") && natures.contains("4") && natures.contains("2")) << natures.join(",").toStdString();
}
