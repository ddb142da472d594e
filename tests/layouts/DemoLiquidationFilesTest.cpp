// On the demo municipality every month of the monthly load writes every
// liquidation file with rows and without errors, with each kind of document
// behind the liquidations, and the invoice PDFs of the attachments folder lie
// beside the files afterwards, byte for byte.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/LiquidationData.h"
#include "fixtures/generator/StandardFilesData.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityLiquidations, EveryMonthOfTheMonthlyLoadWritesEveryFileWithRows)
{
    const QStringList layouts{"LIQUIDACAO_EMPENHO", "ITEM_LIQUIDACAO_EMPENHO", "ANULACAO_LIQUIDACAO_EMPENHO",
                              "NOTA_FISCAL"};
    const QString database = testsupport::demoDatabase("liquidations-demo");
    const QString folder = testsupport::tempDir("liquidations-demo-files");
    const QString notes = folder + "/dados/NOTAS/";
    fixture::writeDemoInvoicePdfs(database, notes);
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext ctx = demorun::monthlyLoad(folder, month);
        ctx.dataFolder = folder + "/dados/";
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        demorun::expectRowsWithoutErrors(connection, ctx, layouts);

        // Invoices, receipts, other documents and elements without document.
        EXPECT_EQ(demorun::valuesOf(ctx, "LIQUIDACAO_EMPENHO", "LIQ_TipoDocumentoHabil"),
                  QSet<QString>({"1", "2", "4", ""}));

        int copied = 0;
        for (const QString& pdf : demorun::columnOf(ctx, "NOTA_FISCAL", "NTFSC_NomeArqPDF")) {
            if (pdf.isEmpty())
                continue;
            ++copied;
            QFile file(ctx.outputFolder() + pdf);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
            EXPECT_EQ(file.readAll(), fixture::demoInvoicePdf(pdf)) << pdf.toStdString();
        }
        EXPECT_GT(copied, 0);
    }
}
