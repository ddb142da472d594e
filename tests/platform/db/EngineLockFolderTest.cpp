#include "platform/db/Connection.h"
#include "platform/db/EngineLockFolder.h"
#include "platform/db/Error.h"
#include "platform/os/FolderAccess.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t OtherUser = 65534;

// A folder of `owner` (user and group) with exactly `mode`.
bool makeLockTestFolder(const QString& path, mode_t mode, uid_t owner)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), mode) == 0 && ::chmod(name.constData(), mode) == 0
        && ::chown(name.constData(), owner, owner) == 0;
}

} // namespace

// The embedded engine keeps the machine's lock folder while this user may
// use it, and else a folder of the user's own beside it; never a folder
// another user holds or a link laid in its place. The folders are played
// here: a folder that belongs to another user, as the server package's
// /tmp/firebird (firebird:firebird, 0770), is one this user may not use.
TEST(EngineLockFolder, TheMachinesFolderIsKeptWhileThisUserMayUseItElseOneOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folders of another user are made by the administrator";
    const QString root = testsupport::tempDir("engine-lock-folder");
    const QString machine = root + "/firebird";
    const QString own = root + "/firebird-" + userNumber();
    constexpr uid_t Other = OtherUser;
    const auto make = makeLockTestFolder;
    const auto file = [](const QString& path, mode_t mode, uid_t owner) {
        QFile f(path);
        const QByteArray name = QFile::encodeName(path);
        return f.open(QIODevice::WriteOnly) && ::chmod(name.constData(), mode) == 0
            && ::chown(name.constData(), owner, owner) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> setUp;
        QString userSetting;
        bool ownFolder;   // the engine is to use `own`; else it keeps what it has
    } cases[] = {
        {"not there: the engine makes it", [] { return true; }, {}, false},
        {"this user's", [&] { return make(machine, 0770, 0) && file(machine + "/fb_init", 0660, 0); }, {}, false},
        {"the server package's", [&] { return make(machine, 0770, Other) && file(machine + "/fb_init", 0660, Other); },
         {}, true},
        {"open to all, with a file of another user",
         [&] { return make(machine, 0777, 0) && file(machine + "/fb_init", 0660, Other); }, {}, true},
        {"named by the user", [&] { return make(machine, 0770, Other); }, root + "/minha", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.setUp());
        QString chosen;
        {
            const testsupport::EnforcedPermissions permissions;
            ASSERT_TRUE(permissions.active());
            const db::LockFolderChoice choice = db::chooseLockFolder(c.userSetting, machine, own);
            EXPECT_EQ(choice.refusal, QString());
            chosen = choice.folder;
        }
        EXPECT_EQ(chosen, c.ownFolder ? own : QString());
        if (c.ownFolder) {
            struct stat status {};
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
        for (const QString& path : {machine, own})
            QDir(path).removeRecursively();
    }
}

namespace {

const char* const LockChildMarker = "lock-folder-child ";

// What the child of EngineLockFolderRun reported.
struct LockChildReport {
    int exitCode = -1;
    QString lockFolder;   // FIREBIRD_LOCK after the preparation
    QString refusal;
    bool opened = false;   // a database was created and opened with the folder chosen
    QString again;         // after a refusal and the user's own folder removed: as "folder"
    QString output;
};

LockChildReport runLockFolderChild(const QString& machine, const QString& database, const QString& engineRoot)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEVAZ_LOCK_CHILD_DEFAULT", machine);
    environment.insert("ZEVAZ_LOCK_CHILD_DATABASE", database);
    if (!engineRoot.isEmpty())
        environment.insert("FIREBIRD", engineRoot);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=EngineLockFolderChild.DISABLED_Prepare"});
    LockChildReport report;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    report.output = QString::fromUtf8(child.readAll());
    report.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    for (const QString& line : report.output.split('\n')) {
        if (!line.startsWith(LockChildMarker))
            continue;
        const QString said = line.mid(int(qstrlen(LockChildMarker)));
        if (said.startsWith("folder: "))
            report.lockFolder = said.mid(8);
        else if (said.startsWith("refusal: "))
            report.refusal = said.mid(9);
        else if (said == "opened")
            report.opened = true;
        else if (said.startsWith("again: "))
            report.again = said.mid(7);
    }
    return report;
}

} // namespace

// The child: the lock folder chosen in a process of its own, in which the
// engine has not run yet and no FIREBIRD_LOCK is set, with the machine's
// folder at ZEVAZ_LOCK_CHILD_DEFAULT; the choice made as an ordinary user
// would meet the folders. Where a folder was chosen, a database is created
// and opened with it.
TEST(EngineLockFolderChild, DISABLED_Prepare)
{
    const QString machine = qEnvironmentVariable("ZEVAZ_LOCK_CHILD_DEFAULT");
    if (machine.isEmpty())
        GTEST_SKIP() << "started by EngineLockFolderRun only";
    qunsetenv("FIREBIRD_LOCK");   // the test main's
    db::EmbeddedEngineLockFolder lockFolder(machine);
    const auto prepare = [&] {
        const testsupport::EnforcedPermissions permissions;
        EXPECT_TRUE(permissions.active());
        try {
            lockFolder.prepare();
        } catch (const db::Error& e) {
            return e.message();
        }
        return QString();
    };
    const QString refusal = prepare();
    const QString chosen = qEnvironmentVariable("FIREBIRD_LOCK");
    std::printf("%sfolder: %s\n%srefusal: %s\n", LockChildMarker, chosen.toUtf8().constData(), LockChildMarker,
                refusal.toUtf8().constData());
    if (!refusal.isEmpty()) {
        // The obstacle taken away, as the refusal asks.
        const QString own = machine + "-" + userNumber();
        QFile::remove(own);
        QDir(own).removeRecursively();
        const QString again = prepare();
        std::printf("%sagain: %s\n", LockChildMarker,
                    (again.isEmpty() ? qEnvironmentVariable("FIREBIRD_LOCK") : QStringLiteral("refused")).toUtf8().constData());
    }
    if (!refusal.isEmpty() || chosen.isEmpty())
        return;   // the engine would work in the machine's own folder
    const QString database = qEnvironmentVariable("ZEVAZ_LOCK_CHILD_DATABASE");
    db::Connection::createDatabase(database, testsupport::paramsFor(database));
    db::Connection connection;
    connection.open(testsupport::paramsFor(database));
    if (connection.isOpen() && !QDir(chosen).isEmpty())
        std::printf("%sopened\n", LockChildMarker);
    std::fflush(stdout);
}

