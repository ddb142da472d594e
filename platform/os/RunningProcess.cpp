// The one place that asks the system about another process.
#include "platform/os/RunningProcess.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

bool processAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return false;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

namespace {

// The file name of the executable the process runs; empty where the system
// does not tell.
QString programOf(qint64 pid)
{
#ifdef Q_OS_LINUX
    return QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
#else
    Q_UNUSED(pid)
    return {};
#endif
}

} // namespace

bool processRunsProgram(qint64 pid, const QString& program)
{
    if (!processAlive(pid))
        return false;
    const QString running = programOf(pid);
    return program.isEmpty() || running.isEmpty() || running == QFileInfo(program).fileName();
}
