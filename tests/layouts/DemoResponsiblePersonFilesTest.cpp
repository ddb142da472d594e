// On the demo municipality the monthly loads of May and of January write
// every responsible person, internal control and council file with rows and
// without errors (the council of the demo year starts in May, so its files
// have rows in May only).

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

const QStringList ResponsiblePersonLayouts{"RESPONSAVEL", "RESPONSAVEL_PERIODO_ATIVIDADE", "RESPONSAVEL_SALDO_DIVIDA",
                                           "REMUNERACAO_RESPONSAVEL", "CONTROLE_INTERNO_NORMAS",
                                           "CONTROLE_INTERNO_PLANO", "CONTROLE_INTERNO_SCI"};
const QStringList CouncilLayouts{"CONSELHO_MUNICIPAL", "MEMBRO_CONSELHO_MUNICIPAL", "REUNIAO_CONSELHO_MUNICIPAL"};

void expectEveryFileWithRows(const QString& monthCode, const QStringList& layouts)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("responsible-demo-" + monthCode)));
    RunContext ctx = gentest::monthlyContext(testsupport::tempDir("responsible-demo-" + monthCode));
    ctx.monthCode = monthCode;
    ctx.loadFolder = "CARGA MENSAL (" + monthCode + ")/";
    QDir().mkpath(ctx.outputFolder());
    GenerationLog log;
    demorun::runLayouts(connection, ctx, log, layouts);

    for (const LogEntry& e : log.entries())
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    for (const QString& layout : layouts) {
        const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
        EXPECT_GT(rows.count(), 0) << monthCode.toStdString() << " " << layout.toStdString();
    }
}

} // namespace

TEST(DemoMunicipalityResponsiblePersons, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    expectEveryFileWithRows("05", ResponsiblePersonLayouts + CouncilLayouts);
}

TEST(DemoMunicipalityResponsiblePersons, MonthlyLoadOfJanuaryWritesTheTermsOfTheYear)
{
    expectEveryFileWithRows("01", ResponsiblePersonLayouts);
}
