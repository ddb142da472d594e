#include "platform/os/FolderLock.h"

#include "platform/os/FileErrorText.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A lock file whose record was never written (its process died between
// making it and writing it) counts as stale once it is this old.
constexpr qint64 kUnwrittenStaleSeconds = 60;

QString reasonOf(int error)
{
    return systemErrorReason(std::error_code(error, std::generic_category()));
}

bool writeRecord(int fd)
{
    const QByteArray record = (QStringLiteral("host=") + FolderLock::hostName() + QStringLiteral("\npid=")
                               + QString::number(qint64(::getpid())) + QStringLiteral("\nstarted=")
                               + QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\n'))
                                  .toUtf8();
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    qint64 done = 0;
    while (done < record.size()) {
        const ssize_t n = ::write(fd, record.constData() + done, size_t(record.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    ::fsync(fd);
    return true;
}

FolderLock::Holder readRecord(int fd)
{
    QByteArray bytes;
    char buffer[512];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < 4096;)
        bytes.append(buffer, qsizetype(n));
    FolderLock::Holder holder;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("host"))
            holder.host = value;
        else if (key == QLatin1String("pid"))
            holder.pid = value.toLongLong();
        else if (key == QLatin1String("started"))
            holder.started = value;
    }
    return holder;
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool isStale(const FolderLock::Holder& holder, int fd)
{
    if (holder.host.isEmpty() && holder.pid == 0) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && ::time(nullptr) - st.st_mtime > kUnwrittenStaleSeconds;
    }
    return holder.host == FolderLock::hostName() && holder.pid > 0 && !processRuns(holder.pid);
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

} // namespace

QString FolderLock::hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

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
    const QByteArray name = QFile::encodeName(path);
    // A few rounds: a lock released or replaced while it is looked at is
    // looked at again.
    for (int round = 0; round < 5; ++round) {
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Held from the start, so that another process of this machine
            // never judges it while its record is being written.
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (!writeRecord(fd)) {
                m_reason = reasonOf(errno != 0 ? errno : EIO);
                ::close(fd);
                ::unlink(name.constData());
                return Outcome::Failed;
            }
            m_fd = fd;
            m_path = path;
            return Outcome::Taken;
        }
        if (errno != EEXIST) {
            m_reason = reasonOf(errno);
            return Outcome::Failed;
        }
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;   // released meanwhile
            m_reason = reasonOf(errno);
            return Outcome::Failed;
        }
        // A process of this machine that holds the lock holds the file too;
        // holding it decides, between two processes that find the same
        // stale lock, which one takes it over.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (held && !sameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        m_holder = readRecord(fd);
        if (!held || !isStale(m_holder, fd)) {
            ::close(fd);
            return Outcome::HeldByOther;
        }
        if (!writeRecord(fd)) {
            m_reason = reasonOf(errno != 0 ? errno : EIO);
            ::close(fd);
            return Outcome::Failed;
        }
        m_fd = fd;
        m_path = path;
        m_tookOver = true;
        return Outcome::Taken;
    }
    m_reason = QStringLiteral("o arquivo de controle mudou enquanto era lido");
    return Outcome::Failed;
}

void FolderLock::release()
{
    if (m_fd < 0)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    // Removed while still held, and only when it is still this lock's file.
    if (sameFile(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
