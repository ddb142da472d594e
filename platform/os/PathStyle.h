#pragma once

#include <QChar>
#include <QString>

// Folders configured by the users keep their own separator style: a folder
// written with "\" gets its file names appended with "\", one written with
// "/" with "/". Folders end in their separator and callers append names.

bool isPathSeparator(QChar c);
// Index of the last "/" or "\" in path, -1 when there is none.
qsizetype lastSeparatorIndex(const QString& path);
// The separator the folder is written with: the one it ends in, else the last
// one it holds, else the platform's own.
QChar separatorStyleOf(const QString& folder);
// folder followed by its separator unless it already ends in one; an empty
// folder stays empty.
QString withTrailingSeparator(const QString& folder);
