/*
 * Finds a file, or any entry, whose name matches a given one but may differ in letter case. The
 * exact name is tried first. Then the folder's listing is searched case-insensitively, and the
 * first match is answered joined to the folder. resolveCaseInsensitive splits a path into folder
 * and name and tries regular files before other entries.
 */
#include "platform/os/FileLookup.h"

#include "platform/os/PathStyle.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

QString findFileCaseInsensitive(const QString& folder, const QString& name)
{
    // An empty name answers empty and is never matched against the folder itself.
    if (name.isEmpty()) return {};
    const QString base = withTrailingSeparator(folder);
    // The exact spelling wins. isFile follows links, so a link to a file counts as a file.
    if (QFileInfo(base + name).isFile()) return base + name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Hidden and system entries are listed too. When several names differ only in case, the first
    // one in the listing is taken.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0) return base + entry;
    return {};
}

namespace {

// Whether anything stands at path, the link itself when it is one.
bool standsThere(const QString& path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link still counts as standing there. A
    // failed lookup gives a status that exists() reads as false.
    return std::filesystem::exists(std::filesystem::symlink_status(QFileInfo(path).filesystemFilePath(), error));
}

} // namespace

QString findEntryCaseInsensitive(const QString& folder, const QString& name)
{
    if (name.isEmpty()) return {};
    const QString base = withTrailingSeparator(folder);
    if (standsThere(base + name)) return base + name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0) return base + entry;
    return {};
}

QString resolveCaseInsensitive(const QString& path)
{
    if (standsThere(path)) return path;
    const qsizetype cut = lastSeparatorIndex(path);
    // With no separator (cut < 0), the folder is empty, the listing uses ".", and the whole path
    // is the name.
    const QString folder = cut < 0 ? QString() : path.left(cut + 1);
    QString found = findFileCaseInsensitive(folder, path.mid(cut + 1));
    if (found.isEmpty()) found = findEntryCaseInsensitive(folder, path.mid(cut + 1));
    // With no match, the path comes back as given, so a later open fails on the name that was
    // asked for.
    return found.isEmpty() ? path : found;
}
