#include "platform/os/FolderSyncBatch.h"

#include "platform/os/DiskSync.h"
#include "platform/os/UnconfirmedFolderText.h"

#include <utility>

namespace {

// The batch that takes the folder syncs of this thread; null when none.
thread_local FolderSyncBatch* threadBatch = nullptr;

} // namespace

FolderSyncBatch::FolderSyncBatch() : m_outer(threadBatch), m_installed(true)
{
    threadBatch = this;
}

FolderSyncBatch::~FolderSyncBatch()
{
    // A run that ended without its finish: its folders are synced still, a
    // refusal unsaid.
    if (m_installed)
        (void)finish();
}

void FolderSyncBatch::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    if (threadBatch == this)
        threadBatch = m_outer;
}

void FolderSyncBatch::defer(const QString& folder, const QString& file)
{
    for (Folder& f : m_folders) {
        if (f.path == folder) {
            f.lastFile = file;
            ++f.files;
            return;
        }
    }
    m_folders.push_back({folder, file, 1});
}

FileOutcome FolderSyncBatch::finish()
{
    uninstall();
    FileOutcome outcome;
    const FolderSync sync = folderSync();
    for (const Folder& f : std::exchange(m_folders, {})) {
        const std::error_code error = sync(f.path);
        if (!error || !outcome.ok())
            continue;   // the first refusal is the one told
        const QString done = fileWasText(f.lastFile, f.files == 1 ? QStringLiteral("gravado")
                                             : f.files == 2
                                             ? QStringLiteral("gravado com outro arquivo da mesma pasta")
                                             : QStringLiteral("gravado com outros %1 arquivos da mesma pasta").arg(f.files - 1));
        outcome = FileOutcome::failure(unconfirmedChangeMessage(done, f.path, error, f.files > 1),
                                       unconfirmedChangeSentence(f.path, error));
    }
    return outcome;
}

std::error_code syncFolderOf(const QString& folder, const QString& file)
{
    if (FolderSyncBatch* batch = threadBatch) {
        batch->defer(folder, file);
        return {};
    }
    return folderSync()(folder);
}
