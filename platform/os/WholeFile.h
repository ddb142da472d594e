#pragma once

#include "platform/os/AtomicFile.h"

#include <QByteArray>
#include <QString>

// Reads the whole of the file `path` into `bytes` (left empty on failure).
// The failure, a file that is not there among them, names the file and the
// system's reason: "Não foi possível ler o arquivo "<path>". <reason>".
FileOutcome readWholeFile(const QString& path, QByteArray& bytes);
