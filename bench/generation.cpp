// Generation benchmark: the whole monthly load of May on the demo
// municipality at several scales, each run by the `generate` tool in a process
// of its own, beside
//  - the same tool's baseline run with no layout ticked (its peak resident
//    size is what the program needs before any layout), and
//  - the bare fetch of the source query of every producer of that load (each
//    query run and every value read, nothing else), in a process of its own;
//  - the same tool's baseline run followed by that bare fetch (`generate
//    --layouts NENHUM --bare-fetch ALL`): the program with the database
//    engine's own memory for those queries (its page cache, its sort areas
//    for ORDER BY and the statements' buffers), which the embedded engine
//    takes inside the program's process whatever the program does with the
//    rows.
// Figures per scale: the peak resident size of the full run above the
// baseline against the largest layout file (once above the baseline run,
// once above the baseline with the engine's share), the time per source row,
// and the full run's time against the bare fetch, in wall time and in
// processor time (user and system, from each child's resource usage; the
// steadier of the two on a machine others share). The bare fetch is taken
// twice, each time in a fresh process as the full run is: by the worker, and
// inside the engine baseline, which runs side by side with the full run on a
// copy of the demo ("scale-N-twin"), so that a machine whose speed drifts
// over the minutes of a large scale slows both alike. Each figure is printed
// as the median of the runs with their range, "median [min-max]"; a ratio is
// taken within each run before the median, so one whose range takes in the
// figure it is compared with is inside the noise.
//
// ZEVAZ_BENCH_PREVIOUS_STATEMENTS=1 measures the bare fetch of the statements
// of earlier versions (see bareFetch).
//
// --folder-syncs measures instead what the syncs of the folders cost: the
// whole monthly run against the same run with every folder sync made a no-op,
// each in a fresh process, the two in turns (which goes first alternates);
// the ratio is taken within each pair, and the folder syncs of a run are
// counted.
//
//   build/bench/generation [--scales 100,400,1600] [--runs R] [--folder DIR] [--queries] [--keep-demo]
//                          [--folder-syncs]
//
// The demo folders are kept between runs (rebuilt when their scale or the
// benchmark differs).

#include "bench/BenchSupport.h"
#include "core/MainConnection.h"
#include "core/ParameterFile.h"
#include "core/UserConfig.h"
#include "tools/SourceFetch.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "generator/GenerationDriver.h"
#include "generator/LayoutLists.h"
#include "generator/LayoutDescription.h"
#include "generator/PacketFiles.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "generator/UnattendedView.h"
#include "layouts/PeriodSql.h"
#include "layouts/PreviousStatements.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/os/DiskSync.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <cstdio>

using namespace gen;
using bench::demoFolder;
using bench::Spread;

