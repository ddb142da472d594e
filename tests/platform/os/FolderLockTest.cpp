// One holder of a folder's lock file at a time, across processes: a live
// holder is respected, a dead one of this machine is taken over, one of
// another machine is respected.

#include "platform/os/FolderLock.h"
#include "platform/os/RunningProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes this process has read from files so far (Linux's count).
qint64 bytesReadByThisProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// The holder of the lock in another process, started by the test below.
TEST(FolderLockChild, DISABLED_Hold)
{
    if (!testsupport::holdLockOfEnvironment())
        GTEST_SKIP() << "started by FolderLock only";
}

TEST(FolderLock, OneHolderAcrossProcessesAndAStaleOneIsTakenOver)
{
    const QString folder = testsupport::tempDir("folder-lock");
    const QString path = folder + "/GERACAO.LCK";

    QProcess child;
    ASSERT_TRUE(testsupport::startLockHolder(child, path, "FolderLockChild.DISABLED_Hold"));

    FolderLock lock;
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::HeldByOther);
    EXPECT_EQ(lock.holder().host, FolderLock::hostName());
    EXPECT_EQ(lock.holder().pid, child.processId());
    EXPECT_FALSE(lock.holder().started.isEmpty());
    EXPECT_FALSE(lock.isHeld());

    // Killed, the holder leaves its file: stale on this machine, taken over,
    // and the lock says whose it was.
    const qint64 childPid = child.processId();
    const QString childStarted = lock.holder().started;
    child.kill();   // SIGKILL: the holder ends without releasing
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(lock.take(path), FolderLock::Outcome::Taken);
    EXPECT_TRUE(lock.tookOverStale());
    EXPECT_EQ(lock.holder().pid, childPid);
    EXPECT_EQ(lock.holder().host, FolderLock::hostName());
    EXPECT_EQ(lock.holder().started, childStarted);
    EXPECT_TRUE(readAll(path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
    // A second holder in the same process is refused as well.
    FolderLock other;
    EXPECT_EQ(other.take(path), FolderLock::Outcome::HeldByOther);
    lock.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(other.take(path), FolderLock::Outcome::Taken);
    EXPECT_FALSE(other.tookOverStale());
    other.release();

    // Another machine's lock cannot be judged from here: it is respected.
    QFile foreign(path);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("1\nzevaz\nOUTRA-MAQUINA\n");   // process, program, machine
    foreign.close();
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::HeldByOther);
    EXPECT_EQ(lock.holder().host, "OUTRA-MAQUINA");
    EXPECT_TRUE(QFileInfo::exists(path));

    EXPECT_EQ(lock.take(folder + "/nao-existe/GERACAO.LCK"), FolderLock::Outcome::Failed);
    EXPECT_EQ(lock.reason(), "a pasta onde ele seria criado não existe");
}

// A file that records nobody (empty, garbled: a run that died while making
// it, an editor, a copy) cannot be judged: it is respected and left as it is,
// and the caller says so.
TEST(FolderLock, AFileThatRecordsNobodyIsUnreadableAndKept)
{
    const QString path = testsupport::tempDir("folder-lock-unreadable") + "/GERACAO.LCK";
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x01\xff lixo\n"), QByteArray("abc\nzevaz\nMAQUINA\n")}) {
        SCOPED_TRACE(bytes.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        FolderLock lock;
        EXPECT_EQ(lock.take(path), FolderLock::Outcome::Unreadable);
        EXPECT_FALSE(lock.isHeld());
        EXPECT_EQ(readAll(path), bytes);
    }
    QFile::remove(path);
}

// A file far longer than any record (garbage, a file copied over it) is
// refused with its size without being read: the take does not grow with the
// file's size.
TEST(FolderLock, AFileLongerThanAnyRecordIsRefusedUnread)
{
    const QString path = testsupport::tempDir("folder-lock-long") + "/GERACAO.LCK";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(64) << 20));   // 64 MB of zero bytes, no line end
    file.close();
    const qint64 before = bytesReadByThisProcess();
    if (before < 0)
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    FolderLock lock;
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::TooLarge);
    EXPECT_EQ(lock.size(), qint64(64) << 20);
    EXPECT_EQ(lock.reason(), "O arquivo tem 67.108.864 bytes; um arquivo deste tipo não passa de 4.096 bytes.");
    EXPECT_LT(bytesReadByThisProcess() - before, qint64(1) << 20);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(QFileInfo(path).size(), qint64(64) << 20);
    QFile::remove(path);
}

