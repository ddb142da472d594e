#pragma once

#include <QString>

// What this user may do in a folder, judged with the rights the calling
// thread has (not those of the real user, nor the administrator's when the
// thread gave them up).

// Whether this user may create, open and write files in `folder` and may
// read and write every file it holds; for a folder that is not there,
// whether it may be created in its parent. Always true where the system has
// no such rights (Windows).
bool folderUsableByThisUser(const QString& folder);

// Whether this user may create files in the folder `folder` that is there.
// Always true where the system has no such rights (Windows).
bool mayCreateFilesIn(const QString& folder);

// `folder` as a folder of this user alone: created with room for this user
// only when it is not there. Empty when it is (now) a folder, not a link,
// that belongs to this user and that no other user, not even one of its
// group, may write; else why not, a sentence.
QString ownPrivateFolder(const QString& folder);

// The number of the user the process acts for ("1000"); empty where the
// system has none.
QString userNumber();
