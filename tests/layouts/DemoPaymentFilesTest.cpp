// On the demo municipality every month of the monthly load writes every
// payment and withholding file with rows and without errors, with cheques,
// transfers, cash and orders paid wholly by withholdings among the documents,
// and the withholding kinds 05, 08 and 98 among the paid withholdings.

#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

namespace {

QSet<QString> valuesOf(const QString& file, const QString& column)
{
    const SourceRows rows = gentest::packets().read(file);
    QSet<QString> out;
    for (int r = 0; r < rows.count(); ++r)
        out.insert(sourceText(rows.value(r, rows.indexOf(column))));
    return out;
}

} // namespace

TEST(DemoMunicipalityPayments, EveryMonthOfTheMonthlyLoadWritesEveryFileWithRows)
{
    const QStringList layouts{"PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO", "PAGAMENTO_EMPENHO_LIQUIDACAO",
                              "ANULACAO_PAGAMENTO_EMPENHO", "RECIBO_PAGTO_EVENTUAL", "CONSIGNACAO",
                              "DESCONTO_LIQUIDADO", "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD",
                              "ANULACAO_ESTORNO_DESC_LIQ_PAGO"};
    const QString database = testsupport::demoDatabase("payments-demo");
    const QString folder = testsupport::tempDir("payments-demo-files");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        ctx.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(ctx.monthCode);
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

        const QString documents = ctx.outputFolder() + "PAGAMENTO_EMPENHO_DOCUMENTO.XML";
        EXPECT_EQ(valuesOf(documents, "PGTODOC_TipoDocumento"), QSet<QString>({"1", "3", "5"}));
        EXPECT_TRUE(valuesOf(documents, "PGTODOC_Valor").contains("0.00"));
        EXPECT_TRUE(valuesOf(ctx.outputFolder() + "DESCONTO_LIQUIDADO_PAGO.XML", "TDBG_Codigo")
                        .contains(QSet<QString>({"05", "08", "98"})));
    }
}
