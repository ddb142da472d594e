/*
 * Reports the program's version in dotted form and a file's version as digits, both read from the
 * file's version resource.
 */
#include "app/VersionRoutines.h"

#include "platform/os/PeVersion.h"

#include <QCoreApplication>

namespace {

// The version this build of the program carries.
constexpr PeFileVersion ProgramVersion{8, 21, 16, 697};

} // namespace

QString GetBuildInfo()
{
    // When the running executable's resource cannot be read, the version compiled in above is
    // reported.
    if (const auto own = readPeFileVersion(QCoreApplication::applicationFilePath())) return own->dotted();
    return ProgramVersion.dotted();
}

QString GetFileVersion(const QString& path)
{
    const auto version = readPeFileVersion(path);
    return version ? version->digits() : QStringLiteral("0");
}
