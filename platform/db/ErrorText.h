#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// What the status vector of a failed Firebird call says beyond its text
// lines: every error code in order, the string arguments and the operating
// system's error number, when there is one.
struct StatusDetail {
    QList<long> codes;
    QStringList arguments;
    long systemError = 0;          // 0 when none
    bool windowsError = false;     // systemError is a Windows error code, not an errno
    // The database the failing call worked on, when the caller knows it: the
    // status names a file only for I/O errors and a file that is no database.
    QString database;
};

// The Portuguese explanation of the failures that reach users as Firebird's
// English text: the database file missing or unreadable (I/O errors), a
// database file shorter than its pages (empty, or a copy cut short), a
// database that another process holds open (the embedded engine's lock), an
// internal consistency check or a damaged database, lock conflicts and
// deadlocks, a server that refuses or loses the connection, an unavailable or
// shut-down database, a failed login, missing privileges, the embedded
// engine's lock folder that this user may not use (engineLockFolder). Every other failure
// of the engine (an encrypted page without its plugin, an unknown character
// set or data type, a malformed string...) is explained as a database that
// may be damaged or of another version. Empty for the errors of the request
// itself (SQL, constraints, trigger exceptions, conversions and arithmetic,
// cancels: the error handling reads their English lines and gives its own
// messages) and for a status without codes. The explanations of a database
// that cannot be read (damaged, inconsistent, of another version) name
// `database` when it is known.
QString statusExplanation(const StatusDetail& status);

// Whether the engine found no memory for the call: said so (isc_virmemexh,
// isc_sort_mem_err, isc_cache_too_small for the page cache), said as a
// request to the system that failed for want of memory (its mmap, or a
// thread it could not start), or as the consistency
// check of a thread of its own that could not start, whose stack is memory
// the system did not give ("cannot start cache writer thread").
bool engineOutOfMemory(const StatusDetail& status);

// The engine found no memory for the call (isc_virmemexh and the like): "Não
// há memória suficiente para o Firebird concluir a operação no banco de
// dados. ..."; the database is not at fault.
QString outOfMemoryExplanation();

} // namespace db
