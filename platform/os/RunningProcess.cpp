// The one place that asks the system about another process.
#include "platform/os/RunningProcess.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Whether the process has ended and waits only for its parent to collect
// it (a zombie): the state letter of /proc/PID/stat, after the program's
// name in parentheses. False when the system does not tell.
bool endedAwaitingParent(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.read(1024);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0 || nameEnd + 2 >= line.size())
        return false;
    const char state = line[nameEnd + 2];
    return state == 'Z' || state == 'X';
}
#endif

} // namespace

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
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
#ifdef Q_OS_LINUX
    if (endedAwaitingParent(pid))
        return false;
#endif
    return true;
#endif
}

namespace {

// The file name of the executable the process runs, also when that file has
// been replaced or removed since it started; empty where the system does not
// tell (a process of another user, a system without /proc).
QString programOf(qint64 pid)
{
#ifdef Q_OS_LINUX
    char target[PATH_MAX];
    const ssize_t size = ::readlink(QStringLiteral("/proc/%1/exe").arg(pid).toLocal8Bit().constData(), target,
                                    sizeof target);
    if (size <= 0 || size >= ssize_t(sizeof target))
        return {};
    QByteArray path(target, size);
    // What the system shows of a program file removed or replaced while it runs.
    static const QByteArray removed = " (deleted)";
    if (path.endsWith(removed))
        path.chop(removed.size());
    return QFileInfo(QFile::decodeName(path)).fileName();
#else
    Q_UNUSED(pid)
    return {};
#endif
}

} // namespace

ProgramCheck checkProcessProgram(qint64 pid, const QString& program)
{
    if (!processAlive(pid))
        return ProgramCheck::Ended;
    if (program.isEmpty())
        return ProgramCheck::Runs;
    const QString running = programOf(pid);
    if (running.isEmpty())
        return ProgramCheck::Hidden;
    return running == QFileInfo(program).fileName() ? ProgramCheck::Runs : ProgramCheck::Ended;
}

bool processRunsProgram(qint64 pid, const QString& program)
{
    return checkProcessProgram(pid, program) != ProgramCheck::Ended;
}

std::optional<QDateTime> processStartTime(qint64 pid)
{
#ifdef Q_OS_LINUX
    if (pid <= 0)
        return std::nullopt;
    // The 22nd field of /proc/PID/stat: the clock ticks from the machine's
    // start to the process's; the fields are counted after the program's
    // name, which may hold spaces and parentheses itself.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.read(4096);
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    constexpr qsizetype StartField = 22 - 3;   // the state, the 3rd field, comes first
    bool ticksRead = false;
    const qint64 ticks = fields.size() > StartField ? fields[StartField].toLongLong(&ticksRead) : 0;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // The machine's start, by the clock of now: "btime" of /proc/stat.
    QFile system(QStringLiteral("/proc/stat"));
    if (!ticksRead || ticksPerSecond <= 0 || !system.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& entry : system.readAll().split('\n')) {
        if (!entry.startsWith("btime "))
            continue;
        bool bootRead = false;
        const qint64 boot = entry.mid(6).trimmed().toLongLong(&bootRead);
        if (!bootRead)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(boot * 1000 + ticks * 1000 / ticksPerSecond);
    }
    return std::nullopt;
#else
    Q_UNUSED(pid)
    return std::nullopt;
#endif
}
