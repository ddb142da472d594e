// On the demo municipality the monthly load of May writes every asset
// write-off, depreciation and revaluation file with rows and without errors,
// and the files name the commissions alike: every ordinance of an item file
// is in its run file, every member's ordinance in the commission file.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

TEST(DemoMunicipalityAssetWriteOffs, MonthlyLoadOfMayWritesEveryFileWithRows)
{
    const QStringList layouts{"BAIXA_BENS_MOVEIS",
                              "BAIXA_BENS_IMOVEIS",
                              "DEPRECIACAO_BENS_IMOVEIS",
                              "DEPRECIACAO_BENS_MOVEIS",
                              "ITEM_DEPRECIACAO_BENS_IMOVEIS",
                              "ITEM_DEPRECIACAO_BENS_MOVEIS",
                              "REAVALIACAO_BENS",
                              "ITEM_REAVALIACAO_BENS_IMOVEIS",
                              "ITEM_REAVALIACAO_BENS_MOVEIS",
                              "COMISSAO_REAVALIACAO_BENS",
                              "MEMBRO_COMISSAO_REAVALIAC_BENS"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("asset-write-offs-demo")));
    const RunContext ctx = gentest::monthlyContext(testsupport::tempDir("asset-write-offs-demo"));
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
    const auto values = [&](const QString& layout, const QString& column) {
        const SourceRows rows = gentest::packets().read(ctx.outputFolder() + layout + ".XML");
        EXPECT_GT(rows.count(), 0) << layout.toStdString();
        QSet<QString> out;
        const int c = rows.indexOf(column);
        EXPECT_GE(c, 0) << layout.toStdString() << " " << column.toStdString();
        for (int r = 0; c >= 0 && r < rows.count(); ++r)
            out.insert(sourceText(rows.value(r, c)));
        return out;
    };
    EXPECT_TRUE(values("DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")
                    .contains(values("ITEM_DEPRECIACAO_BENS_MOVEIS", "DPMOV_NumPortaria")));
    EXPECT_TRUE(values("DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")
                    .contains(values("ITEM_DEPRECIACAO_BENS_IMOVEIS", "DPIMOV_NumPortaria")));
    const QSet<QString> revaluations = values("REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
    EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_MOVEIS", "RVBENS_NumPortaria")));
    EXPECT_TRUE(revaluations.contains(values("ITEM_REAVALIACAO_BENS_IMOVEIS", "RVBENS_NumPortaria")));
    const QSet<QString> commissions = values("COMISSAO_REAVALIACAO_BENS", "CMRVBENS_NumPortaria");
    EXPECT_TRUE(commissions.contains(revaluations));
    EXPECT_TRUE(commissions.contains(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_NumPortaria")));
    // Members by registration and by CPF; write-offs under several modalities.
    EXPECT_EQ(values("MEMBRO_COMISSAO_REAVALIAC_BENS", "CMRVBENS_IdentificTipo"), QSet<QString>({"1", "2"}));
    EXPECT_GE(values("BAIXA_BENS_MOVEIS", "BXMOV_ModalidadeBaixa").size(), 3);
}
