/*
 * Starts a companion program detached from this process and remembers its process id, so a second
 * launch is refused while that process still runs.
 */
#include "app/CompanionLauncher.h"

#include "platform/os/FileLookup.h"

#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace {

bool processAlive(qint64 pid)
{
#ifdef Q_OS_WIN
    // A process that cannot be opened, because it is gone or access is denied, counts as not
    // running.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return false;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
#else
    // Signal 0 only probes: success, or EPERM (the process exists but belongs to another user),
    // means the process exists.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

} // namespace

CompanionLauncher::CompanionLauncher(const QString& fileName, QStringList arguments, QObject* parent)
    : QObject(parent)
    , fileName_(fileName)
    , arguments_(std::move(arguments))
{
}

QString CompanionLauncher::locate(const QString& folder) const
{
    return findFileCaseInsensitive(folder, fileName_);
}

bool CompanionLauncher::running() const
{
    return pid_ != 0 && processAlive(pid_);
}

bool CompanionLauncher::launch(const QString& path)
{
    // A second copy is refused with false, the same result as a failed start.
    if (running())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments_);
    // The program runs from its own folder, so relative paths it uses resolve there.
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        // Clearing the id makes running() false after a failed start.
        pid_ = 0;
        return false;
    }
    pid_ = pid;
    return true;
}
