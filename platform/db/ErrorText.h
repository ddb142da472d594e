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
};

// The Portuguese explanation of the failures that reach users as Firebird's
// English text: the database file missing or unreadable (I/O errors), an
// internal consistency check or a damaged database, lock conflicts and
// deadlocks, a server that refuses or loses the connection, an unavailable or
// shut-down database, a failed login, missing privileges. Empty for every
// other failure (the SQL errors among them: the error handling reads their
// English lines and gives its own messages).
QString statusExplanation(const StatusDetail& status);

} // namespace db
