// On the demo municipality every month of the monthly load writes every
// advance and per-diem file with rows and without errors: advances with and
// without documents, their returns, per diems by registration and by CPF,
// an annulled per diem and the requests behind them.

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

QSet<QString> valuesOf(const SourceRows& rows, const QString& column)
{
    QSet<QString> values;
    for (int r = 0; r < rows.count(); ++r)
        values.insert(sourceText(rows.value(r, rows.indexOf(column))));
    return values;
}

} // namespace

TEST(DemoMunicipalityAdvances, EveryMonthOfTheMonthlyLoadWritesEveryFileWithRows)
{
    const QStringList layouts{"ADIANTAMENTO", "DEVOLUCAO_ADIANTAMENTO", "PRESTACAO_CONTAS_ADIANTAMENTO",
                              "PRESTACAO_CONTAS_ADIANT_DOC", "DIARIA", "ANULACAO_ESTORNO_DIARIA",
                              "PRESTACAO_CONTAS_DIARIA", "SOLICITACAO"};
    const QString database = testsupport::demoDatabase("advances-demo");
    const QString folder = testsupport::tempDir("advances-demo-files");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));

    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        ctx.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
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

        // Accountability with documents and without; per diems by registration and by CPF; both kinds of request.
        const SourceRows documents = gentest::packets().read(ctx.outputFolder() + "PRESTACAO_CONTAS_ADIANT_DOC.XML");
        EXPECT_TRUE(valuesOf(documents, "PCADDOC_NumDocumento").contains(QString()));
        EXPECT_GT(valuesOf(documents, "PCADDOC_NumDocumento").size(), 1);
        const SourceRows perDiems = gentest::packets().read(ctx.outputFolder() + "DIARIA.XML");
        EXPECT_EQ(valuesOf(perDiems, "DIAR_IdentificTipo"), QSet<QString>({"1", "2"}));
        const SourceRows requests = gentest::packets().read(ctx.outputFolder() + "SOLICITACAO.XML");
        EXPECT_EQ(valuesOf(requests, "SOLIC_Tipo"), QSet<QString>({"1", "2"}));
    }
}
