#include "platform/os/FolderSyncBatch.h"

#include "platform/os/DiskSync.h"
#include "platform/os/UnconfirmedFolderText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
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

void FolderSyncBatch::defer(const QString& folder, const QString& name, NameKind kind)
{
    auto f = std::find_if(m_folders.begin(), m_folders.end(), [&](const Folder& known) { return known.path == folder; });
    if (f == m_folders.end())
        f = m_folders.insert(m_folders.end(), Folder{folder, {}, {}, kind});
    // A file written again is one file still: the last time counts.
    f->names.insert(name);
    f->lastName = name;
    f->lastKind = kind;
}

namespace {

// What was made in a folder: `last`, given as `kind`, the last of `named`
// names given there, and how many others went with it.
QString doneText(const QString& last, qsizetype named, FolderSyncBatch::NameKind kind)
{
    const qsizetype others = named - 1;
    const QString with = others == 0 ? QString()
        : others == 1                ? QStringLiteral(" com outro arquivo da mesma pasta")
                                     : QStringLiteral(" com outros %1 arquivos da mesma pasta").arg(others);
    if (kind == FolderSyncBatch::NameKind::Folder)
        return QStringLiteral("A pasta \"%1\" foi criada").arg(QDir::toNativeSeparators(last)) + with;
    return fileWasText(last, QStringLiteral("gravado") + with);
}

} // namespace

FileOutcome FolderSyncBatch::finish()
{
    uninstall();
    FileOutcome outcome;
    const FolderSync sync = folderSync();
    for (const Folder& f : std::exchange(m_folders, {})) {
        const std::error_code error = sync(f.path);
        if (!error || !outcome.ok())
            continue;   // the first refusal is the one told
        const QString done = doneText(f.lastName, f.names.size(), f.lastKind);
        outcome = FileOutcome::failure(unconfirmedChangeMessage(done, f.path, error, f.names.size() > 1),
                                       unconfirmedChangeSentence(f.path, error));
    }
    return outcome;
}

std::error_code syncFolderOf(const QString& folder, const QString& name, FolderSyncBatch::NameKind kind)
{
    if (FolderSyncBatch* batch = threadBatch) {
        batch->defer(folder, name, kind);
        return {};
    }
    return folderSync()(folder);
}

FileOutcome syncFolderHolding(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString parent = QFileInfo(path).absolutePath();
    const QString resolved = QFileInfo(parent).canonicalFilePath();
    const QString holding = resolved.isEmpty() ? parent : resolved;
    const std::error_code error = syncFolderOf(holding, path, FolderSyncBatch::NameKind::Folder);
    if (!error)
        return {};
    return FileOutcome::failure(
        unconfirmedChangeMessage(doneText(path, 1, FolderSyncBatch::NameKind::Folder), holding, error),
        unconfirmedChangeSentence(holding, error));
}
