#pragma once

#include <QString>

namespace db {

class Error;

// What kept a database from being opened or in use, as far as the program
// says it in words of its own: no server answered at the address (or it
// refused the connection), the database file is not there (on the embedded
// engine's machine or on the server's), the server refused the program's
// database user or its password, the engine may not open the file, or may
// open it but not write it (the server's own system user, in server mode),
// or the server went away while the connection was open.
enum class ConnectionFailure {
    Other,
    ServerUnreachable,
    DatabaseFileMissing,
    LoginRefused,
    FileAccessRefused,
    FileWriteRefused,
    ConnectionLost,
};
ConnectionFailure connectionFailureOf(const Error& error);

// Whether an error's message (Error::message, or a text that starts with it)
// tells of a connection to the server that was lost.
bool reportsLostConnection(const QString& message);

// A database error's message with `advice` (what to do) after its
// explanation, before the technical detail that follows a blank line.
QString withAdvice(const QString& message, const QString& advice);

} // namespace db
