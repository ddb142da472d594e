/*
 * Holds a folder lock in a second process. startLockHolder reruns this test binary on one disabled
 * test and passes the lock path in ZEVAZ_HELD_LOCK. That test calls holdLockOfEnvironment, which
 * takes the lock, prints "held" and sleeps. The parent reads the child's output until that word
 * appears.
 */
#include "tests/support/LockHolder.h"

#include "platform/os/FolderLock.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace testsupport {

namespace {
const char* const kLockVariable = "ZEVAZ_HELD_LOCK";
}

bool holdLockOfEnvironment()
{
    const QString path = QString::fromLocal8Bit(qgetenv(kLockVariable));
    FolderLock lock;
    if (path.isEmpty() || lock.take(path) != FolderLock::Outcome::Taken)
        return false;
    std::printf("held\n");
    std::fflush(stdout);
    QThread::sleep(120);
    return true;
}

bool startLockHolder(QProcess& holder, const QString& path, const QString& holderTest)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kLockVariable), path);
    holder.setProcessEnvironment(environment);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + holderTest});
    if (!holder.waitForStarted())
        return false;
    QByteArray said;
    // Output can arrive in pieces, so it accumulates. Each wait allows 30 s, and a child that
    // exits or stays silent ends the loop with false.
    while (!said.contains("held\n") && holder.waitForReadyRead(30000))
        said += holder.readAllStandardOutput();
    return said.contains("held\n");
}

} // namespace testsupport
