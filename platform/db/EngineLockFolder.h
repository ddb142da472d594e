#pragma once

#include <QString>

#include <mutex>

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
//    is refused, naming the default folder and what to do. Where the
//    folder of this user alone cannot be had (a link, another user's
//    folder, or one others may write, stands at its path), the engine is
//    refused as well, naming that folder and why.
// A server's connections are the server's: nothing is set for them.
QString engineLockFolder();

// What the embedded engine of this user is to do about its lock folder.
struct LockFolderChoice {
    QString folder;    // to be set as FIREBIRD_LOCK; empty to leave the engine where it is
    QString refusal;   // why the embedded engine cannot be used; empty when it can
};

// The choice when the user has not set a folder (`userSetting`,
// FIREBIRD_LOCK): nothing while this user may use the engine's default
// `defaultFolder`; else `ownFolder`, made a folder of this user alone; else
// (another user's folder, a link, a folder others may write stands there) a
// refusal naming `ownFolder` and why it cannot be had.
LockFolderChoice chooseLockFolder(const QString& userSetting, const QString& defaultFolder, const QString& ownFolder);

// The refusal of a lock folder this user may not use, naming it and what
// to do.
QString lockFolderRefusal(const QString& folder);

// The lock folder of the embedded engine of one process, chosen as above
// before the engine's first use. `defaultFolder` is where the engine keeps
// its lock files when FIREBIRD_LOCK is not set; the folder of this user
// alone is `defaultFolder`-<user number>.
class EmbeddedEngineLockFolder {
public:
    explicit EmbeddedEngineLockFolder(QString defaultFolder);
    EmbeddedEngineLockFolder(const EmbeddedEngineLockFolder&) = delete;
    EmbeddedEngineLockFolder& operator=(const EmbeddedEngineLockFolder&) = delete;

    // Makes the embedded engine ready for its first use in this process;
    // once it has chosen, later calls repeat its outcome. Throws Error when
    // the engine cannot be used: a folder of this user alone that cannot be
    // had is looked at again on the next call (its obstacle may have been
    // removed meanwhile), the engine being left untouched until then.
    void prepare();

private:
    QString m_defaultFolder;
    std::mutex m_mutex;
    bool m_chosen = false;
    QString m_refusal;
};

// The process's embedded engine made ready for its first use, with the
// engine's own default folder (EmbeddedEngineLockFolder::prepare).
void prepareEmbeddedEngine();

} // namespace db