namespace {

// A copy of the demo folder, for the engine baseline that runs beside the
// full run (the embedded engine opens a database file for one process only).
// Made again whenever the demo folder was rebuilt; the folder's name in its
// settings files is changed to the copy's.
QString twinFolder(const QString& root)
{
    const QString twin = root + QStringLiteral("-twin");
    const auto marker = [](const QString& folder) {
        QFile f(QDir(folder).filePath(QStringLiteral("SCALE")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray stamp = marker(root);
    if (!stamp.isEmpty() && marker(twin) == stamp)
        return twin;
    QDir(twin).removeRecursively();
    const QString from = QDir(root).absolutePath() + QLatin1Char('/');
    const QString to = QDir(twin).absolutePath() + QLatin1Char('/');
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("saida")) || relative == QLatin1String("SCALE"))
            continue;   // the runs' output, and the marker written last
        const QString target = to + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString suffix = QFileInfo(path).suffix().toUpper();
        FileOutcome written;
        if ((suffix == QLatin1String("INI") || suffix == QLatin1String("XML")) && QFileInfo(path).size() < (4 << 20)) {
            QFile in(path);
            if (in.open(QIODevice::ReadOnly))
                written = writeFileAtomically(target, in.readAll().replace(QFile::encodeName(from), QFile::encodeName(to)));
        } else {
            written = copyFileAtomically(path, target);
        }
        if (!written)
            std::fprintf(stderr, "%s\n", qPrintable(written.message()));
    }
    if (const FileOutcome marked = writeFileAtomically(QDir(twin).filePath(QStringLiteral("SCALE")), stamp); !marked)
        std::fprintf(stderr, "%s\n", qPrintable(marked.message()));
    return twin;
}

long ownPeakKb()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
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

// Every producer's source query of the load, run and read value by value;
// with `perQuery` each producer's time is printed.
// With ZEVAZ_BENCH_PREVIOUS_STATEMENTS set (to anything but 0), the
// statements of earlier versions are fetched instead where a producer kept
// them (one select per level), and month conditions go without their range of
// dates: the measure of before, on the same demo.
bool previousStatements()
{
    static const bool on = [] {
        const QByteArray v = qgetenv("ZEVAZ_BENCH_PREVIOUS_STATEMENTS");
        return !v.isEmpty() && v != "0";
    }();
    return on;
}

std::optional<FetchedSource> fetchPrevious(db::Connection& connection, const RunContext& context, const QString& producer)
{
    const gen::StatementFn* previous = gen::previousStatement(producer);
    if (!previous)
        return fetchSource(connection, context, producer);
    return fetchStatement(connection, (*previous)(context));
}

FetchedSource bareFetch(db::Connection& connection, const RunContext& context, bool perQuery = false)
{
    FetchedSource total;
    gen::setMonthAsDateRange(!previousStatements());
    for (const QString& producer : producerOrder(LoadType::Monthly)) {
        QElapsedTimer t;
        t.start();
        const auto f = previousStatements() ? fetchPrevious(connection, context, producer)
                                            : fetchSource(connection, context, producer);
        if (!f)
            continue;
        total.rows += f->rows;
        total.values += f->values;
        if (perQuery)
            std::printf("  %-40s %6lld ms\n", qPrintable(producer), static_cast<long long>(t.elapsed()));
    }
    return total;
}

// ---------------------------------------------------------------- child processes

struct ChildRun {
    int exitCode = -1;
    qint64 ms = 0;
    qint64 cpuMs = 0;    // the child's processor time, user and system, all its threads
    long peakKb = 0;     // the child's peak resident size
};

qint64 cpuMsOf(const rusage& usage)
{
    const auto ms = [](const timeval& tv) { return qint64(tv.tv_sec) * 1000 + qint64(tv.tv_usec) / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// This process's processor time so far, user and system, all its threads.
qint64 ownCpuMs()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? cpuMsOf(usage) : 0;
}

// A program started with its output discarded (or sent to a file).
struct StartedChild {
    pid_t pid = 0;
    QElapsedTimer timer;
};

StartedChild startChild(const QString& program, const QStringList& arguments, const QString& outputFile = {})
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = outputFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(outputFile);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    StartedChild child;
    child.timer.start();
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// What the kernel reports of a child that ended: its exit code, its
// processor time and its own peak resident size; its wall time up to now.
ChildRun endedChild(const StartedChild& child, int status, const rusage& usage)
{
    ChildRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    run.cpuMs = cpuMsOf(usage);
    run.ms = child.timer.elapsed();
    return run;
}

// Waits for the child.
ChildRun finishChild(StartedChild& child)
{
    int status = 0;
    rusage usage{};
    if (child.pid == 0 || wait4(child.pid, &status, 0, &usage) != child.pid)
        return ChildRun{};
    return endedChild(child, status, usage);
}

// Waits for two children started together, each timed up to its own end.
std::pair<ChildRun, ChildRun> finishBoth(StartedChild& a, StartedChild& b)
{
    std::pair<ChildRun, ChildRun> runs;
    int left = (a.pid != 0) + (b.pid != 0);
    while (left > 0) {
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, 0, &usage);
        if (pid <= 0)
            break;
        if (pid == a.pid)
            runs.first = endedChild(a, status, usage);
        else if (pid == b.pid)
            runs.second = endedChild(b, status, usage);
        else
            continue;
        --left;
    }
    return runs;
}

ChildRun runChild(const QString& program, const QStringList& arguments, const QString& outputFile = {})
{
    StartedChild child = startChild(program, arguments, outputFile);
    return finishChild(child);
}

// A worker's generation driver on the demo at `root`, in this process, with
// the program folder, messages and connection of the unattended tool, writing
// into the demo's folder `outputName`.
class DemoDriver {
public:
    DemoDriver(const QString& root, const QString& outputName)
        : m_programFolder(QDir(fixture::demoFolderLayout(root).root).absolutePath() + QLatin1Char('/'))
        , m_output(QDir(root).filePath(outputName) + QLatin1Char('/'))
    {
        qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(m_programFolder));
        msg::install(&m_messages);
        m_connection.open(mainConnectionParams());
        QDir().mkpath(m_output);
        DriverEnvironment env;
        env.connection = &m_connection;
        env.programFolder = m_programFolder;
        env.dataFolder = folderByCode(QStringLiteral("D"));
        env.standardFilesFolder = [folder = m_programFolder] { return standardFilesFolder(folder); };
        env.packets = &standardPacketFiles();
        m_driver = std::make_unique<GenerationDriver>(env, m_view);
    }
    DemoDriver(const DemoDriver&) = delete;
    DemoDriver& operator=(const DemoDriver&) = delete;

