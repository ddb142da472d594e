#pragma once

#include <QString>

namespace db {

// Whether the database name goes to a server, as the Firebird client reads
// it: a protocol before the path ("inet://srv/dados/X.FDB"), a server before
// a colon ("srv:/dados/X.FDB", "srv:C:\DADOS\X.FDB"; on Windows a drive
// letter is no server) or, on Windows, a "\\server\" share. Anything else is
// a file the embedded engine opens itself.
bool namesServer(const QString& database);

// Why the database file `path` cannot be handed to the embedded engine, a
// message naming it in Portuguese; empty when it can. The file goes through
// the checks of every file the program reads (FileReading): what is not
// there, a cycle of symbolic links, a folder, a pipe, a socket or a device,
// and a file or folder this user may not read are said here, before the
// engine meets them (it would take a pipe or a folder for a disk error, and
// follow a link to itself until the process fails). A file it may read but
// not write is the engine's to refuse.
QString databaseFileRefusal(const QString& path);

} // namespace db
