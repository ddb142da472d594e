#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

QString programFolder()
{
    QString folder = qEnvironmentVariable("ZEVAZ_PROGRAM_FOLDER");
    if (folder.trimmed().isEmpty()) folder = QCoreApplication::applicationDirPath();
    folder = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return folder;
}
