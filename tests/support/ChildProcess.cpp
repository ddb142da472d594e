/*
 * Runs child programs for the tests with QProcess, either to their end within a time limit or
 * started under another user id. Code given by the caller can run in the child after the fork and
 * before the program starts.
 */
#include "tests/support/ChildProcess.h"

#include <QProcess>

#include <grp.h>
#include <unistd.h>

namespace testsupport {

FinishedProcess runToEnd(const QString& program, const QStringList& arguments, int timeoutMs)
{
    return runToEnd(program, arguments, timeoutMs, {});
}

FinishedProcess runToEnd(const QString& program, const QStringList& arguments, int timeoutMs,
                         const std::function<void()>& inChild)
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    FinishedProcess run;
    // On timeout the child is killed and exitCode stays -1, as it does after a crash; whatever it
    // printed is still returned.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(30000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

bool startAsOtherUser(QProcess& process, const QString& program, const QStringList& arguments)
{
    // Only root may change user and group, so for any other user nothing is started and the answer
    // is false.
    if (::geteuid() != 0)
        return false;
    // Groups go first, then the group id, then the user id, since after setuid the child may no
    // longer change the others; exit code 127 marks a failed switch.
    process.setChildProcessModifier([] {
        // In the child before it runs the program: a failure ends it.
        if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUserId) != 0 || ::setuid(OtherUserId) != 0)
            ::_exit(127);
    });
    process.start(program, arguments);
    return process.waitForStarted(30000);
}

} // namespace testsupport