// A lock file that the disk refuses (full, or past the size a file may
// have) names the system's reason, and leaves no file in the folder.
TEST(FolderLock, ALockFileTheDiskRefusesNamesTheReason)
{
    if (!testsupport::FileSizeLimit::supported())
        GTEST_SKIP() << "no file-size limit on this system";
    const QString folder = testsupport::tempDir("folder-lock-refused");
    FolderLock lock;
    FolderLock::Outcome outcome;
    {
        const testsupport::FileSizeLimit limit(8);
        outcome = lock.take(folder + "/GERACAO.LCK");
    }
    EXPECT_EQ(outcome, FolderLock::Outcome::Failed);
    EXPECT_EQ(lock.reason().toStdString(), "o arquivo passou do tamanho que o disco aceita");
    EXPECT_FALSE(lock.isHeld());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Something that is no regular file in the lock file's place is refused
// before it is opened: a pipe would hold the take until something writes
// into it. It is left as it was.
TEST(FolderLock, WhatIsNoRegularFileIsRefusedUnopened)
{
    const QString folder = testsupport::tempDir("folder-lock-not-a-file");
    const QString pipe = folder + "/PIPE.LCK";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(folder + "/PASTA.LCK"));
    const struct {
        QString path;
        const char* kind;
    } cases[] = {{pipe, "um pipe (FIFO)"}, {folder + "/PASTA.LCK", "uma pasta"}, {"/dev/null", "um dispositivo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        FolderLock lock;
        FolderLock::Outcome outcome;
        {
            const testsupport::PipeUnblocker unblocker(pipe);
            outcome = lock.take(c.path);
        }
        EXPECT_EQ(outcome, FolderLock::Outcome::NotAFile);
        EXPECT_EQ(lock.reason().toStdString(), c.kind);
        EXPECT_FALSE(lock.isHeld());
    }
    EXPECT_EQ(QFileInfo(pipe).isFile(), false);
    EXPECT_TRUE(QFileInfo(folder + "/PASTA.LCK").isDir());
}

// A lock file the system does not let this user read says so: it is no
// empty or garbled file. As root, the permissions are enforced for the test.
TEST(FolderLock, ALockFileThatCannotBeReadForLackOfPermissionSaysSo)
{
    const QString path = testsupport::tempDir("folder-lock-permission") + "/GERACAO.LCK";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1\nzevaz\nOUTRA-MAQUINA\n");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    FolderLock lock;
    FolderLock::Outcome outcome;
    {
        const testsupport::EnforcedPermissions enforced;
        if (!enforced.active()) GTEST_SKIP() << "permissions cannot be enforced here";
        outcome = lock.take(path);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(outcome, FolderLock::Outcome::Unreadable);
    EXPECT_EQ(lock.reason().toStdString(), "permissão negada");
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(readAll(path), "1\nzevaz\nOUTRA-MAQUINA\n");
}

// A holder that releases its lock while it is being taken (it read the
// holder, and the lock was gone when it took it) was no stale one: nothing
// was taken over. Another holder of this process takes and releases the lock
// over and over meanwhile, so that some takes fall between its release and
// its next take.
TEST(FolderLock, AHolderThatReleasesWhileTheLockIsTakenWasNoStaleOne)
{
    const QString path = testsupport::tempDir("folder-lock-released") + "/GERACAO.LCK";
    std::atomic<bool> done{false};
    std::thread other([&] {
        FolderLock busy;
        while (!done) {
            if (busy.take(path) == FolderLock::Outcome::Taken)
                busy.release();
        }
    });
    int taken = 0;
    int takenOver = 0;
    for (int i = 0; i < 1500 || taken < 20; ++i) {
        FolderLock lock;
        if (lock.take(path) != FolderLock::Outcome::Taken)
            continue;
        ++taken;
        if (lock.tookOverStale())
            ++takenOver;
        lock.release();
        if (i > 100000)
            break;
    }
    done = true;
    other.join();
    EXPECT_GE(taken, 20);
    EXPECT_EQ(takenOver, 0) << "of " << taken;
}

namespace {

// A lock file recording `pid` of this machine as its holder, running this
// test program, as Qt's lock file writes it; `machineId` in place of this
// machine's identity.
void writeHolderRecord(const QString& path, qint64 pid, const QString& program, const QByteArray& machineId)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + FolderLock::hostName().toUtf8() + '\n'
               + machineId + '\n' + QSysInfo::bootUniqueId() + '\n');
}

QString thisProgram()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

// Whether a holder has ended is judged by one rule, the same whether the
// lock is refused, taken over or named in the refusal: a zombie has ended
// (and the take says that it took over an ended run's lock), a process whose
// program file was removed while it runs has not, and a machine of this name
// with another identity is another machine, whose lock is respected.
TEST(FolderLock, AHolderIsJudgedEndedByOneRule)
{
    const QString folder = testsupport::tempDir("folder-lock-one-rule");
    const QString path = folder + "/GERACAO.LCK";

    // A child that ended and that nobody has collected yet.
    const pid_t zombie = ::fork();
    ASSERT_GE(zombie, 0);
    if (zombie == 0)
        ::_exit(0);
    for (int waited = 0; waited < 5000 && processRunsProgram(zombie, QString()); waited += 10)
        QThread::msleep(10);
    writeHolderRecord(path, zombie, thisProgram(), QSysInfo::machineUniqueId());
    {
        FolderLock lock;
        EXPECT_EQ(lock.take(path), FolderLock::Outcome::Taken);
        EXPECT_TRUE(lock.tookOverStale());
        EXPECT_EQ(lock.holder().pid, zombie);
    }
    ::waitpid(zombie, nullptr, 0);

    // A program file removed while it runs: the process still runs it.
    const QString copy = folder + "/zevaz-espera";
    ASSERT_TRUE(QFile::copy("/bin/sleep", copy));
    QProcess running;
    running.start(copy, {"60"});
    ASSERT_TRUE(running.waitForStarted(30000));
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(processRunsProgram(running.processId(), "zevaz-espera"));
    EXPECT_FALSE(processRunsProgram(running.processId(), "outro-programa"));
    writeHolderRecord(path, running.processId(), "zevaz-espera", QSysInfo::machineUniqueId());
    {
        FolderLock lock;
        EXPECT_EQ(lock.take(path), FolderLock::Outcome::HeldByOther);
        EXPECT_EQ(lock.holder().pid, running.processId());
    }
    const qint64 ended = running.processId();
    running.kill();
    ASSERT_TRUE(running.waitForFinished(30000));

    // This machine's name with another machine's identity, and a process
    // number that no process of this machine has: another machine's run.
    writeHolderRecord(path, ended, thisProgram(), "outra-maquina-de-mesmo-nome");
    FolderLock lock;
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::HeldByOther);
    EXPECT_FALSE(FolderLock::isOfThisMachine(lock.holder()));
    EXPECT_TRUE(QFileInfo::exists(path));
    QFile::remove(path);
}

