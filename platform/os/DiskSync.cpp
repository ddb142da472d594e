#include "platform/os/DiskSync.h"

#include "platform/os/ReplaceableFunction.h"

#include <QFile>

#include <cerrno>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

bool nothingToSync(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EROFS;
}

} // namespace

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
    if (nothingToSync(error))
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

std::error_code syncFolder(const QString& folder)
{
#if defined(Q_OS_WIN)
    // A folder is no file Windows syncs; its file systems keep their names
    // in their own journal.
    Q_UNUSED(folder)
    return {};
#else
    const QByteArray name = QFile::encodeName(folder);
    int handle = -1;
    do
        handle = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (handle < 0 && errno == EINTR);
    if (handle < 0) {
        // A folder that may be written but not read cannot be opened for its
        // sync: nothing the program can do. Any other refusal (the folder is
        // gone, too many files are open, the disk failed) is the system's.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return {};
        return std::error_code(error, std::generic_category());
    }
    int result = 0;
    do
        result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(handle);
    if (error == 0 || nothingToSync(error))
        return {};
    return std::error_code(error, std::generic_category());
#endif
}

namespace {

// Never destroyed, as the file sink: a file may be written while the
// program's statics end.
ReplaceableFunction<FolderSync>& folderSyncs()
{
    static auto* syncs = new ReplaceableFunction<FolderSync>(syncFolder);
    return *syncs;
}

} // namespace

FolderSync setFolderSync(FolderSync sync)
{
    return folderSyncs().replace(std::move(sync));
}

FolderSync folderSync()
{
    return folderSyncs().current();
}
