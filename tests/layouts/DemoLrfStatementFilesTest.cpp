// On the demo municipality the planning load writes the budget-impact
// estimates and the four LDO annexes with rows, and every month of the
// monthly load the expense and revenue of the pension fund (type 7), the
// revenue targets and the estimates of the month; the disbursement schedule
// in January. No errors; the only warnings are the estimates' PDFs, which the
// user has not placed in the load-type folder.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/LrfStatementData.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gen;

using demorun::runLayouts;

namespace {

void expectOnlyPdfWarnings(const GenerationLog& log)
{
    const QRegularExpression pdf("^Indicativo: Crie ou altere Arquivo LRFEI_2015\\d\\d_\\d{5}\\.PDF confome "
                                 "solicitado pelo Aplic$");
    for (const LogEntry& e : log.entries())
        EXPECT_TRUE(e.status == LogStatus::Warning && pdf.match(e.description).hasMatch())
            << e.file.toStdString() << ": " << e.description.toStdString() << " | " << e.howToFix.toStdString();
}

} // namespace

TEST(DemoMunicipalityLrfStatements, EveryLoadWritesItsFilesWithRows)
{
    const QString database = testsupport::demoDatabase("lrf-statements-demo");
    const QString folder = testsupport::tempDir("lrf-statements-demo");
    fixture::writeDemoRevenueWaivers(folder + "/dados/");
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    const prechecks::DeductionPrefixes prefixes = prechecks::deductionPrefixes(connection);

    RunContext planning = demorun::planningLoad(folder);
    planning.dataFolder = folder + "/dados/";
    QDir().mkpath(planning.outputFolder());
    GenerationLog planningLog;
    const QMap<QString, int> planned =
        runLayouts(connection, planning, planningLog,
                   {"LRF_ESTIMATIVA_IMPACTO", "LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES",
                    "LDO_AMF_COMPENSACAO", "LDO_ARF_PASSIVO_RISCOS"});
    expectOnlyPdfWarnings(planningLog);
    for (auto it = planned.begin(); it != planned.end(); ++it)
        EXPECT_GT(it.value(), 0) << it.key().toStdString();
    EXPECT_EQ(planned["LDO_AMF_META_FISCAL"], 45);
    EXPECT_EQ(planned["LDO_AMF_RENUNCIA_REC_AUMEN_DES"], 4);
    EXPECT_EQ(planned["LDO_AMF_COMPENSACAO"], 3);

    gentest::writeFile(planning.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(testing::Message() << "month " << month);
        RunContext monthly = demorun::monthlyLoadToItsLastDay(folder, month);
        monthly.dataFolder = folder + "/dados/";
        monthly.deductionPrefix1 = prefixes.first;
        monthly.deductionPrefix2 = prefixes.second;
        QDir().mkpath(monthly.outputFolder());
        GenerationLog log;
        const QMap<QString, int> rows =
            runLayouts(connection, monthly, log,
                       {"UG_DESPESA", "UG_RECEITA", "LRF_META_ARRECADACAO", "LRF_CRONOGRAMA_DESEMBOLSO",
                        "LRF_ESTIMATIVA_IMPACTO"});
        expectOnlyPdfWarnings(log);
        EXPECT_GT(rows["UG_DESPESA"], 0);
        EXPECT_GT(rows["UG_RECEITA"], 0);
        EXPECT_GT(rows["LRF_META_ARRECADACAO"], 0);
        EXPECT_GT(rows["LRF_ESTIMATIVA_IMPACTO"], 0);
        if (month == 1)
            EXPECT_GT(rows["LRF_CRONOGRAMA_DESEMBOLSO"], 0);
        else
            EXPECT_LE(rows["LRF_CRONOGRAMA_DESEMBOLSO"], 0);
    }
}
