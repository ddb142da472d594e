/*
 * Keeps a case-folded listing of one output folder and lists the folder again only when needed.
 * That is when the folder or its modification time differs, after an untold change, or after a
 * listing taken too close to the folder's last change. `added` and `removed` patch the listing and
 * restamp the time, so the run's own writes do not force a new listing.
 */
#include "generator/OutputFolderListing.h"

#include <QDir>
#include <QFile>
#include <chrono>

namespace gen {

namespace {

// The folder's modification time as the file system keeps it: no conversion
// to local time on every question.
std::filesystem::file_time_type folderTime(const QString& folder, std::error_code& unreadable)
{
    // A failure to read the time lands in `unreadable` instead of throwing.
    return std::filesystem::last_write_time(std::filesystem::path(QFile::encodeName(folder).toStdString()), unreadable);
}

} // namespace

QStringList OutputFolderListing::namesLike(const QString& folder, const QString& name)
{
    std::error_code unreadable;
    const std::filesystem::file_time_type time = folderTime(folder, unreadable);
    // An unreadable time always leads to a new listing and leaves both flags false.
    if (unreadable || !m_kept || folder != m_folder || time != m_time) {
        list(folder);
        m_time = time;
        m_current = !unreadable;
        // A time less than 50 ms old is not trusted, so the next question lists the folder again.
        m_kept = !unreadable && std::filesystem::file_time_type::clock::now() - time > std::chrono::milliseconds(50);
    }
    QStringList names = m_names.value(name.toCaseFolded());
    names.sort();
    return names;
}

void OutputFolderListing::list(const QString& folder)
{
    m_names.clear();
    m_folder = folder;
    // Left unsorted: `namesLike` sorts only the names it returns.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& entry : entries)
        m_names[entry.toCaseFolded()].append(entry);
}

void OutputFolderListing::changed()
{
    m_kept = false;
    m_current = false;
}

void OutputFolderListing::added(const QString& folder, const QString& name)
{
    // Patching a listing that is not current would hide the untold change, so it is listed again
    // next time.
    if (!m_current || folder != m_folder)
        return changed();
    QStringList& names = m_names[name.toCaseFolded()];
    if (!names.contains(name))
        names.append(name);
    follow(folder);
}

void OutputFolderListing::removed(const QString& folder, const QString& name)
{
    if (!m_current || folder != m_folder)
        return changed();
    const QString folded = name.toCaseFolded();
    const auto it = m_names.find(folded);
    if (it != m_names.end()) {
        it->removeAll(name);
        if (it->isEmpty())
            m_names.erase(it);
    }
    follow(folder);
}

void OutputFolderListing::follow(const QString& folder)
{
    // Nothing but the run writes into the folder while it runs.
    std::error_code unreadable;
    m_time = folderTime(folder, unreadable);
    // An unreadable time clears both flags, forcing a new listing next time.
    m_kept = m_current = !unreadable;
}

} // namespace gen
