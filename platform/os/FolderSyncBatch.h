#pragma once

#include "platform/os/AtomicFile.h"

#include <QSet>
#include <QString>

#include <system_error>
#include <vector>

// The folders that a run of many files renamed files into, each synced once
// at the end of the run instead of after every file.
//
// A file's data is on the disk before the rename that puts it in its
// target's place (AtomicFile); the new name itself lives in the folder,
// which the disk keeps only once the folder is synced. A run that writes a
// few hundred files into one folder needs that once, after its last rename,
// not once per file. While a batch lives, the commits, copies and renames
// made on its thread leave the sync of their folders to it (to the innermost
// batch, when batches nest); `finish` then syncs each folder once, in the
// order in which the run first named them, and ends the deferral. The run
// reports its success only once `finish` succeeded.
//
//     FolderSyncBatch folderSyncs;   // before the run's first file
//     ... every file of the run ...
//     if (const FileOutcome synced = folderSyncs.finish(); !synced)
//         fail(synced.message());
//
// It is installed for the thread rather than handed to every file: the files
// of a run are written far below its driver (data packets behind the packet
// files, the hash list, a layout's own files), and each of them would carry
// it only for this. So everything the thread writes while the batch lives is
// deferred, a save made by a window while the run lets its events through
// too: it is synced at the finish, and a refusal there fails the run. A file
// written on another thread syncs its folder itself.
//
// A batch destroyed without `finish` (a run that failed, stopped or was
// interrupted, an exception) still syncs its folders then, but has no one to
// tell of a refusal: its run has ended without a success already.
class FolderSyncBatch {
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch&) = delete;
    FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

    // Ends the deferral (what the thread writes from now on syncs its folder
    // at once) and syncs each folder named since the batch began, once. A
    // refusal is answered as "O arquivo "<file>" foi gravado, mas o disco não
    // confirmou a gravação da pasta "<folder>" (<reason>); ..." (the last
    // file given a name there, and how many other files were: a file written
    // again counts once), or "A pasta "<folder>" foi criada, mas ..." when the
    // last name was a folder the run made; the folders after it are synced
    // still. Done when nothing was named.
    FileOutcome finish();

    // What a name given in a folder is.
    enum class NameKind { File, Folder };

private:
    friend std::error_code syncFolderOf(const QString& folder, const QString& name, NameKind kind);
    struct Folder {
        QString path;
        QSet<QString> names;   // each name given there, once however often given
        QString lastName;      // the last one given
        NameKind lastKind = NameKind::File;
    };
    void defer(const QString& folder, const QString& name, NameKind kind);
    void uninstall();

    std::vector<Folder> m_folders;
    FolderSyncBatch* m_outer = nullptr;   // the batch of the thread before this one
    bool m_installed = false;
};

// The sync of `folder` after `name` was given there (a file, or a folder
// made in it) or left it: left to the thread's batch when there is one
// (answering done), else made at once through the installed FolderSync,
// answering its error.
std::error_code syncFolderOf(const QString& folder, const QString& name,
                             FolderSyncBatch::NameKind kind = FolderSyncBatch::NameKind::File);

// The sync of the folder that holds `folder`, a folder just made: its new
// entry lives there, and is on the disk only once that folder is synced.
// Left to the thread's batch as `syncFolderOf`; made at once without one,
// a refusal answered as "A pasta "<folder>" foi criada, mas o disco não
// confirmou a gravação da pasta "<parent>" (<reason>); ...".
FileOutcome syncFolderHolding(const QString& folder);
