// On the demo municipality every month of the monthly load writes the six
// active debt files with rows and without errors (write-offs of modalities 1,
// 4 and 7 in turn, judicial and extrajudicial enforcement), and the initial
// load the inscriptions made before the year and every enforcement.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

const QStringList InscriptionsAndEnforcement{"INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                                             "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT"};
const QStringList WriteOffs{"BAIXA_DIV_ATIVA_TRIBUT", "BAIXA_DIV_ATIVA_NAO_TRIBUT"};

// Runs the layouts into `ctx`'s folder; every layout must be written with rows and no error logged.
void expectRowsWithoutErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts)
{
    QDir().mkpath(ctx.outputFolder());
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
}

QStringList columnOf(const RunContext& ctx, const QString& layout, const char* name)
{
    const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
    QStringList out;
    const int c = rows.requireIndex(QString::fromLatin1(name));
    for (int r = 0; r < rows.count(); ++r)
        out << sourceText(rows.value(r, c));
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace

TEST(DemoMunicipalityActiveDebt, EveryMonthAndTheInitialLoadWriteTheirFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("active-debt-demo")));
    const QString folder = testsupport::tempDir("active-debt-demo");

    QStringList modalities;
    for (int month = 1; month <= 12; ++month) {
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QString::number(month).rightJustified(2, '0');
        ctx.loadFolder = "CARGA MENSAL (" + ctx.monthCode + ")/";
        if (month == 1)
            gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        SCOPED_TRACE(ctx.monthCode.toStdString());
        expectRowsWithoutErrors(connection, ctx, InscriptionsAndEnforcement + WriteOffs);
        modalities << columnOf(ctx, "BAIXA_DIV_ATIVA_TRIBUT", "BXDVAT_ModalidadeBaixa");
    }
    modalities.removeDuplicates();
    modalities.sort();
    EXPECT_EQ(modalities, QStringList({"1", "4", "7"}));

    RunContext initial = gentest::monthlyContext(folder);
    initial.load = LoadType::Initial;
    initial.loadTypeLabel = loadTypeText(LoadType::Initial);
    initial.monthCode = initial.dayCode = QStringLiteral("99");
    initial.loadFolder = QStringLiteral("CARGA INICIAL/");
    expectRowsWithoutErrors(connection, initial, InscriptionsAndEnforcement);
    for (const QString& year : columnOf(initial, "INSCRICAO_DIV_ATIVA_TRIBUT", "IDVAT_AnoInscricao"))
        EXPECT_LT(year.toInt(), 2015);
    // The enforcement of the year before and those of the year.
    EXPECT_GT(columnOf(initial, "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EDAT_NumProtocolo").size(), 12);
}
