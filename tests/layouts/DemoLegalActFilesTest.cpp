// On the demo municipality every legal act and budget change file is written
// with rows and without errors by every load that lists it: the planning load
// and the monthly load of each month. The only warnings are the attachments
// (laws and decrees in PDF) that no user has put in the load-type folder yet.

#include "tests/layouts/DemoRunSupport.h"
#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gen;

namespace {

void expectFilesWithRowsAndNoErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts)
{
    GenerationLog log;
    demorun::runLayouts(connection, ctx, log, layouts);
    const QString where = ctx.loadFolder;
    const QRegularExpression attachment("^Arquivo .*(LEI|DECR)_2015\\d\\d_\\d{5}\\.PDF referente (a Lei|ao Decreto) ");
    for (const LogEntry& e : log.entries()) {
        EXPECT_NE(e.status, LogStatus::Error) << qPrintable(where) << e.file.toStdString() << ": "
                                              << e.description.toStdString();
        EXPECT_TRUE(attachment.match(e.description).hasMatch())
            << qPrintable(where) << e.file.toStdString() << ": " << e.description.toStdString();
    }
    for (const QString& layout : layouts)
        EXPECT_GT(gentest::packets().read(ctx.outputFolder() + layout + ".XML").count(), 0)
            << qPrintable(where) << layout.toStdString();
}

} // namespace

TEST(DemoMunicipalityLegalActs, EveryLoadWritesEveryFileWithRows)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("legal-acts-demo")));
    const QString folder = testsupport::tempDir("legal-acts-demo");

    RunContext planning = demorun::planningLoad(folder);
    QDir().mkpath(planning.outputFolder());
    expectFilesWithRowsAndNoErrors(connection, planning, {"LEI", "LEI_ALTERADA"});

    for (int month = 1; month <= 12; ++month) {
        RunContext monthly = demorun::monthlyLoadToItsLastDay(folder, month);
        QDir().mkpath(monthly.outputFolder());
        expectFilesWithRowsAndNoErrors(connection, monthly,
                                       {"LEI", "LEI_ALTERADA", "DECRETO", "AUTORIZACAO_ABERTURA_CREDITO",
                                        "ALTERACAO_LOA", "ALTERACAO_PPA", "ALTERACAO_LDO"});
    }
}
