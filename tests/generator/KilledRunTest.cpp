// A generation run killed midway over the complete files of an earlier run:
// every file left in the load-type folder is the earlier run's or the new
// run's complete file, no layout file of the earlier run that the new run
// also writes is missing, and a hash list, when there is one, gives every
// file it names the digest that file has.
//
// The run is a child process (this test program started again with the
// child test below) on the demo municipality; it is killed with SIGKILL after
// a given number of the window's event rounds or after a given time.

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationDriver.h"
#include "core/HashList.h"
#include "generator/LayoutLists.h"
#include "generator/LoadType.h"
#include "platform/os/TemporaryBeside.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace gen;

namespace {

const QStringList Layouts{"CONTRATADO", "CONTRATADO_CERTIDAO", "CONTRATO", "CONTRATO_APOSTILAMENTO",
                          "PARALISACAO_RESCISAO_CONTRATO", "PUBLICACAO_CONTRATO", "EMPENHO", "EMPENHO_SUBFUNCAO",
                          "EMPENHO_OBRA_PROJETO", "ANULACAO_EMPENHO"};

QString envText(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// File name -> MD5 of every file of the folder.
QMap<QString, QString> digests(const QString& folder)
{
    QMap<QString, QString> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(name, md5HexOfFile(folder + name).value_or(QString()));
    return out;
}

struct ChildRun {
    bool killed = false;
    int events = -1;   // event rounds of a run that reached its end
    QString output;
};

// What else a child run is told: the file whose first rename kills it
// (a name in the program's or the data folder), and how many hours ahead
// of this machine's its clock runs.
struct ChildSetting {
    QString killAtRenameOf;
    int clockHoursAhead = 0;
};

ChildRun runChild(const QString& database, const QString& root, int killAfterEvents, int killAfterMs,
                  int killInLayout = 0, int killAtRename = 0, const ChildSetting& setting = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEVAZ_KILLED_RUN_DB", database);
    environment.insert("ZEVAZ_KILLED_RUN_ROOT", root);
    environment.insert("ZEVAZ_KILLED_RUN_EVENTS", QString::number(killAfterEvents));
    environment.insert("ZEVAZ_KILLED_RUN_LAYOUT", QString::number(killInLayout));
    environment.insert("ZEVAZ_KILLED_RUN_RENAME", QString::number(killAtRename));
    environment.insert("ZEVAZ_KILLED_RUN_RENAME_OF", setting.killAtRenameOf);
    environment.insert("ZEVAZ_KILLED_RUN_CLOCK_AHEAD", QString::number(setting.clockHoursAhead));
    // A lock folder of the child's own: a process killed while it holds one of
    // the embedded engine's shared locks would otherwise leave every other
    // process of the machine that uses the engine waiting for it.
    const QTemporaryDir lockFolder(testsupport::tempDir("killed-run-locks") + "/XXXXXX");
    environment.insert("FIREBIRD_LOCK", lockFolder.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=KilledRunChild.DISABLED_Run"});
    EXPECT_TRUE(child.waitForStarted());
    if (killAfterMs > 0 && !child.waitForFinished(killAfterMs) && child.state() == QProcess::Running)
        ::kill(pid_t(child.processId()), SIGKILL);
    // A child that ended just as the time ran out has no more to wait for.
    if (child.state() != QProcess::NotRunning) {
        EXPECT_TRUE(child.waitForFinished(120000));
    }
    ChildRun run;
    run.output = QString::fromLocal8Bit(child.readAll());
    run.killed = child.exitStatus() == QProcess::CrashExit;
    if (!run.killed) {
        EXPECT_EQ(child.exitCode(), 0) << run.output.toStdString();
        const qsizetype at = run.output.indexOf("killed-run events ");
        if (at >= 0)
            run.events = run.output.mid(at + 18).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    }
    return run;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + name, to + name);
}

} // namespace

// The child: one monthly run of the contract and commitment layouts of May,
// killed by itself after ZEVAZ_KILLED_RUN_EVENTS event rounds, inside the
// ZEVAZ_KILLED_RUN_LAYOUT-th layout it produces, once that layout has begun,
// or just before the ZEVAZ_KILLED_RUN_RENAME-th rename of a written file
// into the output folder, its temporary file named there (0: never), or
// just before the first rename into the file ZEVAZ_KILLED_RUN_RENAME_OF. Its
// clock runs ZEVAZ_KILLED_RUN_CLOCK_AHEAD hours ahead.
TEST(KilledRunChild, DISABLED_Run)
{
    const QString database = envText("ZEVAZ_KILLED_RUN_DB");
    if (database.isEmpty())
        GTEST_SKIP() << "started by KilledRun only";
    const QString root = envText("ZEVAZ_KILLED_RUN_ROOT");
    const int killAfter = envText("ZEVAZ_KILLED_RUN_EVENTS").toInt();
    const int killInLayout = envText("ZEVAZ_KILLED_RUN_LAYOUT").toInt();
    const int killAtRename = envText("ZEVAZ_KILLED_RUN_RENAME").toInt();
    const QString killAtRenameOf = envText("ZEVAZ_KILLED_RUN_RENAME_OF");
    const int clockAhead = envText("ZEVAZ_KILLED_RUN_CLOCK_AHEAD").toInt();
    int renames = 0;
    const BeforeReplace previousStep = setBeforeReplace([&](const QString& target) {
        if (killAtRename > 0 && target.startsWith(QDir(root + "saida/").absolutePath()) && ++renames == killAtRename)
            ::kill(::getpid(), SIGKILL);
        if (!killAtRenameOf.isEmpty() && QFileInfo(target).fileName() == killAtRenameOf)
            ::kill(::getpid(), SIGKILL);
    });

    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    gentest::ScriptedMessages messages;
    DriverEnvironment env;
    env.connection = &connection;
    env.programFolder = root + "programa/";
    env.dataFolder = root + "dados/";
    env.standardFilesFolder = [root] { return root + "padroes/"; };
    env.packets = &gentest::packets();
    if (clockAhead != 0)
        env.clock = [clockAhead] { return QDateTime::currentDateTime().addSecs(qint64(clockAhead) * 3600); };
    gentest::RecordingView view;
    int events = 0;
    view.onEvents = [&] {
        if (++events == killAfter)
            ::kill(::getpid(), SIGKILL);
        if (killInLayout > 0 && int(view.rows.size()) == killInLayout && !view.rows.back().finished)
            ::kill(::getpid(), SIGKILL);
    };
    GenerationDriver driver(env, view);

    RunRequest r = gentest::runRequest(LoadType::Monthly, root + "saida/", [](const QString& item) {
        return Layouts.contains(itemLayoutName(item));
    });
    r.options.validateResourceSources = false;
    const RunSummary s = driver.run(r);
    setBeforeReplace(previousStep);
    EXPECT_EQ(s.end, RunEnd::Completed) << gentest::lines(messages.texts());
    std::printf("killed-run events %d\n", events);
}

TEST(KilledRun, LeavesEveryFileWholeAndAnyHashListTrue)
{
    const QString database = testsupport::demoDatabase("killed-run");
    const QString base = testsupport::tempDir("killed-run") + "/";
    const QString loadFolder = "saida/" + loadFolderName(LoadType::Monthly, monthItem(5)) + "/";
    auto makeRoot = [&](const QString& name) {
        const QString root = base + name + "/";
        for (const char* sub : {"programa", "dados", "saida", "padroes"})
            QDir().mkpath(root + sub);
        return root;
    };

    // The earlier run, complete; its files are made to differ from the new
    // run's (a comment in each packet) and its hash list made to match them.
    const QString earlierRoot = makeRoot("anterior");
    ASSERT_FALSE(runChild(database, earlierRoot, 0, 0).killed);
    const QString earlierFolder = earlierRoot + loadFolder;
    HashList earlierHashes;
    for (const QString& name : QDir(earlierFolder).entryList({"*.XML"}, QDir::Files)) {
        QByteArray bytes = gentest::readFile(earlierFolder + name).toUtf8();
        bytes.replace("<ROWDATA>", "<ROWDATA><!-- geração anterior -->");
        gentest::writeFile(earlierFolder + name, bytes);
        earlierHashes.addFile(name, earlierFolder + name);
    }
    earlierHashes.write(earlierFolder + HashList::fileName());
    const QMap<QString, QString> earlier = digests(earlierFolder);
    ASSERT_GE(earlier.size(), 8);

    // The new run, complete, for its files and its length.
    const QString newRoot = makeRoot("nova");
    QElapsedTimer clock;
    clock.start();
    const ChildRun complete = runChild(database, newRoot, 0, 0);
    const int runMs = int(clock.elapsed());
    ASSERT_FALSE(complete.killed);
    ASSERT_GT(complete.events, 10) << complete.output.toStdString();
    const QMap<QString, QString> fresh = digests(newRoot + loadFolder);
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
        EXPECT_NE(earlier.value(it.key()), it.value()) << it.key().toStdString();

    // Kills inside each layout once it has begun, after a share of the run's
    // event rounds, and after a share of its time.
    struct Kill {
        int events;
        int ms;
        int layout;
    };
    std::vector<Kill> kills;
    for (int i = 1; i <= Layouts.size(); ++i)
        kills.push_back({0, 0, i});
    for (int i = 1; i <= 4; ++i)
        kills.push_back({complete.events * i / 5, 0, 0});
    for (int i = 1; i <= 4; ++i)
        kills.push_back({0, std::max(50, runMs * i / 5), 0});

    int killedRuns = 0;
    const QString root = makeRoot("morta");
    const QString folder = root + loadFolder;
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.layout   ? "inside layout " + std::to_string(k.layout)
                     : k.events ? "after " + std::to_string(k.events) + " event rounds"
                                : "after " + std::to_string(k.ms) + " ms");
        copyFolder(earlierRoot + loadFolder, folder);
        const ChildRun run = runChild(database, root, k.events, k.ms, k.layout);
        if (run.killed)
            ++killedRuns;
        const QMap<QString, QString> now = digests(folder);
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            // The lock of the killed run stays behind; the next run takes it over.
            if (it.key() == HashList::fileName() || it.key() == GenerationDriver::lockFileName())
                continue;
            EXPECT_TRUE(it.value() == earlier.value(it.key()) || it.value() == fresh.value(it.key()))
                << it.key().toStdString() << " is neither the earlier nor the new file";
        }
        for (auto it = earlier.cbegin(); it != earlier.cend(); ++it) {
            if (it.key() != HashList::fileName() && fresh.contains(it.key())) {
                EXPECT_TRUE(now.contains(it.key())) << it.key().toStdString() << " is missing";
            }
        }
        if (now.contains(HashList::fileName())) {
            const QStringList lines =
                gentest::readFile(folder + HashList::fileName()).split("\r\n", Qt::SkipEmptyParts);
            EXPECT_FALSE(lines.isEmpty());
            for (const QString& line : lines) {
                const QString name = line.section(';', 0, 0);
                EXPECT_EQ(line.section(';', 1).toStdString(), now.value(name).toStdString())
                    << "hash list line of " << name.toStdString();
            }
        }
    }
    std::printf("killed runs: %d of %zu (the rest reached their end); a whole run: %d event rounds, %d ms\n",
                killedRuns, kills.size(), complete.events, runMs);
    EXPECT_GE(killedRuns, int(Layouts.size()));
}

