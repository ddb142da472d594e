// On the demo municipality every month of the monthly load writes every
// liquidation file with rows and without errors, with each kind of document
// behind the liquidations, and the invoice PDFs of the attachments folder lie
// beside the files afterwards, byte for byte.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/LiquidationData.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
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
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        ctx.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(ctx.monthCode);
        ctx.dataFolder = folder + "/dados/";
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

        // Invoices, receipts, other documents and elements without document.
        const SourceRows liquidations = gentest::packets().read(ctx.outputFolder() + "LIQUIDACAO_EMPENHO.XML");
        QSet<QString> kinds;
        for (int r = 0; r < liquidations.count(); ++r)
            kinds.insert(sourceText(liquidations.value(r, liquidations.indexOf("LIQ_TipoDocumentoHabil"))));
        EXPECT_EQ(kinds, QSet<QString>({"1", "2", "4", ""}));

        const SourceRows invoices = gentest::packets().read(ctx.outputFolder() + "NOTA_FISCAL.XML");
        int copied = 0;
        for (int r = 0; r < invoices.count(); ++r) {
            const QString pdf = sourceText(invoices.value(r, invoices.indexOf("NTFSC_NomeArqPDF")));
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
