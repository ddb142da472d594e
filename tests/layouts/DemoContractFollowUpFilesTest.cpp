// On the demo municipality the monthly load of May writes the four contract
// follow-up files with rows and without errors, and the follow-up reports of
// the attachments folder lie beside the files afterwards, byte for byte (one
// of them over an older copy there); the initial load lists the inspector and
// commitment layouts without rows.

#include "tests/generator/GenerationTestSupport.h"
#include "tests/layouts/DemoRunSupport.h"
#include "fixtures/generator/ContractFollowUpData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Bundles one connection, one context and one log, so that repeated calls to run share them. The
// context starts as the monthly context, which is May's, and the connection opens in the
// constructor body.
struct DemoRun {
    explicit DemoRun(const QString& database, const QString& folder)
        : ctx(gentest::monthlyContext(folder))
    {
        connection.open(testsupport::paramsFor(database));
        // The data folder is the same "dados/" folder under which the test writes the follow-up
        // PDFs, in "NOTAS/", before the run.
        ctx.dataFolder = folder + "/dados/";
    }
    void run(const QStringList& layouts)
    {
        demorun::runLayouts(connection, ctx, log, layouts);
    }
    db::Connection connection;
    RunContext ctx;
    // The log accumulates over every call to run. The initial-load test relies on this to require
    // that neither of its two runs logged anything.
    GenerationLog log;
};

} // namespace

TEST(DemoMunicipalityContractFollowUp, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"CONTRATO_DOTACAO", "CONTRATO_ACOMPANHAMENTO", "CONTRATO_FISCAL", "CONTRATO_EMPENHO"};
    const QString database = testsupport::demoDatabase("contract-follow-up-demo");
    const QString folder = testsupport::tempDir("contract-follow-up-demo-files");
    // The PDFs are written before the DemoRun is built, so they already lie in the data folder
    // when the layouts run.
    fixture::writeDemoFollowUpPdfs(database, folder + "/dados/NOTAS/");
    DemoRun demo(database, folder);
    // An older copy with other bytes lies in the output folder before the run. The byte-for-byte
    // comparison below therefore shows that the run replaced it.
    gentest::writeFile(demo.ctx.outputFolder() + "CONTAC_201505_00007.PDF", "%PDF copia antiga");
    demo.run(layouts);

    for (const LogEntry& e : demo.log.entries())
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
    for (const QString& layout : layouts)
        EXPECT_GT(gentest::packets().read(demo.ctx.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();

    const SourceRows reports = gentest::packets().read(demo.ctx.outputFolder() + "CONTRATO_ACOMPANHAMENTO.XML");
    // The test stops here unless there are exactly two reports, because the loop below opens one
    // PDF for each report row.
    ASSERT_EQ(reports.count(), 2);
    for (int r = 0; r < reports.count(); ++r) {
        const QString pdf = sourceText(reports.value(r, reports.indexOf("CONTAC_NomeArqPDF")));
        QFile file(demo.ctx.outputFolder() + pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        EXPECT_EQ(file.readAll(), fixture::demoFollowUpPdf(pdf)) << pdf.toStdString();
    }
    // A contract signed in May with two allocations, and an amendment of May.
    const SourceRows allocations = gentest::packets().read(demo.ctx.outputFolder() + "CONTRATO_DOTACAO.XML");
    QStringList amendments;
    for (int r = 0; r < allocations.count(); ++r)
        amendments << sourceText(allocations.value(r, allocations.indexOf("CONT_NumAditivo")));
    // Two rows with "00000000000/2015" are the two allocations of the contract signed in May. More
    // than two rows means at least one further row, the amendment of May.
    EXPECT_EQ(amendments.count("00000000000/2015"), 2);
    EXPECT_GT(amendments.size(), 2);
}

TEST(DemoMunicipalityContractFollowUp, InitialLoadListsItsLayoutsWithoutRows)
{
    const QStringList layouts{"CONTRATO_FISCAL", "CONTRATO_EMPENHO"};
    DemoRun demo(testsupport::demoDatabase("contract-follow-up-initial"),
                 testsupport::tempDir("contract-follow-up-initial-files"));
    // The initial load is set by hand: the type, the label, month code "99" and the folder "CARGA
    // INICIAL/". The folder is created before the run.
    demo.ctx.load = LoadType::Initial;
    demo.ctx.loadTypeLabel = loadTypeText(LoadType::Initial);
    demo.ctx.monthCode = "99";
    demo.ctx.loadFolder = "CARGA INICIAL/";
    QDir().mkpath(demo.ctx.outputFolder());
    demo.run(layouts);
    // Without empty files asked for, layouts that have no rows leave no file at all.
    for (const QString& layout : layouts)
        EXPECT_FALSE(QFile::exists(demo.ctx.outputFolder() + layout + ".XML")) << layout.toStdString();

    // The same run, now with empty files asked for, writes each file with zero rows instead.
    demo.ctx.options.emptyFiles = true;
    demo.run(layouts);
    for (const QString& layout : layouts)
        EXPECT_EQ(gentest::packets().read(demo.ctx.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();
    // The log is shared by both runs, so neither of them may have logged any entry, not even a
    // warning.
    EXPECT_TRUE(demo.log.entries().empty());
}