// Where Qt's lock file and the one rule judge a holder differently, the rule
// decides: a running process of this machine whose record names no program
// would be stale to Qt (no program name matches the process's), but it runs
// and may be a run, so its lock is respected and its file left as it was.
// Once it has ended, its lock is taken over.
TEST(FolderLock, ALiveHolderThatQtWouldJudgeStaleIsRespected)
{
    const QString path = testsupport::tempDir("folder-lock-qt-differs") + "/GERACAO.LCK";
    QProcess running;
    running.start("/bin/sleep", {"60"});
    ASSERT_TRUE(running.waitForStarted(30000));
    writeHolderRecord(path, running.processId(), QString(), QSysInfo::machineUniqueId());
    const QByteArray record = readAll(path);
    {
        FolderLock lock;
        EXPECT_EQ(lock.take(path), FolderLock::Outcome::HeldByOther);
        EXPECT_EQ(lock.holder().pid, running.processId());
        EXPECT_FALSE(lock.isHeld());
    }
    EXPECT_EQ(readAll(path), record);

    running.kill();
    ASSERT_TRUE(running.waitForFinished(30000));
    FolderLock lock;
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::Taken);
    EXPECT_TRUE(lock.tookOverStale());
}

// A loop of symbolic links in the lock file's place is said in the
// program's words, never in the system's English.
TEST(FolderLock, ALoopOfLinksInItsPlaceIsSaidInPortuguese)
{
    const QString path = testsupport::tempDir("folder-lock-link-loop") + "/GERACAO.LCK";
    ASSERT_EQ(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()), 0);
    FolderLock lock;
    EXPECT_EQ(lock.take(path), FolderLock::Outcome::Unreadable);
    EXPECT_EQ(lock.reason().toStdString(), "o caminho tem um ciclo de links simbólicos");
    QFile::remove(path);
}

