#include "platform/os/FileLookup.h"

#include "platform/os/PathStyle.h"

#include <QDir>
#include <QFileInfo>

QString findFileCaseInsensitive(const QString& folder, const QString& name)
{
    if (name.isEmpty()) return {};
    const QString base = withTrailingSeparator(folder);
    if (QFileInfo(base + name).isFile()) return base + name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0) return base + entry;
    return {};
}

QString resolveCaseInsensitive(const QString& path)
{
    if (QFileInfo::exists(path)) return path;
    const qsizetype cut = lastSeparatorIndex(path);
    const QString folder = cut < 0 ? QString() : path.left(cut + 1);
    const QString found = findFileCaseInsensitive(folder, path.mid(cut + 1));
    return found.isEmpty() ? path : found;
}
