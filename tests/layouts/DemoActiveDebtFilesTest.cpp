// On the demo municipality every month of the monthly load writes the six
// active debt files with rows and without errors (write-offs of modalities 1,
// 4 and 7 in turn, judicial and extrajudicial enforcement), and the initial
// load the inscriptions made before the year and every enforcement.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

const QStringList InscriptionsAndEnforcement{"INSCRICAO_DIV_ATIVA_TRIBUT", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                                             "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT"};
const QStringList WriteOffs{"BAIXA_DIV_ATIVA_TRIBUT", "BAIXA_DIV_ATIVA_NAO_TRIBUT"};

// The distinct values of a column, sorted.
QStringList columnOf(const RunContext& ctx, const QString& layout, const QString& name)
{
    QStringList out = demorun::columnOf(ctx, layout, name);
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace

TEST(DemoMunicipalityActiveDebt, EveryMonthAndTheInitialLoadWriteTheirFilesWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("active-debt-demo")));
    const QString folder = testsupport::tempDir("active-debt-demo");

    QStringList modalities;
    for (int month = 1; month <= 12; ++month) {
        const RunContext ctx = demorun::monthlyLoad(folder, month);
        if (month == 1)
            gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        SCOPED_TRACE(ctx.monthCode.toStdString());
        demorun::expectRowsWithoutErrors(connection, ctx, InscriptionsAndEnforcement + WriteOffs);
        modalities << columnOf(ctx, "BAIXA_DIV_ATIVA_TRIBUT", "BXDVAT_ModalidadeBaixa");
    }
    modalities.removeDuplicates();
    modalities.sort();
    EXPECT_EQ(modalities, QStringList({"1", "4", "7"}));

    const RunContext initial = demorun::initialLoad(folder);
    demorun::expectRowsWithoutErrors(connection, initial, InscriptionsAndEnforcement);
    for (const QString& year : columnOf(initial, "INSCRICAO_DIV_ATIVA_TRIBUT", "IDVAT_AnoInscricao"))
        EXPECT_LT(year.toInt(), 2015);
    // The enforcement of the year before and those of the year.
    EXPECT_GT(columnOf(initial, "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "EDAT_NumProtocolo").size(), 12);
}
