#include "shell/CompanionLauncher.h"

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

} // namespace

CompanionLauncher::CompanionLauncher(const QString& fileName, QStringList arguments, QObject* parent)
    : QObject(parent)
    , m_fileName(fileName)
    , m_arguments(std::move(arguments))
{
}

QString CompanionLauncher::locate(const QString& folder) const
{
    return findFileCaseInsensitive(folder, m_fileName);
}

bool CompanionLauncher::running() const
{
    return m_processId != 0 && processAlive(m_processId);
}

bool CompanionLauncher::launch(const QString& path)
{
    if (running())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments(m_arguments);
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        m_processId = 0;
        return false;
    }
    m_processId = pid;
    return true;
}
