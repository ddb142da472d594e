#pragma once

#include <QString>

#include <sys/types.h>

// The removal of a lock file whose holder is judged gone (FolderLock.h).
//
// A live holder keeps its lock file open with the system's locks on it
// (Qt's lock file takes them): the file is opened by its own name, never
// through a symbolic link, those locks are taken, and only then is the name
// removed, so that no live holder's file goes and two processes that judge
// one stale file at once remove it once (the one that comes second finds
// the locks taken, or another file at the name). A symbolic link at the
// name is no holder's file, which the holder makes itself: the link is
// removed and whatever it points to is never opened.

// What stands at a name, by the name itself (a link is not followed).
struct NameIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool link = false;
    bool operator==(const NameIdentity&) const = default;
};

// What is at `path` now; false when nothing is (or it cannot be told).
bool identityOfName(const QString& path, NameIdentity& identity);

enum class StaleRemoval {
    Removed,     // the name is free now
    Held,        // a process holds the file's locks: a holder is there
    Unprobed,    // the file system takes no such locks: nobody can tell (not removed)
    Changed,     // another file is at the name now, or none: judge it again
    Refused,     // the system refused the removal (`osError` says why)
};

// Removes the file `path` that was `judged` stale, unless a process holds
// it. Where the locks cannot be taken (a file system without them), it is
// removed when `removeUnprobed`, else left (Unprobed).
StaleRemoval removeStaleLockFile(const QString& path, const NameIdentity& judged, bool removeUnprobed,
                                 int* osError = nullptr);
