/*
 * Answers what the calling user may do in a folder. On POSIX every right is checked with faccessat
 * and AT_EACCESS, so the thread's effective rights count; on Windows each check answers yes and
 * the private folder is only made with mkpath. folderUsableByThisUser judges an absent folder by
 * its parent and an existing one by its own rights and those of each entry. ownPrivateFolder makes
 * the folder with mode 0700, then checks with lstat whatever now stands at the name before
 * accepting it.
 */
#include "platform/os/FolderAccess.h"

#include "platform/os/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN

bool folderUsableByThisUser(const QString&)
{
    return true;
}

bool mayCreateFilesIn(const QString&)
{
    return true;
}

QString ownPrivateFolder(const QString& folder)
{
    return QDir().mkpath(folder) ? QString() : QStringLiteral("Não foi possível criar a pasta.");
}

QString userNumber()
{
    return {};
}

#else

namespace {

// With the thread's effective rights (AT_EACCESS), not the real user's.
bool mayAccess(int folder, const char* name, int mode)
{
    return ::faccessat(folder, name, mode, AT_EACCESS) == 0;
}

// Every entry of the folder open to this user for reading and writing.
bool entriesUsable(const QByteArray& path)
{
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return false;
    bool usable = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips "." and "..": they are not files the folder holds, and ".." would judge the
        // parent.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // The name is looked up relative to the open folder's descriptor, not the current
        // directory. The first refused entry ends the scan.
        if (!mayAccess(::dirfd(dir), name, R_OK | W_OK)) {
            usable = false;
            break;
        }
    }
    ::closedir(dir);
    return usable;
}

} // namespace

bool folderUsableByThisUser(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        // Any failure other than absence, such as a refused search of a parent, counts as
        // unusable.
        if (errno != ENOENT)
            return false;
        // Making an entry in the parent needs both write and search rights there.
        const QByteArray parent = QFile::encodeName(QFileInfo(folder).absolutePath());
        return mayAccess(AT_FDCWD, parent.constData(), W_OK | X_OK);
    }
    return S_ISDIR(status.st_mode) && mayAccess(AT_FDCWD, path.constData(), R_OK | W_OK | X_OK) && entriesUsable(path);
}

bool mayCreateFilesIn(const QString& folder)
{
    return mayAccess(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK);
}

QString ownPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is accepted, so an existing entry goes through the same checks as a new one.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return systemErrorSentence(std::error_code(errno, std::generic_category()));
    // Whatever stands there now: a link or another user's folder is not taken.
    struct stat status {};
    // lstat, not stat, so a link is seen as itself rather than as its target.
    if (::lstat(path.constData(), &status) != 0)
        return systemErrorSentence(std::error_code(errno, std::generic_category()), FileAccess::UseExisting);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("É um vínculo (link) para outro lugar, não uma pasta.");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("Não é uma pasta.");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("A pasta pertence a outro usuário.");
    // The members of the folder's group are other users as well.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("Outros usuários podem gravar na pasta (permissões %1).")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    // Owner and mode can still deny the effective user. A folder of mode 0500 fails here for lack
    // of write rights.
    if (!mayAccess(AT_FDCWD, path.constData(), R_OK | W_OK | X_OK))
        return systemErrorSentence(std::error_code(EACCES, std::generic_category()), FileAccess::UseExisting);
    return {};
}

QString userNumber()
{
    return QString::number(::geteuid());
}

#endif
