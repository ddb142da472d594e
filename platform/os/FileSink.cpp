#include "platform/os/FileSink.h"

#include "platform/os/ReplaceableFunction.h"

#include <QFileDevice>

#include <cerrno>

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
// than this one would have gone.
ReplaceableFunction<FileSink>& sinks()
{
    static auto* sinks = new ReplaceableFunction<FileSink>(writeToFile);
    return *sinks;
}

} // namespace

FileSink setFileSink(FileSink sink)
{
    return sinks().replace(std::move(sink));
}

FileSink fileSink()
{
    return sinks().current();
}
