#pragma once

#include <QString>

// The program's own version and the version of another executable.

// "8.21.16.697": the file version of the running program. A Windows build
// reads it from its own version resource; elsewhere the built-in version.
QString programVersion();

// The four numbers of the file version of a Windows executable one after the
// other ("800192" for 8.0.0.192); "0" when the file is missing, unreadable or
// carries no version resource.
QString fileVersionDigits(const QString& path);
