/*
 * Gives the running program's version, read from its own executable when readPeFileVersion
 * succeeds and otherwise the built-in constant, and another file's version as digits or "0".
 */
#include "core/VersionRoutines.h"

#include "platform/os/PeVersion.h"

#include <QCoreApplication>

namespace {

// The version this build of the program carries.
constexpr PeFileVersion kBuiltInVersion{8, 21, 16, 697};

} // namespace

QString programVersion()
{
    if (const auto own = readPeFileVersion(QCoreApplication::applicationFilePath())) return own->dotted();
    return kBuiltInVersion.dotted();
}

QString fileVersionDigits(const QString& path)
{
    const auto version = readPeFileVersion(path);
    return version ? version->digits() : QStringLiteral("0");
}
