#pragma once

namespace db {

class Error;

// What kept a database from being opened, as far as the program says it in
// words of its own: no server answered at the address (or it refused the
// connection), or the database file is not there (on the embedded engine's
// machine or on the server's).
enum class ConnectionFailure { Other, ServerUnreachable, DatabaseFileMissing };
ConnectionFailure connectionFailureOf(const Error& error);

} // namespace db
