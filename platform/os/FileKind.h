#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

// What stands at `path` when it is no regular file, as the messages name it:
// "uma pasta", "um pipe (FIFO)", "um dispositivo", "um socket" or "um arquivo
// especial" (a link is followed). Empty for a regular file, or when nothing
// is there. A reader asks first: the opening of a pipe waits for a writer,
// and the reading of a device may never end.
QString specialFileKind(const QString& path);
// The same name for a kind of file the system told (empty for a regular
// file and for none).
QString specialFileKind(std::filesystem::file_type type);

// The system's error when it looks at `path` (a link is followed): none when
// something is there; ENOENT or ENOTDIR when nothing is; another when it
// cannot tell (EACCES: a folder on the way may not be passed; ELOOP: links
// that lead to each other).
std::error_code lookError(const QString& path);
// Whether the error of lookError says that nothing is there.
bool nothingThere(const std::error_code& error);
// Why `path` cannot be used as a folder, a phrase: "é um arquivo", "é um pipe
// (FIFO)"..., or the system's reason for not looking at it ("permissão
// negada", "o caminho tem um ciclo de links simbólicos"); empty when it is a
// folder or when nothing is there.
QString notAFolderReason(const QString& path);
