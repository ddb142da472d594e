#include "platform/os/FileSink.h"

#include <QFileDevice>

#include <cerrno>
#include <mutex>

namespace {

qint64 writeToFile(QFileDevice& file, const char* data, qint64 size, std::error_code& error)
{
    errno = 0;
    const qint64 written = file.write(data, size);
    if (written < size)
        error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return written;
}

// Never destroyed: a file may still be written while the program's statics
// end (the developer's SQL trace is written then), after statics made later
// than these would have gone.
std::mutex& sinkMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

FileSink& installedSink()
{
    static auto* sink = new FileSink;
    return *sink;
}

} // namespace

FileSink setFileSink(FileSink sink)
{
    std::lock_guard lock(sinkMutex());
    FileSink previous = std::move(installedSink());
    installedSink() = std::move(sink);
    return previous;
}

FileSink fileSink()
{
    std::lock_guard lock(sinkMutex());
    return installedSink() ? installedSink() : FileSink(writeToFile);
}