// Before the embedded engine's first use in a process, the machine's lock
// folder is kept while this user may use it; else a folder of the user's
// own beside it is made and the engine works there; where that one is
// another user's, a link or open to others, or the engine shares open files
// through the lock folder (Classic), the engine is refused, naming the
// folder in the way and why. Once the user's own folder in the way is
// removed, the next attempt makes it; the refusal of the engine's mode
// stays.
TEST(EngineLockFolderRun, TheChoiceIsMadeBeforeTheEnginesFirstUse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folders of another user are made by the administrator";
    const QString root = testsupport::tempDir("engine-lock-run");
    const QString machine = root + "/firebird";
    const QString own = machine + "-" + userNumber();
    const QString elsewhere = root + "/alheia";
    const QString classicRoot = root + "/classic";
    const auto classicEngine = [&] {
        QFile conf(classicRoot + "/firebird.conf");
        return QDir().mkpath(classicRoot) && conf.open(QIODevice::WriteOnly) && conf.write("ServerMode = Classic\n") > 0;
    };
    const auto refusalOfOwn = [&](const QString& why) {
        return "O banco de dados local (sem servidor Firebird) não tem onde guardar os arquivos de bloqueio dos bancos "
               "de dados abertos: o sistema não permite a este usuário usar a pasta \"" + machine + "\", e a pasta \""
            + own + "\", reservada a este usuário, não pode ser usada. " + why + " Remova \"" + own
            + "\" (se pertencer a outro usuário, peça ao administrador do sistema que a remova) e volte a executar a "
              "rotina; o sistema cria a pasta de novo.";
    };
    const struct {
        const char* what;
        std::function<bool()> setUp;
        bool classic;
        QString lockFolder;   // set for the engine; empty: the machine's kept
        QString refusal;
        QString again = {};   // the next attempt once the user's own folder is removed
    } cases[] = {
        {"the machine's folder not there", [] { return true; }, false, {}, {}},
        {"the machine's folder another user's: one of the user's own is made",
         [&] { return makeLockTestFolder(machine, 0770, OtherUser); }, false, own, {}},
        {"the user's own folder there already", [&] {
             return makeLockTestFolder(machine, 0770, OtherUser) && makeLockTestFolder(own, 0700, ::geteuid());
         }, false, own, {}},
        {"a link in place of the user's own folder",
         [&] {
             return makeLockTestFolder(machine, 0770, OtherUser) && makeLockTestFolder(elsewhere, 0700, ::geteuid())
                 && ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(own).constData()) == 0;
         },
         false, {}, refusalOfOwn("É um vínculo (link) para outro lugar, não uma pasta."), own},
        {"the user's own folder another user's", [&] {
             return makeLockTestFolder(machine, 0770, OtherUser) && makeLockTestFolder(own, 0700, OtherUser);
         }, false, {}, refusalOfOwn("A pasta pertence a outro usuário."), own},
        {"the user's own folder open to its group", [&] {
             return makeLockTestFolder(machine, 0770, OtherUser) && makeLockTestFolder(own, 0770, ::geteuid());
         }, false, {}, refusalOfOwn("Outros usuários podem gravar na pasta (permissões 0770)."), own},
        {"an engine that shares open files through the lock folder",
         [&] { return makeLockTestFolder(machine, 0770, OtherUser) && classicEngine(); }, true, own,
         db::lockFolderRefusal(machine), "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.setUp());
        const QString database = root + "/lock-folder.fdb";
        const LockChildReport report = runLockFolderChild(machine, database, c.classic ? classicRoot : QString());
        EXPECT_EQ(report.exitCode, 0) << report.output.toStdString();
        EXPECT_EQ(report.lockFolder.toStdString(), c.lockFolder.toStdString());
        EXPECT_EQ(report.refusal.toStdString(), c.refusal.toStdString());
        EXPECT_EQ(report.again.toStdString(), c.again.toStdString());
        // The engine worked in the folder chosen, which is this user's alone.
        EXPECT_EQ(report.opened, !c.lockFolder.isEmpty() && c.refusal.isEmpty()) << report.output.toStdString();
        if (c.refusal.isEmpty() ? !c.lockFolder.isEmpty() : c.again == own) {
            struct stat status {};
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
        // The machine's folder is left as it was.
        EXPECT_TRUE(QFileInfo(machine).isDir() ? QDir(machine).isEmpty() : true);
        QFile::remove(own);   // a link
        for (const QString& path : {machine, own, elsewhere, classicRoot})
            QDir(path).removeRecursively();
        QFile::remove(database);
    }
}

#endif