    db::Connection& connection() { return m_connection; }
    GenerationDriver& driver() { return *m_driver; }
    const QString& output() const { return m_output; }

private:
    QString m_programFolder;
    QString m_output;
    SilentMessages m_messages;
    db::Connection m_connection;
    UnattendedView m_view{m_messages};
    std::unique_ptr<GenerationDriver> m_driver;
};

// The worker: the bare fetch of the queries of the demo at `root`, printed
// as "<ms> <rows> <values> <cpu ms>" (best wall time, best processor time).
int fetchWorker(const QString& root, int runs, bool perQuery)
{
    DemoDriver demo(root, QStringLiteral("saida-fetch"));
    db::Connection& connection = demo.connection();
    GenerationDriver& driver = demo.driver();
    RunRequest request = monthlyRequest(demo.output());
    for (LayoutChoice& choice : request.choices)
        choice.ticked = false;
    driver.run(request);   // only for the run's context

    qint64 bareBest = -1;
    qint64 bareCpuBest = -1;
    FetchedSource fetched;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const qint64 cpuBefore = ownCpuMs();
        fetched = bareFetch(connection, driver.context(), perQuery && i == 0);
        const qint64 cpuMs = ownCpuMs() - cpuBefore;
        const qint64 ms = t.elapsed();
        bareBest = bareBest < 0 ? ms : std::min(bareBest, ms);
        bareCpuBest = bareCpuBest < 0 ? cpuMs : std::min(bareCpuBest, cpuMs);
    }
    std::printf("%lld %lld %lld %lld\n", static_cast<long long>(bareBest), static_cast<long long>(fetched.rows),
                static_cast<long long>(fetched.values), static_cast<long long>(bareCpuBest));
    return 0;
}

// The worker of --folder-syncs: the whole monthly run of the demo at `root`,
// with the program's folder syncs or (`syncs` false) with each made a no-op,
// printed as "<ms> <cpu ms> <folder syncs>". Fails when the run does not
// complete.
int folderSyncWorker(const QString& root, bool syncs)
{
    DemoDriver demo(root, QStringLiteral("saida-syncs"));
    int count = 0;
    const FolderSync own = folderSync();
    setFolderSync([&](const QString& folder) {
        ++count;
        return syncs ? own(folder) : std::error_code();
    });
    QElapsedTimer t;
    t.start();
    const qint64 cpuBefore = ownCpuMs();
    const RunSummary summary = demo.driver().run(monthlyRequest(demo.output()));
    const qint64 cpuMs = ownCpuMs() - cpuBefore;
    const qint64 ms = t.elapsed();
    setFolderSync({});
    std::printf("%lld %lld %d\n", static_cast<long long>(ms), static_cast<long long>(cpuMs), count);
    return summary.end == RunEnd::Completed ? 0 : 1;
}

