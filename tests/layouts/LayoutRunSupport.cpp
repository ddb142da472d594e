/*
 * Sets up one generator run for the layout tests and reads back what it wrote. LayoutRun builds a
 * monthly run context on a temporary folder and a fixture database, then a LayoutMachinery over
 * that context, its log and a recording view, with the named layouts ticked. A test calls run()
 * once per producer. It can then read a written packet back by column or as joined rows, list one
 * file's log entries, or compare the file with its golden copy. The free helpers write the revenue
 * chart packet and switch a context to the immediate load.
 */
#include "tests/layouts/LayoutRunSupport.h"

#include "tests/support/Golden.h"

#include "generator/ProducerRegistry.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace layouttest {

namespace {

// Each name becomes a ticked choice, so the selection holds exactly the layouts given, in their
// order.
QList<gen::LayoutChoice> ticked(const QStringList& layouts)
{
    QList<gen::LayoutChoice> out;
    for (const QString& l : layouts)
        out.append({l, true});
    return out;
}

} // namespace

// The file name is appended to the folder as is, so the folder must end with a separator. Every
// code gets the same description.
void writeCourtRevenueCodes(const QString& standardFilesFolder, std::span<const char* const> codes)
{
    data::RecordSet chart({data::FieldDef::text("ESPRC_CODIGO", 16), data::FieldDef::text("ESPRC_DESCRICAO", 60)});
    for (const char* code : codes)
        chart.appendRecord({QString::fromLatin1(code), QStringLiteral("Receita")});
    data::Packet::save(chart, standardFilesFolder + "ESPECIFICACAO_RECEITA.XML");
}

void toImmediateLoad(gen::RunContext& ctx, const char* day)
{
    ctx.load = gen::LoadType::Immediate;
    ctx.loadTypeLabel = QStringLiteral("CARGA DE ENVIO IMEDIATO");
    ctx.loadFolder = QStringLiteral("CARGA DE ENVIO IMEDIATO/");
    ctx.dayCode.clear();
    ctx.referenceDateText = QString::fromLatin1(day);
    // A day text that does not match dd.MM.yyyy leaves referenceDate invalid while the text is
    // kept.
    ctx.referenceDate = QDate::fromString(ctx.referenceDateText, QStringLiteral("dd.MM.yyyy"));
    QDir().mkpath(ctx.outputFolder());
}

// m takes ctx, log, view and the connection. They are declared before m, so they are built first
// whatever order this list uses.
LayoutRun::LayoutRun(const QString& name, const QStringList& layouts)
    : db(name)
    , folder(testsupport::tempDir(name))
    , ctx(gentest::monthlyContext(folder))
    , m(ctx, log, view, db.connection(), gentest::packets())
{
    ctx.options.filesWithErrors = true;
    m.setSelection(gen::LayoutSelection(ticked(layouts)));
    db.addClientAndEntities();
}

void LayoutRun::run(const QString& layout)
{
    // A fatal assertion here only leaves this helper, so the calling test carries on after an
    // unregistered name.
    ASSERT_TRUE(gen::ProducerRegistry::instance().description(layout)) << layout.toStdString();
    gen::ProducerRegistry::instance().run(layout, m);
    m.finishProducer();
}

bool LayoutRun::exists(const QString& file) const
{
    return QFileInfo::exists(outputPath(file));
}

QStringList LayoutRun::column(const QString& file, const QString& name)
{
    const gen::SourceRows rows = gentest::packets().read(outputPath(file));
    const int c = rows.requireIndex(name);
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << gen::sourceText(rows.value(r, c));
    return out;
}

QStringList LayoutRun::rows(const QString& file, const QStringList& names, QChar separator)
{
    QList<QStringList> columns;
    for (const QString& n : names)
        columns << column(file, n);
    QStringList out;
    // The row count follows the first column, and with no names the result is empty. E.g. columns
    // {1,2} and {x,y} give "1 x" and "2 y".
    for (int r = 0; !columns.isEmpty() && r < columns[0].size(); ++r) {
        QStringList cells;
        for (const QStringList& c : columns)
            cells << c[r];
        out << cells.join(separator);
    }
    return out;
}

QStringList LayoutRun::entries(const QString& file) const
{
    QStringList out;
    // Entries are kept in log order and matched by exact file name. Any status other than Error is
    // shown as ADVERTENCIA.
    for (const gen::LogEntry& e : log.entries())
        if (e.file == file)
            out << QStringLiteral("%1 %2: %3 | %4")
                       .arg(e.status == gen::LogStatus::Error ? QStringLiteral("ERRO") : QStringLiteral("ADVERTENCIA"))
                       .arg(e.row)
                       .arg(e.description, e.howToFix);
    return out;
}

void LayoutRun::expectGolden(const QString& file)
{
    testsupport::expectFileMatchesGolden(outputPath(file), QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/") + file);
}

} // namespace layouttest