namespace {

// The number of a process that has ended and been collected: no process has
// it (until the system gives it again, long after).
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Sets the file's time back by `seconds`, as a file written that long ago.
void setWrittenBefore(const QString& path, int seconds)
{
    const timespec when{::time(nullptr) - seconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Whether anything opened `path` for writing while `action` ran: the system
// tells each close of a file that was opened for writing.
bool openedForWritingDuring(const QString& path, const std::function<void()>& action)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_CLOSE_WRITE), 0);
    action();
    char events[4096];
    const ssize_t read = ::read(watch, events, sizeof events);
    ::close(watch);
    return read > 0;
}

} // namespace

// A symbolic link at the lock's name pointing at a stale record is taken as
// the name it is: the link is removed and a lock file made in its place;
// what it points to is read, never opened for writing, and stays.
TEST(FolderLock, ALinkAtItsNameToAStaleRecordIsRemovedAndItsTargetLeftAlone)
{
    const QString folder = testsupport::tempDir("folder-lock-link");
    const QString path = folder + "/GERACAO.LCK";
    const QString record = folder + "/registro-antigo";
    const qint64 ended = endedProcess();
    writeHolderRecord(record, ended, thisProgram(), QSysInfo::machineUniqueId());
    const QByteArray recorded = readAll(record);
    ASSERT_EQ(::symlink(QFile::encodeName(record).constData(), QFile::encodeName(path).constData()), 0);

    FolderLock lock;
    FolderLock::Outcome outcome = FolderLock::Outcome::Failed;
    EXPECT_FALSE(openedForWritingDuring(record, [&] { outcome = lock.take(path); }));
    ASSERT_EQ(outcome, FolderLock::Outcome::Taken);
    EXPECT_TRUE(lock.tookOverStale());
    EXPECT_EQ(lock.holder().pid, ended);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(readAll(path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n"));
    EXPECT_EQ(readAll(record), recorded);
    lock.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readAll(record), recorded);
}

// A process of the recorded number that started after the file was written
// is not the holder, even when it runs the holder's program: its number was
// given again. One that started before it may be.
TEST(FolderLock, AProcessStartedAfterTheRecordWasWrittenIsNotTheHolder)
{
    const QString path = testsupport::tempDir("folder-lock-start") + "/GERACAO.LCK";
    QProcess running;
    running.start("/bin/sleep", {"60"});
    ASSERT_TRUE(running.waitForStarted(30000));
    ASSERT_TRUE(processStartTime(running.processId()).has_value());
    EXPECT_LE(qAbs(processStartTime(running.processId())->secsTo(QDateTime::currentDateTime())), 5);
    const struct {
        int writtenSecondsAgo;
        FolderLock::Outcome outcome;
    } cases[] = {{0, FolderLock::Outcome::HeldByOther}, {3600, FolderLock::Outcome::Taken}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writtenSecondsAgo);
        writeHolderRecord(path, running.processId(), "sleep", QSysInfo::machineUniqueId());
        setWrittenBefore(path, c.writtenSecondsAgo);
        FolderLock lock;
        EXPECT_EQ(lock.take(path), c.outcome);
        EXPECT_EQ(lock.holder().pid, running.processId());
        EXPECT_EQ(lock.tookOverStale(), c.outcome == FolderLock::Outcome::Taken);
        EXPECT_FALSE(lock.holderUndecided());
    }
    running.kill();
    running.waitForFinished(30000);
}

