#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <system_error>

// The operating system's calls that put written bytes on the disk: the one
// place of the program that makes them.

// Waits until the data written through `handle` (the file's descriptor) is
// on the disk, and answers the system's error when it could not be put there
// (a network folder or a disk quota may tell only now). A file the system
// cannot sync (a pipe, a special file system) counts as done.
std::error_code syncToDisk(int handle);

// Asks the system to start writing `length` bytes from `offset` to the disk
// now, without waiting, so that the final sync of a large file is short;
// nothing where the system has no such call.
void startWriteBack(int handle, qint64 offset, qint64 length);

// Waits until the system has put on the disk the names of the folder
// `folder`: after a file in it was given its name (the rename that puts a
// written file in its target's place), so that the replacement itself
// survives a power cut, not only the file's data. Answers the system's error
// when the folder could not be opened (it is gone, too many files are open)
// or the disk refused the sync; a folder the user may not read (which
// cannot be opened for it), a system or file system that syncs no folders
// (Windows) count as done.
std::error_code syncFolder(const QString& folder);

// How the folder of a replaced file is synced (now, or by the thread's
// FolderSyncBatch at the end of a run): `syncFolder`, unless a test
// installs its own to see it happen or to play a disk that refuses it. An
// empty one restores the program's own; the one replaced is answered.
using FolderSync = std::function<std::error_code(const QString& folder)>;
FolderSync setFolderSync(FolderSync sync);
FolderSync folderSync();
