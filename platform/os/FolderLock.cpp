#include "platform/os/FolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

// Qt's lock file does the work on every system: the file is made
// exclusively and held while the lock is (a file lock where the system has
// one), it records the process, the program and the machine, and a file of a
// process of this machine that no longer runs is stale and may be removed by
// one process at a time.

namespace {

// Why the lock file could not be made in `path`'s folder.
QString failureReason(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return QStringLiteral("a pasta onde ela seria criada não existe");
    if (!folder.isWritable())
        return QStringLiteral("não há permissão para gravar na pasta");
    return QStringLiteral("o sistema não permitiu criar o arquivo");
}

FolderLock::Holder holderOf(const QLockFile& lock, const QString& path)
{
    FolderLock::Holder holder;
    qint64 pid = 0;
    QString host, program;
    if (lock.getLockInfo(&pid, &host, &program)) {
        holder.pid = pid;
        holder.host = host;
    }
    const QDateTime written = QFileInfo(path).lastModified();
    if (written.isValid())
        holder.started = written.toString(Qt::ISODate);
    return holder;
}

} // namespace

QString FolderLock::hostName()
{
    return QSysInfo::machineHostName();
}

FolderLock::FolderLock() = default;

FolderLock::~FolderLock()
{
    release();
}

FolderLock::Outcome FolderLock::take(const QString& path)
{
    release();
    m_holder = Holder();
    m_reason.clear();
    m_tookOver = false;
    auto lock = std::make_unique<QLockFile>(path);
    // Only a process that ended makes a lock stale, however long a run takes.
    lock->setStaleLockTime(0);
    const bool existed = QFileInfo::exists(path);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_tookOver = existed;
        return Outcome::Taken;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        m_holder = holderOf(*lock, path);
        return Outcome::HeldByOther;
    }
    m_reason = failureReason(path);
    return Outcome::Failed;
}

void FolderLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool FolderLock::isHeld() const
{
    return m_lock && m_lock->isLocked();
}
