// On the demo municipality every month of the monthly load writes the four
// revenue collection files with rows and without errors: collections into
// bank and cash accounts, deductions, the negative earnings of 1328 under the
// three deduction codes, annulments in both kinds of account (the bank one of
// the month before), and the destination 999999 with its description.

#include "tests/generator/GenerationTestSupport.h"
#include "tests/layouts/DemoRunSupport.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/DriverChecks.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace gen;

namespace {

QStringList columnOf(const SourceRows& rows, const char* name)
{
    QStringList out;
    const int c = rows.requireIndex(QString::fromLatin1(name));
    for (int r = 0; r < rows.count(); ++r)
        out << sourceText(rows.value(r, c));
    return out;
}

} // namespace

TEST(DemoMunicipalityRevenueCollections, EveryMonthWritesTheFourFilesWithRows)
{
    const QStringList layouts{"RECEITA_ARRECADADA_BCO", "RECEITA_ARRECADADA_OUTROS", "ANULACAO_ESTORNO_REC_ARREC_BCO",
                              "ANULACAO_ESTORNO_REC_ARREC_OTR"};
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::demoDatabase("revenue-collection-demo")));
    const QString folder = testsupport::tempDir("revenue-collection-demo");
    const prechecks::DeductionPrefixes prefixes = prechecks::deductionPrefixes(connection);

    for (int month = 1; month <= 12; ++month) {
        RunContext ctx = gentest::monthlyContext(folder);
        ctx.monthCode = QString::number(month).rightJustified(2, '0');
        ctx.loadFolder = "CARGA MENSAL (" + ctx.monthCode + ")/";
        ctx.deductionPrefix1 = prefixes.first;
        ctx.deductionPrefix2 = prefixes.second;
        QDir().mkpath(ctx.outputFolder());
        if (month == 1)
            gentest::writeFile(ctx.standardFilesFolder + "ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        SCOPED_TRACE(ctx.monthCode.toStdString());

        GenerationLog log;
        demorun::runLayouts(connection, ctx, log, layouts);
        for (const LogEntry& e : log.entries())
            if (e.status == LogStatus::Error)
                ADD_FAILURE() << e.file.toStdString() << ": " << e.description.toStdString();

        const auto read = [&](const QString& layout) {
            return gentest::packets().read(ctx.outputFolder() + layout + ".XML");
        };
        for (const QString& layout : layouts)
            EXPECT_GT(read(layout).count(), 0) << layout.toStdString();

        const SourceRows bank = read("RECEITA_ARRECADADA_BCO");
        const QStringList codes = columnOf(bank, "ESPRC_Codigo");
        for (const char* code : {"9.0.0.0.00.00.00", "9.3.0.0.00.00.00", "9.3.2.0.00.00.00", "9.5.1.7.21.01.02",
                                 "1.3.2.8.00.11.00", "2.4.2.2.01.00.00"})
            EXPECT_TRUE(codes.contains(QString::fromLatin1(code))) << code;
        EXPECT_TRUE(columnOf(bank, "DESTREC_OUTRO").contains("OUTRAS FONTES DE RECURSOS"));

        // The bank annulment of the month annuls a collection of the month before (January its own).
        const SourceRows annulled = read("ANULACAO_ESTORNO_REC_ARREC_BCO");
        const QString before = QString::number(std::max(1, month - 1)).rightJustified(2, '0');
        for (const QString& date : columnOf(annulled, "RCARB_Data"))
            EXPECT_EQ(date.mid(3, 2), before);
        for (const QString& date : columnOf(annulled, "AERAB_Data"))
            EXPECT_EQ(date.mid(3, 2), ctx.monthCode);
    }
}