// --folder-syncs at one scale: `runs` pairs of the run with and without
// folder syncs, each in a fresh process; the ratio within each pair.
int measureFolderSyncs(const QString& self, const QString& root, int scale, int runs)
{
    struct Worker {
        ChildRun child;
        qint64 ms = 0;
        qint64 cpuMs = 0;
        int syncs = 0;
    };
    const QString out = QDir(root).filePath(QStringLiteral("folder-syncs.txt"));
    const auto worker = [&](bool syncs) {
        Worker w;
        w.child = runChild(self, {QStringLiteral("--folder-sync-worker"), root, QStringLiteral("--syncs"),
                                  syncs ? QStringLiteral("on") : QStringLiteral("off")},
                           out);
        QFile result(out);
        if (result.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> parts = result.readAll().trimmed().split('\n').last().split(' ');
            if (parts.size() >= 3) {
                w.ms = parts[0].toLongLong();
                w.cpuMs = parts[1].toLongLong();
                w.syncs = parts[2].toInt();
            }
        }
        return w;
    };
    worker(false);   // untimed: the first run after the demo was built fills the caches
    Spread on, off, ratio, cpuRatio, syncs;
    for (int i = 0; i < runs; ++i) {
        // Which goes first alternates, so that a machine whose speed drifts slows both alike.
        Worker with, without;
        if (i % 2 == 0) {
            with = worker(true);
            without = worker(false);
        } else {
            without = worker(false);
            with = worker(true);
        }
        if (with.child.exitCode != 0 || without.child.exitCode != 0 || without.ms <= 0 || without.cpuMs <= 0) {
            std::fprintf(stderr, "a run at scale %d did not complete\n", scale);
            return 1;
        }
        on.add(double(with.ms));
        off.add(double(without.ms));
        ratio.add(double(with.ms) / double(without.ms));
        cpuRatio.add(double(with.cpuMs) / double(without.cpuMs));
        syncs.add(double(with.syncs));
    }
    std::printf("scale %d, monthly load of May, median [min-max] of %d pairs of runs\n", scale, runs);
    std::printf("  with folder syncs:    %s ms (%s folder syncs per run)\n", on.text(0).c_str(), syncs.text(0).c_str());
    std::printf("  folder syncs off:     %s ms\n", off.text(0).c_str());
    std::printf("  with against without: %s (wall time), %s (processor time)\n", ratio.text(3).c_str(),
                cpuRatio.text(3).c_str());
    std::fflush(stdout);
    return 0;
}

// One run of every measure at one scale.
struct RunFigures {
    ChildRun baseline;
    ChildRun full;
    ChildRun fetch;      // the bare-fetch worker
    ChildRun engine;     // the baseline run followed by the bare fetch of the same queries
    qint64 bareMs = 0;
    qint64 bareCpuMs = 0;
};

struct ScaleFigures {
    int scale = 0;
    std::vector<RunFigures> runs;
    qint64 rows = 0;
    qint64 largestKb = 0;

