#pragma once

#include <QtGlobal>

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
