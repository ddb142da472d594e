#pragma once

#include <QString>

// The program names some files in another letter case than they have on disk
// ("korv.ini" for KORV.INI); on a case-sensitive file system they are looked
// up without regard to case. Files are always written under the exact name.

// The path of the file in folder whose name equals name without regard to
// case (an exact match first); empty when there is none.
QString findFileCaseInsensitive(const QString& folder, const QString& name);

// The path of whatever stands in folder under name without regard to case (an
// exact match first): a file, a folder, a pipe, a link that leads nowhere;
// empty when nothing does. A reader handed it says what is there under the
// name it really has.
QString findEntryCaseInsensitive(const QString& folder, const QString& name);

// path itself when something stands there (a link that leads nowhere too);
// otherwise the file of the same folder whose name differs only in case, or
// failing that whatever else stands there under such a name (a folder, a
// pipe: its reader says what it is); otherwise path unchanged (to be created).
QString resolveCaseInsensitive(const QString& path);
