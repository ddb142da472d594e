// On the demo municipality every month of the monthly load writes the
// carried-over movements, their items and the reimbursements with rows and
// without errors; December and the initial load write the inscriptions.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Runs the layouts into `ctx`'s folder; every layout must be written with rows and no error logged.
void expectRowsWithoutErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts)
{
    QDir().mkpath(ctx.outputFolder());
    fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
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

QSet<QString> valuesOf(const RunContext& ctx, const QString& layout, const char* column)
{
    const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
    QSet<QString> out;
    const int c = rows.requireIndex(QString::fromLatin1(column));
    for (int r = 0; r < rows.count(); ++r)
        out.insert(sourceText(rows.value(r, c)));
    return out;
}

} // namespace

TEST(DemoMunicipalityCarriedOver, EveryMonthAndTheInitialLoadWriteTheirFilesWithRows)
{
    const QStringList monthly{"MOVIMENTO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "RECEITA_RESSARCIMENTO"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("carried-over-demo")));
    const QString folder = testsupport::tempDir("carried-over-demo");

    QSet<QString> modalities;
    QSet<QString> movementKinds;
    for (int month = 1; month <= 12; ++month) {
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QString::number(month).rightJustified(2, '0');
        ctx.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
        ctx.loadFolder = "CARGA MENSAL (" + ctx.monthCode + ")/";
        SCOPED_TRACE(ctx.monthCode.toStdString());
        expectRowsWithoutErrors(connection, ctx, month == 12 ? monthly + QStringList{"INSCRICAO_RESTO_PAGAR"} : monthly);
        modalities += valuesOf(ctx, "MOVIMENTO_RESTO_PAGAR", "TMOVRP_ModalidadeMovimento");
        movementKinds += valuesOf(ctx, "RECEITA_RESSARCIMENTO", "TMC_Codigo");
        if (month == 12) {
            EXPECT_EQ(valuesOf(ctx, "INSCRICAO_RESTO_PAGAR", "IRP_Tipo"), QSet<QString>({"1", "2"}));
        }
    }
    EXPECT_EQ(modalities, QSet<QString>({"1", "2", "3", "4", "5", "7", "9"}));
    EXPECT_EQ(movementKinds, QSet<QString>({"2", "3", "6"}));

    RunContext initial = gentest::monthlyContext(folder);
    initial.load = LoadType::Initial;
    initial.loadTypeLabel = loadTypeText(LoadType::Initial);
    initial.monthCode = initial.dayCode = QStringLiteral("99");
    initial.loadFolder = QStringLiteral("CARGA INICIAL/");
    expectRowsWithoutErrors(connection, initial, {"INSCRICAO_RESTO_PAGAR"});
    EXPECT_EQ(valuesOf(initial, "INSCRICAO_RESTO_PAGAR", "IRP_Tipo"), QSet<QString>({"1", "2"}));
}
