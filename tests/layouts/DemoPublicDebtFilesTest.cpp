// On the demo municipality every month of the monthly load writes the debts
// inscribed in it and the month's movements of the debts with rows and
// without errors, and the initial load the debts inscribed up to the first
// day of the year and their balances before it.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Runs the layouts into `ctx`'s folder; no error may be logged and every
// layout of `withRows` must be written with rows.
void expectRowsWithoutErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts,
                             const QStringList& withRows)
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
    for (const QString& layout : withRows)
        EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0) << layout.toStdString();
}

QStringList columnOf(const RunContext& ctx, const QString& layout, const char* name)
{
    const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
    QStringList out;
    const int c = rows.requireIndex(QString::fromLatin1(name));
    for (int r = 0; r < rows.count(); ++r)
        out << sourceText(rows.value(r, c));
    return out;
}

QStringList distinct(QStringList texts)
{
    texts.removeDuplicates();
    texts.sort();
    return texts;
}

} // namespace

TEST(DemoMunicipalityPublicDebt, EveryMonthAndTheInitialLoadWriteTheirFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("public-debt-demo")));
    const QString folder = testsupport::tempDir("public-debt-demo");

    QStringList types;
    QStringList kinds;
    QStringList flags;
    QStringList januaryDates;
    for (int month = 1; month <= 12; ++month) {
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QString::number(month).rightJustified(2, '0');
        ctx.loadFolder = "CARGA MENSAL (" + ctx.monthCode + ")/";
        SCOPED_TRACE(ctx.monthCode.toStdString());
        // January's debt payment is committed on its last day and liquidated in February.
        const QStringList layouts{"DIVIDA_PUBLICA", "MOVIMENTO_DIVIDA_PUBLICA"};
        expectRowsWithoutErrors(connection, ctx, layouts, month == 1 ? layouts.mid(0, 1) : layouts);
        types << columnOf(ctx, "DIVIDA_PUBLICA", "TDVPB_Codigo");
        flags << columnOf(ctx, "DIVIDA_PUBLICA", "DVPB_ContratoTitulo");
        if (month > 1)
            kinds << columnOf(ctx, "MOVIMENTO_DIVIDA_PUBLICA", "MDVPB_Tipo");
        if (month == 1)
            januaryDates = columnOf(ctx, "DIVIDA_PUBLICA", "DVPB_Data");
    }
    EXPECT_EQ(distinct(types), QStringList({"1", "11", "16", "2", "9"}));
    EXPECT_EQ(distinct(flags), QStringList({"", "1", "2"}));
    // Liquidations, annulments, payments and a reversal.
    EXPECT_EQ(distinct(kinds), QStringList({"10", "4", "6", "8"}));
    EXPECT_TRUE(januaryDates.contains("01/01/2015"));

    RunContext initial = gentest::monthlyContext(folder);
    initial.load = LoadType::Initial;
    initial.loadTypeLabel = loadTypeText(LoadType::Initial);
    initial.monthCode = initial.dayCode = QStringLiteral("99");
    initial.loadFolder = QStringLiteral("CARGA INICIAL/");
    const QStringList initialLayouts{"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO"};
    expectRowsWithoutErrors(connection, initial, initialLayouts, initialLayouts);
    const QStringList dates = columnOf(initial, "DIVIDA_PUBLICA", "DVPB_Data");
    EXPECT_TRUE(dates.contains("01/01/2015"));
    for (const QString& d : dates)
        EXPECT_TRUE(d.endsWith("2013") || d.endsWith("2014") || d == "01/01/2015") << d.toStdString();
}
