// On the demo municipality every month of the monthly load writes every
// advance and per-diem file with rows and without errors: advances with and
// without documents, their returns, per diems by registration and by CPF,
// an annulled per diem and the requests behind them.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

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
        const RunContext ctx = demorun::monthlyLoadToItsLastDay(folder, month);
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        demorun::expectRowsWithoutErrors(connection, ctx, layouts);

        // Accountability with documents and without; per diems by registration and by CPF; both kinds of request.
        const QSet<QString> documents = demorun::valuesOf(ctx, "PRESTACAO_CONTAS_ADIANT_DOC", "PCADDOC_NumDocumento");
        EXPECT_TRUE(documents.contains(QString()));
        EXPECT_GT(documents.size(), 1);
        EXPECT_EQ(demorun::valuesOf(ctx, "DIARIA", "DIAR_IdentificTipo"), QSet<QString>({"1", "2"}));
        EXPECT_EQ(demorun::valuesOf(ctx, "SOLICITACAO", "SOLIC_Tipo"), QSet<QString>({"1", "2"}));
    }
}
