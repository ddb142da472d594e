/*
 * Finds a companion program in a folder without regard to case and starts it detached. The process
 * id is kept so that running() can refuse a second launch while that process lives.
 */
#include "shell/CompanionLauncher.h"

#include "platform/os/FileLookup.h"
#include "platform/os/RunningProcess.h"

#include <QFileInfo>
#include <QProcess>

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
        // On failure the id goes back to 0, so running() reports false and a later launch may try
        // again.
        m_processId = 0;
        return false;
    }
    m_processId = pid;
    return true;
}
