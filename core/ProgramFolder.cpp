#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString programFolder()
{
    QString folder = qEnvironmentVariable("ZEVAZ_PROGRAM_FOLDER");
    if (folder.trimmed().isEmpty()) folder = QCoreApplication::applicationDirPath();
    // Absolute, so that every path built on it and every message naming it
    // says where it is, whatever the working folder.
    folder = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}
