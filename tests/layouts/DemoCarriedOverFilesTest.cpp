// On the demo municipality every month of the monthly load writes the
// carried-over movements, their items and the reimbursements with rows and
// without errors; December and the initial load write the inscriptions.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityCarriedOver, EveryMonthAndTheInitialLoadWriteTheirFilesWithRows)
{
    // The three layouts every month must write with rows. December adds INSCRICAO_RESTO_PAGAR to
    // them, so months 1 to 11 check three files and month 12 checks four.
    const QStringList monthly{"MOVIMENTO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "RECEITA_RESSARCIMENTO"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("carried-over-demo")));
    const QString folder = testsupport::tempDir("carried-over-demo");

    // These sets are unions over the twelve months, because one month need not show every modality
    // or kind. They are compared only after the loop.
    QSet<QString> modalities;
    QSet<QString> movementKinds;
    for (int month = 1; month <= 12; ++month) {
        // Each month runs up to its own last day in the shared folder. The demo standard files are
        // written into that run's standard files folder before its layouts are generated.
        const RunContext ctx = demorun::monthlyLoadToItsLastDay(folder, month);
        SCOPED_TRACE(ctx.monthCode.toStdString());
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        demorun::expectRowsWithoutErrors(connection, ctx, month == 12 ? monthly + QStringList{"INSCRICAO_RESTO_PAGAR"} : monthly);
        modalities += demorun::valuesOf(ctx, "MOVIMENTO_RESTO_PAGAR", "TMOVRP_ModalidadeMovimento");
        movementKinds += demorun::valuesOf(ctx, "RECEITA_RESSARCIMENTO", "TMC_Codigo");
        if (month == 12) {
            EXPECT_EQ(demorun::valuesOf(ctx, "INSCRICAO_RESTO_PAGAR", "IRP_Tipo"), QSet<QString>({"1", "2"}));
        }
    }
    // The union of all months must give exactly these modalities. A value that appears in no
    // month, or an extra value in any month, fails the test.
    EXPECT_EQ(modalities, QSet<QString>({"1", "2", "3", "4", "5", "7", "9"}));
    EXPECT_EQ(movementKinds, QSet<QString>({"2", "3", "6"}));

    // The initial load reuses the folder and connection after the monthly loop. It writes only the
    // inscriptions, and they must hold both types 1 and 2, as in December.
    const RunContext initial = demorun::initialLoad(folder);
    fixture::writeDemoStandardFiles(initial.standardFilesFolder);
    demorun::expectRowsWithoutErrors(connection, initial, {"INSCRICAO_RESTO_PAGAR"});
    EXPECT_EQ(demorun::valuesOf(initial, "INSCRICAO_RESTO_PAGAR", "IRP_Tipo"), QSet<QString>({"1", "2"}));
}
