#pragma once

#include <QtGlobal>

#include <functional>
#include <system_error>

class QFileDevice;

// How the bytes of every file the program writes (an AtomicFile,
// platform/os/AtomicFile.h) reach its temporary file: a write of `size`
// bytes of `data`, answering the bytes taken (fewer than asked for, or -1,
// when the disk refused the rest) and, on failure, the system's reason in
// `error` (the file's name is the target's). The program writes through the
// file itself; tests install a sink of their own to play a disk that fills
// up midway.
using FileSink = std::function<qint64(QFileDevice& file, const char* data, qint64 size, std::error_code& error)>;
// Installs `sink` for the files opened from now on (an empty one restores
// the program's own) and answers the one it replaces.
FileSink setFileSink(FileSink sink);
// The sink in use.
FileSink fileSink();
