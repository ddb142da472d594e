#pragma once

#include <QString>

#include <functional>
#include <system_error>

// The temporary file of an atomic write (AtomicFile): made in the folder of
// the target's name, it either takes that name in one step or disappears.
//
// Where the file system allows it, the file has no name in the folder while
// it is written (a process killed meanwhile leaves nothing behind); it is
// given one of the writer's own temporary names (`isTemporaryName`) only just
// before the rename that puts it in the target's place. Elsewhere it carries
// such a name from the start. Either way, a process killed before the rename
// may leave a file of such a name: in a load-type folder the next run that
// holds the folder's lock removes it, in the program's and the data folder
// a later run does once nobody has touched it for long (LeftoverTemporaries.h).
// No other file ever has such a name.
//
// The rename replaces the name in its folder, whatever stands there: a file,
// or a symbolic link, which is replaced by the file and never written
// through (its target, a file, a pipe, a device or a folder, stays as it
// was).
class TemporaryBeside {
public:
    TemporaryBeside() = default;
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    // Makes the file, for writing, beside the name `target`, with the
    // permissions `mode` (the system's mask of new files applies as well).
    // The system's error when it cannot be made.
    std::error_code create(const QString& target, unsigned mode);
    // Its descriptor; -1 when there is none.
    int handle() const { return m_fd; }
    // Puts the file, written and synced, in the target's place, and closes
    // it. The system's error when the rename was refused: the target is
    // then as it was, and the file gone.
    std::error_code replaceTarget();
    // Closes and removes the file unless it took the target's place.
    void discard();

private:
    std::error_code giveName();

    QString m_target;
    QString m_folder;      // the folder of the target's name
    QString m_named;       // the file's temporary name in it; empty while it has none
    int m_fd = -1;
};

// Whether `fileName` (a name in a folder, without the folder) is one that
// only the temporary files of atomic writes have.
bool isTemporaryName(const QString& fileName);

// What runs after the temporary file got its name and just before the
// rename: nothing in the program; a test installs a step of its own (to kill
// the process there, as a power cut or a kill would). An empty one restores
// nothing; the one replaced is answered.
using BeforeReplace = std::function<void(const QString& target)>;
BeforeReplace setBeforeReplace(BeforeReplace step);
