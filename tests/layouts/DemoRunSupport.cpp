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
    ctx.monthCode = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    ctx.loadFolder = QStringLiteral("CARGA MENSAL (%1)/").arg(ctx.monthCode);
    return ctx;
}

RunContext monthlyLoadToItsLastDay(const QString& folder, int month)
{
    RunContext ctx = monthlyLoad(folder, month);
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

QMap<QString, int> runLayouts(db::Connection& connection, const RunContext& ctx, GenerationLog& log,
                              const QStringList& layouts)
{
    QDir().mkpath(ctx.outputFolder());
    gentest::RecordingView view;
    LayoutMachinery m(ctx, log, view, connection, gentest::packets());
    m.setSelection(LayoutSelection::allOf(layouts));
    QMap<QString, int> rows;
    for (const QString& layout : layouts) {
        ProducerRegistry::instance().run(layout, m);
        m.finishProducer();
        const QString file = ctx.outputFolder() + layout + ".XML";
        rows[layout] = QFileInfo::exists(file) ? gentest::packets().read(file).count() : -1;
    }
    return rows;
}

QMap<QString, int> runProducers(db::Connection& connection, const RunContext& ctx, GenerationLog& log,
                                const QStringList& producers, const QStringList& ticked)
{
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
        rows[layout] = QFileInfo::exists(file) ? gentest::packets().read(file).count() : -1;
    }
    return rows;
}

void expectNoErrors(const GenerationLog& log)
{
    for (const LogEntry& e : log.entries())
        EXPECT_NE(e.status, LogStatus::Error) << e.file.toStdString() << ": " << e.description.toStdString();
}

void expectRowsWithoutErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts)
{
    expectRowsWithoutErrors(connection, ctx, layouts, layouts);
}

void expectRowsWithoutErrors(db::Connection& connection, const RunContext& ctx, const QStringList& layouts,
                             const QStringList& withRows)
{
    GenerationLog log;
    const QMap<QString, int> rows = runLayouts(connection, ctx, log, layouts);
    expectNoErrors(log);
    for (const QString& layout : withRows)
        EXPECT_GT(rows.value(layout, -1), 0) << layout.toStdString();
}

SourceRows rowsOf(const RunContext& ctx, const QString& layout)
{
    return gentest::packets().read(ctx.outputFolder() + layout + ".XML");
}

QStringList columnOf(const RunContext& ctx, const QString& layout, const QString& column)
{
    const SourceRows rows = rowsOf(ctx, layout);
    const int c = rows.requireIndex(column);
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << sourceText(rows.value(r, c));
    return out;
}

QSet<QString> valuesOf(const RunContext& ctx, const QString& layout, const QString& column)
{
    const QStringList texts = columnOf(ctx, layout, column);
    return QSet<QString>(texts.begin(), texts.end());
}

} // namespace demorun
