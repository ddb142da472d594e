#pragma once

#include "platform/os/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <limits>

// Reads the whole of the file `path` into `bytes` (left empty on failure),
// through the one read path (platform/os/FileReading.h): something that is no
// regular file is refused with what it is, a file that changes size while it
// is read is refused, and so is a file of more than `maxSize` bytes, without
// reading it (its size said against `maxSize` when one is given). The
// failure names the file and the reason: "Não foi possível ler o arquivo
// "<path>". <reason>"; a file for which there is no memory says so.
constexpr qint64 DefaultMaxSize = std::numeric_limits<qsizetype>::max() / 2;
FileOutcome readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize = DefaultMaxSize);
