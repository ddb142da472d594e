#include "tests/support/ChildProcess.h"

#include <QProcess>

namespace testsupport {

FinishedProcess runToEnd(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    FinishedProcess run;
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

} // namespace testsupport