// A run killed between its temporary file's name and the rename leaves that
// file in the folder; the next run takes the lock over, removes it (saying
// so in its log) and leaves no file but its own and the user's.
TEST(KilledRun, ATemporaryFileLeftBeforeItsRenameIsRemovedByTheNextRun)
{
    const QString database = testsupport::demoDatabase("killed-run-rename");
    const QString root = testsupport::tempDir("killed-run-rename") + "/";
    for (const char* sub : {"programa", "dados", "saida", "padroes"})
        QDir().mkpath(root + sub);
    const QString folder = root + "saida/" + loadFolderName(LoadType::Monthly, monthItem(5)) + "/";
    QDir().mkpath(folder);
    gentest::writeFile(folder + "NOTA_DO_USUARIO.PDF", "do usuário");
    const auto leftovers = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeIf([](const QString& name) { return !isTemporaryName(name); });
        return names;
    };

    ASSERT_TRUE(runChild(database, root, 0, 0, 0, 5).killed);
    EXPECT_EQ(leftovers().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + GenerationDriver::lockFileName()));

    const ChildRun next = runChild(database, root, 0, 0);
    ASSERT_FALSE(next.killed) << next.output.toStdString();
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_EQ(gentest::readFile(folder + "NOTA_DO_USUARIO.PDF"), "do usuário");
    EXPECT_TRUE(gentest::readFile(root + "programa/LOG_ERROS.XML")
                    .contains("Foi removido desta pasta 1 arquivo temporário deixado por uma geração interrompida"));
}

