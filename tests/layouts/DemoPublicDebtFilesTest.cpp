// On the demo municipality every month of the monthly load writes the debts
// inscribed in it and the month's movements of the debts with rows and
// without errors, and the initial load the debts inscribed up to the first
// day of the year and their balances before it.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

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
        const RunContext ctx = demorun::monthlyLoad(folder, month);
        SCOPED_TRACE(ctx.monthCode.toStdString());
        // January's debt payment is committed on its last day and liquidated in February.
        const QStringList layouts{"DIVIDA_PUBLICA", "MOVIMENTO_DIVIDA_PUBLICA"};
        demorun::expectRowsWithoutErrors(connection, ctx, layouts, month == 1 ? layouts.mid(0, 1) : layouts);
        types << demorun::columnOf(ctx, "DIVIDA_PUBLICA", "TDVPB_Codigo");
        flags << demorun::columnOf(ctx, "DIVIDA_PUBLICA", "DVPB_ContratoTitulo");
        if (month > 1)
            kinds << demorun::columnOf(ctx, "MOVIMENTO_DIVIDA_PUBLICA", "MDVPB_Tipo");
        if (month == 1)
            januaryDates = demorun::columnOf(ctx, "DIVIDA_PUBLICA", "DVPB_Data");
    }
    EXPECT_EQ(distinct(types), QStringList({"1", "11", "16", "2", "9"}));
    EXPECT_EQ(distinct(flags), QStringList({"", "1", "2"}));
    // Liquidations, annulments, payments and a reversal.
    EXPECT_EQ(distinct(kinds), QStringList({"10", "4", "6", "8"}));
    EXPECT_TRUE(januaryDates.contains("01/01/2015"));

    const RunContext initial = demorun::initialLoad(folder);
    const QStringList initialLayouts{"DIVIDA_PUBLICA", "DIVIDA_PUBLICA_SALDO"};
    demorun::expectRowsWithoutErrors(connection, initial, initialLayouts, initialLayouts);
    const QStringList dates = demorun::columnOf(initial, "DIVIDA_PUBLICA", "DVPB_Data");
    EXPECT_TRUE(dates.contains("01/01/2015"));
    for (const QString& d : dates)
        EXPECT_TRUE(d.endsWith("2013") || d.endsWith("2014") || d == "01/01/2015") << d.toStdString();
}
