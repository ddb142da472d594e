#include "tests/layouts/LayoutRunSupport.h"

#include "generator/ProducerRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace layouttest {

namespace {

QList<gen::LayoutChoice> ticked(const QStringList& layouts)
{
    QList<gen::LayoutChoice> out;
    for (const QString& l : layouts)
        out.append({l, true});
    return out;
}

} // namespace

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

QStringList LayoutRun::entries(const QString& file) const
{
    QStringList out;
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
    const QString golden = QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/") + file;
    QFile written(outputPath(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString() << " was not written";
    const QByteArray bytes = written.readAll();
    if (qEnvironmentVariableIsSet("ZEVAZ_UPDATE_GOLDEN")) {
        gentest::writeFile(golden, bytes);
        return;
    }
    QFile expected(golden);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(bytes.toStdString(), expected.readAll().toStdString()) << file.toStdString();
}

} // namespace layouttest
