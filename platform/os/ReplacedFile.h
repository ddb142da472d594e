#pragma once

#include <QString>

#include <sys/stat.h>

// A file that an atomic write (AtomicFile) puts a new one in the place of.
// The new file is its continuation: it takes the replaced file's owner and
// group where the writer may give them (the administrator may give any; any
// writer may keep a group it belongs to) and its permissions, so that a run
// by the administrator over a user's folder leaves the user's files the
// user's. A file the writer may not write is not replaced: it is said with
// whose it is or that it is read-only, and what to do.

// Gives the new file (open on `fd`, not yet in the replaced one's place) the
// owner and group of `replaced` where this process may, then its
// permissions. What cannot be given stays as the new file has it.
void takeAttributesOf(const struct stat& replaced, int fd);

// Why a file that is there and that this process may not write is not
// replaced, and what to do: a sentence ("O arquivo já existe e é somente
// leitura. ...").
QString notReplaceableSentence(const struct stat& replaced);
