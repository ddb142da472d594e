#pragma once

#include <QString>

namespace db {

// The folder in which the embedded engine keeps the lock files of the
// databases it opens (the FIREBIRD_LOCK environment variable, or the
// engine's own default, /tmp/firebird on Linux).
//
// The engine's default folder is shared by every program of the machine
// that uses Firebird. Once the distribution's server package is installed
// it belongs to the server's user and group (mode 0770), and the embedded
// engine of any other user is refused there. Before the embedded engine's
// first use in a process, and only when the user has not set FIREBIRD_LOCK:
//  - the default folder is kept when this user may use it (it is not there,
//    or this user may create, read and write files in it and use every file
//    it holds): processes of every user that may use it keep sharing it;
//  - else the engine's files go to a folder of this user alone beside it
//    (/tmp/firebird-<user number>, mode 0700): every process of the user
//    finds the same one. Processes of different users cannot share a lock
//    folder at all (the engine makes each of its files readable to its own
//    user and group only), and need not: in the engine's default mode
//    (ServerMode Super) it opens a database file for one process alone and
//    locks the file itself, so that a process of another user, or a server,
//    that has the file open is still seen ("em uso por outro programa").
//    In the modes in which processes share an open database file through
//    the lock folder (Classic, SuperClassic) a folder of one's own would let
//    two processes open it unseen by each other: there the embedded engine
//    is refused, naming the default folder and what to do.
// A server's connections are the server's: nothing is set for them.
QString engineLockFolder();

// The folder the embedded engine of this user is to use when the user has
// not set one (`userSetting`, FIREBIRD_LOCK): empty to keep the engine's
// default `defaultFolder`; else `ownFolder`, made a folder of this user
// alone, when this user cannot use the default one but can make that one.
QString lockFolderToUse(const QString& userSetting, const QString& defaultFolder, const QString& ownFolder);

// The refusal of a lock folder this user may not use, naming it and what
// to do.
QString lockFolderRefusal(const QString& folder);

// Makes the embedded engine ready for its first use in this process, as
// above (once; later calls repeat its outcome). Throws Error when the engine
// would have to share a lock folder that this user may not use.
void prepareEmbeddedEngine();

} // namespace db