// A run killed just before it renames its log or its settings into place
// leaves the temporary file in the program's or the data folder, where no
// lock keeps other runs (or the program's windows) from writing: a later
// run leaves it while it may be a write under way, and removes it, saying
// so in its log, once nobody has touched it for long.
TEST(KilledRun, ATemporaryFileLeftInTheProgramOrDataFolderIsRemovedOnceItIsOld)
{
    const QString database = testsupport::demoDatabase("killed-run-unguarded");
    const struct {
        QString file;
        QString folder;
    } cases[] = {{"LOG_ERROS.XML", "programa"}, {"TCEMTPARAM.INI", "dados"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString root = testsupport::tempDir("killed-run-unguarded-" + c.folder) + "/";
        for (const char* sub : {"programa", "dados", "saida", "padroes"})
            QDir().mkpath(root + sub);
        const QString folder = root + c.folder + "/";
        const auto leftovers = [&] {
            QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            names.removeIf([](const QString& name) { return !isTemporaryName(name); });
            return names;
        };

        ASSERT_TRUE(runChild(database, root, 0, 0, 0, 0, {c.file}).killed);
        ASSERT_EQ(leftovers().size(), 1);

        const ChildRun soon = runChild(database, root, 0, 0);
        ASSERT_FALSE(soon.killed) << soon.output.toStdString();
        EXPECT_EQ(leftovers().size(), 1);

        const ChildRun later = runChild(database, root, 0, 0, 0, 0, {QString(), 2});
        ASSERT_FALSE(later.killed) << later.output.toStdString();
        EXPECT_EQ(leftovers(), QStringList());
        const QString log = gentest::readFile(root + "programa/LOG_ERROS.XML");
        EXPECT_TRUE(log.contains("Foi removido da pasta " + QDir::toNativeSeparators(folder)
                                 + " 1 arquivo temporário deixado por uma gravação interrompida antes de gravá-lo com "
                                   "o nome definitivo."))
            << log.toStdString();
    }
}
