#include "platform/os/DiskSync.h"

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

std::error_code syncToDisk(int handle)
{
    int result = 0;
#if defined(Q_OS_WIN)
    result = _commit(handle);
#elif defined(Q_OS_LINUX)
    do
        result = fdatasync(handle);
    while (result != 0 && errno == EINTR);
#else
    do
        result = fsync(handle);
    while (result != 0 && errno == EINTR);
#endif
    if (result == 0)
        return {};
    const int error = errno;
    if (error == EINVAL || error == ENOTSUP || error == EROFS)   // nothing to sync there
        return {};
    return std::error_code(error, std::generic_category());
}

void startWriteBack(int handle, qint64 offset, qint64 length)
{
#if defined(Q_OS_LINUX)
    sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(handle)
    Q_UNUSED(offset)
    Q_UNUSED(length)
#endif
}
