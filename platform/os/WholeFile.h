#pragma once

#include "platform/os/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <limits>

// Reads the whole of the file `path` into `bytes` (left empty on failure),
// through the one read path (platform/os/FileReading.h): something that is no
// regular file is refused with what it is, a file that changes size while it
// is read is refused, and so is a file of more than `maxSize` bytes, without
// reading it. The failure names the file and the reason: "Não foi possível
// ler o arquivo "<path>". <reason>".
FileOutcome readWholeFile(const QString& path, QByteArray& bytes,
                          qint64 maxSize = std::numeric_limits<qsizetype>::max() / 2);