// The process of the recorded number is another user's, whose program this
// user is not shown (as the tests meet it, another user's process run as
// the administrator), and it started before the file was written: it is
// the holder when it keeps the file's locks (the refusal says that it could
// not be told apart), else the file is stale and taken over. Started after
// the file was written, it is no holder.
TEST(FolderLock, AProcessOfAnotherUserIsTheHolderOnlyWhenItKeepsTheFilesLocks)
{
    const QString folder = testsupport::tempDir("folder-lock-other-user");
    const QString path = folder + "/GERACAO.LCK";
    QProcess other;
    if (!testsupport::startAsOtherUser(other, "/bin/sleep", {"60"}))
        GTEST_SKIP() << "no process of another user can be started here";
    const qint64 pid = other.processId();
    const struct {
        const char* name;
        bool locked;
        int writtenSecondsAgo;
        FolderLock::Outcome outcome;
    } cases[] = {
        {"travado", true, 0, FolderLock::Outcome::HeldByOther},
        {"livre", false, 0, FolderLock::Outcome::Taken},
        {"anterior ao processo", true, 3600, FolderLock::Outcome::HeldByOther},
        {"anterior ao processo, livre", false, 3600, FolderLock::Outcome::Taken},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeHolderRecord(path, pid, "zevaz", QSysInfo::machineUniqueId());
        setWrittenBefore(path, c.writtenSecondsAgo);
        const QByteArray record = readAll(path);
        // The locks a live holder keeps on its file, kept by this test.
        const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(held, 0);
        if (c.locked) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        FolderLock lock;
        FolderLock::Outcome outcome;
        {
            const testsupport::EnforcedPermissions enforced;
            ASSERT_TRUE(enforced.active());
            ASSERT_EQ(checkProcessProgram(pid, "zevaz"), ProgramCheck::Hidden);
            outcome = lock.take(path);
        }
        ::close(held);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(lock.holder().pid, pid);
        // Undecided only when the process may be the holder.
        EXPECT_EQ(lock.holderUndecided(), c.outcome == FolderLock::Outcome::HeldByOther && c.writtenSecondsAgo == 0);
        EXPECT_EQ(lock.tookOverStale(), c.outcome == FolderLock::Outcome::Taken);
        if (c.outcome == FolderLock::Outcome::HeldByOther) {
            EXPECT_EQ(readAll(path), record);
        }
        lock.release();
        EXPECT_EQ(QFileInfo::exists(path), c.outcome == FolderLock::Outcome::HeldByOther);
    }
    other.kill();
    other.waitForFinished(30000);
}

// A stale file that this user may not remove (a folder that takes no
// change) is no run's: the take fails saying why, instead of waiting for a
// run that is not there.
TEST(FolderLock, AStaleFileThatCannotBeRemovedSaysWhy)
{
    const QString folder = testsupport::tempDir("folder-lock-stale-kept") + "/fechada";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/GERACAO.LCK";
    writeHolderRecord(path, endedProcess(), thisProgram(), QSysInfo::machineUniqueId());
    const QByteArray record = readAll(path);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    FolderLock lock;
    FolderLock::Outcome outcome;
    {
        const testsupport::EnforcedPermissions enforced;
        if (!enforced.active()) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "permissions cannot be enforced here";
        }
        outcome = lock.take(path);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(outcome, FolderLock::Outcome::Failed);
    EXPECT_EQ(lock.reason().toStdString(), "o arquivo deixado por uma geração interrompida não pôde ser excluído "
                                           "(permissão negada)");
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(readAll(path), record);
}