    // A figure of every run, as median and spread.
    template<typename F>
    Spread spread(F figure) const
    {
        Spread s;
        for (const RunFigures& r : runs)
            s.add(figure(r));
        return s;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption scalesOpt(QStringLiteral("scales"), QStringLiteral("Demo scales (default 100,400,1600)."),
                                       QStringLiteral("N,..."), QStringLiteral("100,400,1600"));
    const QCommandLineOption scaleOpt(QStringLiteral("scale"), QStringLiteral("One demo scale."), QStringLiteral("N"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Runs of each measure (default 5)."),
                                     QStringLiteral("R"), QStringLiteral("5"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"), QStringLiteral("Folder of the demo folders."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption queriesOpt(QStringLiteral("queries"), QStringLiteral("Print each query's fetch time."));
    const QCommandLineOption buildOpt(QStringLiteral("build-demo"), QStringLiteral("Worker: build a demo folder."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption fetchOpt(QStringLiteral("fetch-only"), QStringLiteral("Worker: bare fetch of a demo folder."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption keepOpt(QStringLiteral("keep-demo"),
                                     QStringLiteral("Use a demo folder of the same scale built by an earlier build."));
    const QCommandLineOption syncsOpt(QStringLiteral("folder-syncs"),
                                      QStringLiteral("Measure the run against the same run with folder syncs off."));
    const QCommandLineOption syncWorkerOpt(QStringLiteral("folder-sync-worker"),
                                           QStringLiteral("Worker: the monthly run of a demo folder."), QStringLiteral("DIR"));
    const QCommandLineOption syncsOnOpt(QStringLiteral("syncs"), QStringLiteral("Worker: folder syncs on or off."),
                                        QStringLiteral("on|off"), QStringLiteral("on"));
    parser.addOptions({scalesOpt, scaleOpt, runsOpt, folderOpt, queriesOpt, buildOpt, fetchOpt, keepOpt, syncsOpt,
                       syncWorkerOpt, syncsOnOpt});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOpt).toInt());
    if (parser.isSet(fetchOpt))
        return fetchWorker(parser.value(fetchOpt), runs, parser.isSet(queriesOpt));
    if (parser.isSet(syncWorkerOpt))
        return folderSyncWorker(parser.value(syncWorkerOpt), parser.value(syncsOnOpt) != QLatin1String("off"));
    if (parser.isSet(buildOpt)) {
        demoFolder(parser.value(buildOpt), std::max(1, parser.value(scaleOpt).toInt()), parser.isSet(keepOpt));
        return 0;
    }

    QList<int> scales;
    for (const QString& n : (parser.isSet(scaleOpt) ? parser.value(scaleOpt) : parser.value(scalesOpt))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts))
        scales.append(std::max(1, n.trimmed().toInt()));
    const QString base = parser.isSet(folderOpt) ? parser.value(folderOpt)
                                                 : QDir::temp().filePath(QStringLiteral("zevaz-bench-generation"));
    const QString self = QCoreApplication::applicationFilePath();
    const QString tool = QStringLiteral(ZEVAZ_GENERATE_TOOL);

    QDir().mkpath(base);
    std::vector<ScaleFigures> figures;
    for (const int scale : scales) {
        const QString root = QDir(base).filePath(QStringLiteral("scale-%1").arg(scale));
        // Everything that takes memory runs in a child: a child's peak
        // resident size includes that of the process it was spawned from
        // (the kernel keeps the high-water mark across exec), so this
        // process stays small.
        QStringList buildArgs{QStringLiteral("--build-demo"), root, QStringLiteral("--scale"), QString::number(scale)};
        if (parser.isSet(keepOpt))
            buildArgs << QStringLiteral("--keep-demo");
        runChild(self, buildArgs,
                 QDir(base).filePath(QStringLiteral("build-%1.txt").arg(scale)));
        if (parser.isSet(syncsOpt)) {
            if (measureFolderSyncs(self, root, scale, runs) != 0)
                return 1;
            continue;
        }
        const fixture::DemoFolder demo = fixture::demoFolderLayout(root);
        const QString output = QDir(root).filePath(QStringLiteral("saida"));
        QDir().mkpath(output);
        const QStringList common{QStringLiteral("--program-folder"), QDir(demo.root).absolutePath(),
                                 QStringLiteral("--load"), QString::number(loadTypeIndex(LoadType::Monthly)),
                                 QStringLiteral("--month"), QStringLiteral("05"), QStringLiteral("--entity"),
                                 QStringLiteral("1"), QStringLiteral("--out"), output};
        ScaleFigures f;
        f.scale = scale;
        const QString fetchOut = QDir(root).filePath(QStringLiteral("fetch.txt"));
        QList<QByteArray> fetchLines;
        // The worker's bare fetch, in a fresh process as the full run is.
        const auto fetchRun = [&](RunFigures& run) {
            QStringList fetchArgs{QStringLiteral("--fetch-only"), root, QStringLiteral("--runs"), QStringLiteral("1")};
            if (parser.isSet(queriesOpt))
                fetchArgs << QStringLiteral("--queries");
            run.fetch = runChild(self, fetchArgs, fetchOut);
            QFile result(fetchOut);
            if (!result.open(QIODevice::ReadOnly))
                return;
            fetchLines = result.readAll().trimmed().split('\n');
            const QList<QByteArray> parts = fetchLines.last().split(' ');
            if (parts.size() >= 3) {
                run.bareMs = parts[0].toLongLong();
                f.rows = parts[1].toLongLong();
            }
            if (parts.size() >= 4)
                run.bareCpuMs = parts[3].toLongLong();
        };
        // The full run and the engine baseline side by side, each on its own
        // copy of the demo: a machine whose speed drifts (one shared with
        // others) slows both alike.
        const QString twin = twinFolder(root);
        const QString twinOutput = QDir(twin).filePath(QStringLiteral("saida"));
        QDir().mkpath(twinOutput);
        const QStringList engineArgs{QStringLiteral("--program-folder"), QDir(fixture::demoFolderLayout(twin).root).absolutePath(),
                                     QStringLiteral("--load"), QString::number(loadTypeIndex(LoadType::Monthly)),
                                     QStringLiteral("--month"), QStringLiteral("05"), QStringLiteral("--entity"),
                                     QStringLiteral("1"), QStringLiteral("--out"), twinOutput,
                                     QStringLiteral("--layouts"), QStringLiteral("NENHUM"),
                                     QStringLiteral("--bare-fetch"), QStringLiteral("ALL")};
        for (int i = 0; i < runs; ++i) {
            RunFigures run;
            run.baseline = runChild(tool, common + QStringList{QStringLiteral("--layouts"), QStringLiteral("NENHUM")});
            StartedChild full = startChild(tool, common);
            StartedChild engine = startChild(tool, engineArgs);
            std::tie(run.full, run.engine) = finishBoth(full, engine);
            fetchRun(run);
            if (run.full.exitCode != 0 || run.baseline.exitCode != 0 || run.engine.exitCode != 0
                || run.fetch.exitCode != 0) {
                std::fprintf(stderr, "a run at scale %d did not complete\n", scale);
                return 1;
            }
            f.runs.push_back(run);
        }
        f.largestKb = largestFileKb(output);
        if (parser.isSet(queriesOpt))
            for (qsizetype i = 0; i + 1 < fetchLines.size(); ++i)
                std::printf("%s\n", fetchLines[i].constData());
        figures.push_back(f);

        // Every figure is the median of the runs with their range [min-max];
        // the differences and ratios are taken within each run (the full run
        // against the baseline and the fetch of the same round) and then
        // summed up, so a ratio whose range takes in 1.00 is within the noise.
        const auto ms = [&](auto of) { return f.spread([&](const RunFigures& r) { return double(of(r)); }).text(0); };
        std::printf("scale %d, monthly load of May, median [min-max] of %d runs, %lld source rows (this process: peak %ld KB)\n",
                    scale, runs, static_cast<long long>(f.rows), ownPeakKb());
        std::printf("  full run:        %s ms, cpu %s ms, peak %s KB\n", ms([](const RunFigures& r) { return r.full.ms; }).c_str(),
                    ms([](const RunFigures& r) { return r.full.cpuMs; }).c_str(),
                    ms([](const RunFigures& r) { return r.full.peakKb; }).c_str());
        std::printf("  baseline run:    %s ms, cpu %s ms, peak %s KB (no layout ticked)\n",
                    ms([](const RunFigures& r) { return r.baseline.ms; }).c_str(),
                    ms([](const RunFigures& r) { return r.baseline.cpuMs; }).c_str(),
                    ms([](const RunFigures& r) { return r.baseline.peakKb; }).c_str());
        std::printf("  bare fetch:      %s ms, cpu %s ms, peak %s KB (its process: the baseline run and the fetch)\n",
                    ms([](const RunFigures& r) { return r.bareMs; }).c_str(),
                    ms([](const RunFigures& r) { return r.bareCpuMs; }).c_str(),
                    ms([](const RunFigures& r) { return r.fetch.peakKb; }).c_str());
        std::printf("  engine baseline: %s ms, cpu %s ms, peak %s KB (baseline run, then the bare fetch of the same queries; beside the full run)\n",
                    ms([](const RunFigures& r) { return r.engine.ms; }).c_str(),
                    ms([](const RunFigures& r) { return r.engine.cpuMs; }).c_str(),
                    ms([](const RunFigures& r) { return r.engine.peakKb; }).c_str());
        const double largest = double(f.largestKb);
        const auto ofLargest = [&](auto kb) {
            return f.spread([&](const RunFigures& r) { return largest > 0 ? double(kb(r)) / largest : 0.0; }).text(2);
        };
        std::printf("  peak - baseline: %s KB = %s x the largest layout file (%lld KB)\n",
                    ms([](const RunFigures& r) { return r.full.peakKb - r.baseline.peakKb; }).c_str(),
                    ofLargest([](const RunFigures& r) { return r.full.peakKb - r.baseline.peakKb; }).c_str(),
                    static_cast<long long>(f.largestKb));
        std::printf("  peak - engine baseline: %s KB = %s x the largest layout file (the program's own)\n",
                    ms([](const RunFigures& r) { return r.full.peakKb - r.engine.peakKb; }).c_str(),
                    ofLargest([](const RunFigures& r) { return r.full.peakKb - r.engine.peakKb; }).c_str());
        const double rows = double(f.rows);
        const auto perRow = [&](auto us) {
            return f.spread([&](const RunFigures& r) { return rows > 0 ? 1000.0 * double(us(r)) / rows : 0.0; }).text(1);
        };
        std::printf("  time per row:    %s us, cpu %s us (full run less baseline)\n",
                    perRow([](const RunFigures& r) { return r.full.ms - r.baseline.ms; }).c_str(),
                    perRow([](const RunFigures& r) { return r.full.cpuMs - r.baseline.cpuMs; }).c_str());
        const auto ratio = [&](auto of) {
            return f.spread([&](const RunFigures& r) {
                        const auto [part, whole] = of(r);
                        return whole > 0 ? double(part) / double(whole) : 0.0;
                    }).text(2);
        };
        std::printf("  full - baseline against bare fetch: %s (wall time), %s (processor time)\n",
                    ratio([](const RunFigures& r) { return std::pair(r.full.ms - r.baseline.ms, r.bareMs); }).c_str(),
                    ratio([](const RunFigures& r) { return std::pair(r.full.cpuMs - r.baseline.cpuMs, r.bareCpuMs); }).c_str());
        std::printf("  full - baseline against engine baseline - baseline: %s (wall time), %s (processor time)\n",
                    ratio([](const RunFigures& r) {
                        return std::pair(r.full.ms - r.baseline.ms, r.engine.ms - r.baseline.ms);
                    }).c_str(),
                    ratio([](const RunFigures& r) {
                        return std::pair(r.full.cpuMs - r.baseline.cpuMs, r.engine.cpuMs - r.baseline.cpuMs);
                    }).c_str());
        std::fflush(stdout);
    }
    if (figures.size() > 1 && figures.front().rows > 0 && figures.back().rows > 0) {
        const auto perRow = [](const ScaleFigures& f) {
            return f.spread([&](const RunFigures& r) { return double(r.full.ms - r.baseline.ms) / double(f.rows); })
                .median();
        };
        std::printf("time per row (medians), scale %d against scale %d: %.2f\n", figures.back().scale,
                    figures.front().scale, perRow(figures.front()) > 0 ? perRow(figures.back()) / perRow(figures.front()) : 0.0);
    }
    return 0;
}
