/*
 * Finds and appends path separators, treating "/" and "\" alike and keeping whichever one a folder
 * already uses.
 */
#include "platform/os/PathStyle.h"

#include <QDir>

bool isPathSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype lastSeparatorIndex(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isPathSeparator(path[i])) return i;
    return -1;
}

QChar separatorStyleOf(const QString& folder)
{
    const qsizetype i = lastSeparatorIndex(folder);
    // A folder with no separator, such as "data", takes the platform's own.
    return i < 0 ? QDir::separator() : folder[i];
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || isPathSeparator(folder.back())) return folder;
    return folder + separatorStyleOf(folder);
}
