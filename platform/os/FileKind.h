#pragma once

#include <QString>

#include <filesystem>

// What stands at `path` when it is no regular file, as the messages name it:
// "uma pasta", "um pipe (FIFO)", "um dispositivo", "um socket" or "um arquivo
// especial" (a link is followed). Empty for a regular file, or when nothing
// is there. A reader asks first: the opening of a pipe waits for a writer,
// and the reading of a device may never end.
QString specialFileKind(const QString& path);
// The same name for a kind of file the system told (empty for a regular
// file and for none).
QString specialFileKind(std::filesystem::file_type type);
