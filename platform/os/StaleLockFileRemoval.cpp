#include "platform/os/StaleLockFileRemoval.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

NameIdentity identityOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, S_ISLNK(status.st_mode)};
}

// The descriptor, closed when it goes (the locks with it).
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

int openByItsName(const QByteArray& name, int access)
{
    int fd = -1;
    do
        fd = ::open(name.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

enum class Locks { Taken, Held, Unsupported };

// The locks a holder keeps on its file, as Qt's lock file takes them: the
// file's own lock, and a record lock where the file could be opened for
// writing (the one a network file system shares between machines).
Locks takeLocks(int fd, bool writable)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Locks::Held : Locks::Unsupported;
    if (writable) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &whole) != 0 && (errno == EACCES || errno == EAGAIN))
            return Locks::Held;
    }
    return Locks::Taken;
}

StaleRemoval unlinkName(const QByteArray& name, int* osError)
{
    if (::unlink(name.constData()) == 0)
        return StaleRemoval::Removed;
    if (errno == ENOENT)
        return StaleRemoval::Changed;
    if (osError)
        *osError = errno;
    return StaleRemoval::Refused;
}

} // namespace

bool identityOfName(const QString& path, NameIdentity& identity)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    identity = identityOf(status);
    return true;
}

StaleRemoval removeStaleLockFile(const QString& path, const NameIdentity& judged, bool removeUnprobed, int* osError)
{
    const QByteArray name = QFile::encodeName(path);
    NameIdentity now;
    if (judged.link) {
        if (!identityOfName(path, now) || now != judged)
            return StaleRemoval::Changed;
        return unlinkName(name, osError);
    }
    bool writable = true;
    int fd = openByItsName(name, O_RDWR);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = openByItsName(name, O_RDONLY);
    }
    if (fd < 0) {
        // Gone, or a link put in its place since (which the open refuses).
        if (errno == ENOENT || errno == ELOOP)
            return StaleRemoval::Changed;
        if (osError)
            *osError = errno;
        return StaleRemoval::Refused;
    }
    const Descriptor file(fd);
    struct stat opened {};
    if (::fstat(file.fd(), &opened) != 0 || identityOf(opened) != judged)
        return StaleRemoval::Changed;
    switch (takeLocks(file.fd(), writable)) {
    case Locks::Held:
        return StaleRemoval::Held;
    case Locks::Unsupported:
        if (!removeUnprobed)
            return StaleRemoval::Unprobed;
        break;
    case Locks::Taken:
        break;
    }
    // Still the file locked: another process that judged it stale too may
    // have removed it and made its own meanwhile.
    if (!identityOfName(path, now) || now != judged)
        return StaleRemoval::Changed;
    return unlinkName(name, osError);
}
