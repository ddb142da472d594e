#pragma once

#include <QString>

// The program names some files in another letter case than they have on disk
// ("korv.ini" for KORV.INI); on a case-sensitive file system they are looked
// up without regard to case. Files are always written under the exact name.

// The path of the file in folder whose name equals name without regard to
// case (an exact match first); empty when there is none.
QString findFileCaseInsensitive(const QString& folder, const QString& name);

// path itself when it exists; otherwise the file of the same folder whose
// name differs only in case; otherwise path unchanged (to be created).
QString resolveCaseInsensitive(const QString& path);
