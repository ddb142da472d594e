#include "platform/os/LeftoverTemporaries.h"

#include "platform/os/FileErrorText.h"
#include "platform/os/TemporaryBeside.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// `until`: the latest last change a file removed may have; none, any.
LeftoverRemoval removeOwnLeftovers(const QString& folder, std::optional<qint64> until)
{
    LeftoverRemoval removal;
    const QDir dir(folder);
    const uid_t user = ::geteuid();
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isTemporaryName(name))
            continue;
        const QString path = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        // Only a regular file is one the writer made; anything else of that
        // name (a link, a folder) is not its own. Nor is another user's file,
        // even one this user could remove (the administrator, a folder of
        // this user's).
        struct stat status {};
        if (::lstat(encoded.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != user)
            continue;
        // The last change of its data or of its entry: a file written long
        // ago that was named just now is the write of a run under way.
        if (until && std::max(status.st_mtime, status.st_ctime) > *until)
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

} // namespace

LeftoverRemoval removeLeftoverTemporaries(const QString& folder)
{
    return removeOwnLeftovers(folder, std::nullopt);
}

LeftoverRemoval removeLeftoverTemporaries(const QString& folder, const QDateTime& untouchedSince)
{
    return removeOwnLeftovers(folder, untouchedSince.toSecsSinceEpoch());
}
