/*
 * Builds the run contexts of the demo municipality's loads, runs registered producers on one of
 * them and reads back the XML files they write. Every context starts from gentest::monthlyContext
 * and changes only its load, its period codes and its folder. runProducers creates the output
 * folder and drives one LayoutMachinery through the producers in the order given, calling
 * finishProducer after each. It then counts the rows of each ticked layout's file. rowsOf,
 * columnOf and valuesOf read a written file through the same gentest::packets() reader.
 */
#include "tests/layouts/DemoRunSupport.h"

#include "tests/generator/GenerationTestSupport.h"
#include "generator/LayoutMachinery.h"
#include "generator/LoadType.h"
#include "generator/ProducerRegistry.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace demorun {

using namespace gen;

RunContext monthlyLoad(const QString& folder, int month)
{
    RunContext ctx = gentest::monthlyContext(folder);
    // Pads the month to two digits: month 5 gives "05" and month 12 stays "12".
    ctx.monthCode = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    ctx.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(ctx.monthCode);
    return ctx;
}

RunContext monthlyLoadToItsLastDay(const QString& folder, int month)
{
    RunContext ctx = monthlyLoad(folder, month);
    // The year is fixed at 2015, which is not a leap year, so February gives "28" and April gives
    // "30".
    ctx.dayCode = QString::number(QDate(2015, month, 1).daysInMonth());
    return ctx;
}

RunContext planningLoad(const QString& folder)
{
    RunContext ctx = gentest::monthlyContext(folder);
    ctx.load = LoadType::Planning;
    ctx.loadTypeLabel = loadTypeText(LoadType::Planning);
    ctx.monthCode = ctx.dayCode = QStringLiteral("00");
    ctx.loadFolder = QStringLiteral("PEÇAS DE PLANEJAMENTO/");
    return ctx;
}

RunContext initialLoad(const QString& folder)
{
    RunContext ctx = gentest::monthlyContext(folder);
    ctx.load = LoadType::Initial;
    ctx.loadTypeLabel = loadTypeText(LoadType::Initial);
    ctx.monthCode = ctx.dayCode = QStringLiteral("99");
    ctx.loadFolder = QStringLiteral("CARGA INICIAL/");
    return ctx;
}

QMap<QString, int> runProducers(db::Connection& connection, const RunContext& ctx, GenerationLog& log,
                                const QStringList& producers, const QStringList& ticked)
{
    // The folder must exist before the producers write into it.
    QDir().mkpath(ctx.outputFolder());
    gentest::RecordingView view;
    LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    m.setSelection(LayoutSelection::allOf(ticked));
    for (const QString& producer : producers) {
        ProducerRegistry::instance().run(producer, m);
        m.finishProducer();
    }
    QMap<QString, int> rows;
    for (const QString& layout : ticked) {
        const QString file = ctx.outputFolder() + layout + ".XML";
        // A file written without rows counts 0, which keeps it apart from the -1 of a missing
        // file.
        rows[layout] = QFileInfo::exists(file) ? gentest::packets().read(file).count() : -1;
    }
    return rows;
}

SourceRows rowsOf(const RunContext& ctx, const QString& layout)
{
    return gentest::packets().read(ctx.outputFolder() + layout + ".XML");
}

QStringList columnOf(const RunContext& ctx, const QString& layout, const QString& column)
{
    const SourceRows rows = rowsOf(ctx, layout);
    // The column index is looked up once, before the rows are walked.
    const int c = rows.requireIndex(column);
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << sourceText(rows.value(r, c));
    return out;
}

QSet<QString> valuesOf(const RunContext& ctx, const QString& layout, const QString& column)
{
    const QStringList texts = columnOf(ctx, layout, column);
    // Duplicate values collapse into one, and row order is lost.
    return QSet<QString>(texts.begin(), texts.end());
}

} // namespace demorun
