#include "platform/os/FolderLock.h"

#include "platform/os/FileErrorText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <optional>
#include <system_error>

// Qt's lock file does the work on every system: the file is made
// exclusively and held while the lock is (a file lock where the system has
// one), it records the process, the program and the machine, and a file of a
// process of this machine that no longer runs is stale and may be removed by
// one process at a time.

namespace {

// The system's refusal of a small file made and written beside `path` as
// the lock file is (and removed again): Qt's lock file says only that it
// failed, not why (a full disk, a size limit, a lost network folder).
// Empty when the system takes it.
QString systemRefusalBeside(const QString& path)
{
    QFile probe(path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid()));
    errno = 0;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int osError = errno;
        return osError ? systemErrorReason(std::error_code(osError, std::generic_category())) : QString();
    }
    const QByteArray record(256, ' ');   // more than a lock file records
    errno = 0;
    const bool written = probe.write(record) == record.size();
    const int osError = errno;
    probe.close();
    probe.remove();
    if (written || osError == 0)
        return {};
    return systemErrorReason(std::error_code(osError, std::generic_category()));
}

// Why the lock file could not be made in `path`'s folder.
QString failureReason(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return QStringLiteral("a pasta onde ele seria criado não existe");
    if (!folder.isWritable())
        return QStringLiteral("não há permissão para gravar na pasta");
    if (const QString refusal = systemRefusalBeside(path); !refusal.isEmpty())
        return refusal;
    return QStringLiteral("o sistema não permitiu criar o arquivo");
}

// Who the file at `path` records as holding it; nothing when the file is not
// there or its record cannot be read.
std::optional<FolderLock::Holder> recordedHolder(const QString& path)
{
    const QLockFile file(path);
    FolderLock::Holder holder;
    QString program;
    if (!file.getLockInfo(&holder.pid, &holder.host, &program))
        return std::nullopt;
    const QDateTime written = QFileInfo(path).lastModified();
    if (written.isValid())
        holder.started = written.toString(Qt::ISODate);
    return holder;
}

// A run that is making its lock file has it empty for a moment: how long an
// unreadable file is looked at again before it counts as unreadable.
constexpr int UnreadableRetries = 5;
constexpr unsigned long UnreadableRetryPauseMs = 40;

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
    for (int attempt = 0;; ++attempt) {
        // Read before the take: a stale file is replaced by this process's.
        const bool existed = QFileInfo::exists(path);
        const std::optional<Holder> before = existed ? recordedHolder(path) : std::nullopt;
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_tookOver = existed && before.has_value();
            if (m_tookOver)
                m_holder = *before;
            return Outcome::Taken;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            m_reason = failureReason(path);
            return Outcome::Failed;
        }
        if (const std::optional<Holder> holder = recordedHolder(path)) {
            m_holder = *holder;
            return Outcome::HeldByOther;
        }
        if (attempt == UnreadableRetries)
            return Outcome::Unreadable;
        QThread::msleep(UnreadableRetryPauseMs);
    }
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
