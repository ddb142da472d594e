#pragma once

#include "platform/os/AtomicFile.h"

#include <QString>

// File routines shared by the generation, the registers and the viewer.

// Deletes every file matching the mask (a path whose last part may hold the
// wildcards * and ?, matched without regard to case) that is neither hidden
// nor a system file. Files that cannot be deleted are left; nothing is
// reported. A plain path deletes that one file when it exists.
void deleteFiles(const QString& mask);

// Copies source over target (a read-only target is replaced) as an atomic
// file, so that a failed copy leaves the old target whole (and read-only
// still, when it was) and a copy of a file onto itself keeps it. With move
// true the source is then deleted (never when it is the target). The failure
// of any step names the file and the reason.
FileOutcome copyOrMoveFile(const QString& source, const QString& target, bool move);

// True when both files can be read and hold the same bytes.
bool sameContent(const QString& a, const QString& b);

// The MD5 digest of the file's bytes as 32 upper-case hexadecimal digits.
// Throws FileError when the file cannot be opened or read.
QString md5OfFile(const QString& path);
