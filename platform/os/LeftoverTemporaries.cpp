#include "platform/os/LeftoverTemporaries.h"

#include "platform/os/FileErrorText.h"
#include "platform/os/TemporaryBeside.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

LeftoverRemoval removeLeftoverTemporaries(const QString& folder)
{
    LeftoverRemoval removal;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isTemporaryName(name))
            continue;
        const QString path = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        // Only a regular file is one the writer made; anything else of that
        // name (a link, a folder) is not its own.
        struct stat status {};
        if (::lstat(encoded.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::unlink(encoded.constData()) == 0) {
            ++removal.removed;
        } else if (errno != ENOENT) {
            removal.refused << QDir::toNativeSeparators(path) + QStringLiteral(": ")
                    + systemErrorReason(std::error_code(errno, std::generic_category()), FileAccess::UseExisting);
        }
    }
    return removal;
}
