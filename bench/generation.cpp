// Generation benchmark: the whole monthly load of May on the demo
// municipality at a large scale, against the bare fetch of the source query of
// every producer of that load (each query run and every value read, nothing
// else). The difference is what the driver, the engine, the formatter, the
// checks and the files cost.
//
//   build/bench/generation [--scale N] [--runs R] [--folder DIR]
//
// The demo folder is kept between runs (rebuilt when its scale differs).

#include "app/MainConnection.h"
#include "app/ParameterFile.h"
#include "app/UserConfig.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "generator/GenerationDriver.h"
#include "generator/LayoutLists.h"
#include "generator/LayoutDescription.h"
#include "generator/PacketFiles.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#if defined(__unix__)
#include <sys/resource.h>
#endif
#include <algorithm>
#include <cstdio>

using namespace gen;

namespace {

// ---------------------------------------------------------------- the demo folder

// The demo folder is kept between runs of the same benchmark build at the
// same scale; a rebuilt benchmark may carry a changed fixture schema.
fixture::DemoFolder demoFolder(const QString& root, int scale)
{
    const QString marker = QDir(root).filePath(QStringLiteral("SCALE"));
    const QByteArray stamp = QByteArray::number(scale) + ' '
        + QByteArray::number(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toSecsSinceEpoch());
    QFile f(marker);
    if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == stamp)
        return fixture::demoFolderLayout(root);
    f.close();
    QDir(root).removeRecursively();
    QElapsedTimer t;
    t.start();
    const fixture::DemoFolder demo = fixture::createDemoFolder(root, scale);
    if (f.open(QIODevice::WriteOnly))
        f.write(stamp);
    std::printf("demo municipality at scale %d built in %.1f s\n", scale, t.elapsed() / 1000.0);
    return demo;
}

// Peak resident memory of the process so far, in KB (-1 where not known).
long peakResidentKb()
{
#if defined(__unix__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return usage.ru_maxrss;
#endif
    return -1;
}

qint64 largestFileKb(const QString& folder)
{
    qint64 largest = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        largest = std::max(largest, QFileInfo(it.next()).size());
    return largest / 1024;
}

QString standardFilesFolder(const QString& programFolder)
{
    data::RecordSet param;
    return configuredStandardFilesFolder(programFolder, param);
}

// ---------------------------------------------------------------- the two measures

class SilentMessages final : public msg::MessageService {
public:
    int show(const msg::Request& r) override
    {
        last = r.text;
        return answers.show(r);
    }
    QString last;
    msg::ScriptedMessageService answers{msg::ScriptedMessageService::Policy::ConfirmingUser};
};

RunRequest monthlyRequest(const QString& outputFolder)
{
    RunRequest r;
    r.loadIndex = loadTypeIndex(LoadType::Monthly);
    r.monthIndex = 4;
    r.entityIndex = 0;
    r.entityText = QStringLiteral("0001 - PREFEITURA");
    r.outputFolder = outputFolder;
    for (const QString& item : choiceItems(LoadType::Monthly))
        r.choices.append({item, !isIgnoredItem(item)});
    return r;
}

struct Fetched {
    qint64 rows = 0;
    qint64 values = 0;
};

// Every producer's source query of the load, run and read value by value;
// with `perQuery` each producer's time is printed.
Fetched bareFetch(db::Connection& connection, const RunContext& context, bool perQuery = false)
{
    Fetched f;
    for (const QString& producer : producerOrder(LoadType::Monthly)) {
        QElapsedTimer t;
        t.start();
        const LayoutDescription* spec = ProducerRegistry::instance().description(producer);
        const Source* source = spec ? spec->sourceFor(context) : nullptr;
        if (!source || !source->sql)
            continue;
        db::Query q(connection);
        q.prepare(source->sql(context));
        q.execute();
        const int n = q.columnCount();
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                f.values += int(q.value(i).kind()) >= 0;
            ++f.rows;
        }
        q.close();
        if (perQuery)
            std::printf("  %-40s %6lld ms\n", qPrintable(producer), static_cast<long long>(t.elapsed()));
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("Demo scale (default 100)."),
                                      QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Runs of each measure (default 3)."),
                                     QStringLiteral("R"), QStringLiteral("3"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"), QStringLiteral("Demo folder."), QStringLiteral("DIR"));
    const QCommandLineOption queriesOpt(QStringLiteral("queries"), QStringLiteral("Print each query's fetch time."));
    parser.addOptions({scaleOpt, runsOpt, folderOpt, queriesOpt});
    parser.process(app);
    const int scale = std::max(1, parser.value(scaleOpt).toInt());
    const int runs = std::max(1, parser.value(runsOpt).toInt());
    const QString root = parser.isSet(folderOpt)
        ? parser.value(folderOpt)
        : QDir::temp().filePath(QStringLiteral("zevaz-bench-generation"));

    const fixture::DemoFolder demo = demoFolder(root, scale);
    const QString programFolder = QDir(demo.root).absolutePath() + QLatin1Char('/');
    qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(programFolder));
    SilentMessages messages;
    msg::install(&messages);

    db::Connection connection;
    connection.open(mainConnectionParams());
    const QString output = QDir(root).filePath(QStringLiteral("saida")) + QLatin1Char('/');
    QDir().mkpath(output);

    DriverEnvironment env;
    env.connection = &connection;
    env.programFolder = programFolder;
    env.dataFolder = CaminhoDB(QStringLiteral("D"));
    env.standardFilesFolder = [&] { return standardFilesFolder(programFolder); };
    env.packets = &standardPacketFiles();
    GenerationView view;
    GenerationDriver driver(env, view);

    const long rssBefore = peakResidentKb();
    qint64 fullBest = -1;
    RunSummary summary;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        summary = driver.run(monthlyRequest(output));
        const qint64 ms = t.elapsed();
        if (summary.end != RunEnd::Completed) {
            std::fprintf(stderr, "the run did not complete: %s\n", qPrintable(messages.last));
            return 1;
        }
        fullBest = fullBest < 0 ? ms : std::min(fullBest, ms);
    }

    const long rssAfterRuns = peakResidentKb();

    qint64 bareBest = -1;
    Fetched fetched;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fetched = bareFetch(connection, driver.context(), parser.isSet(queriesOpt) && i == 0);
        const qint64 ms = t.elapsed();
        bareBest = bareBest < 0 ? ms : std::min(bareBest, ms);
    }

    std::printf("scale %d, monthly load of May, best of %d runs\n", scale, runs);
    std::printf("full monthly load:       %6lld ms  (%d files, %d errors, %d warnings)\n",
                static_cast<long long>(fullBest), summary.filesWritten, summary.errors, summary.warnings);
    std::printf("bare fetch of the queries: %4lld ms  (%lld rows, %lld values)\n", static_cast<long long>(bareBest),
                static_cast<long long>(fetched.rows), static_cast<long long>(fetched.values));
    std::printf("ratio full / bare:       %6.2f\n", bareBest > 0 ? double(fullBest) / double(bareBest) : 0.0);
    std::printf("peak memory:             %6ld KB before the runs, %ld KB after (largest layout file %lld KB)\n",
                rssBefore, rssAfterRuns, static_cast<long long>(largestFileKb(output)));
    return 0;
}
