/*
 * Makes the temporary file of an atomic write in the target's folder: an unnamed O_TMPFILE file
 * where the folder's file system and /proc allow it, otherwise a randomly named file created
 * exclusively. The caller writes through handle() after create; replaceTarget then uses giveName
 * to link an unnamed file to a fresh random name, runs the installed before-replace step and
 * renames the file over the target. discard, run by the destructor and on every failure, closes
 * m_fd and unlinks m_named. An empty m_named means the file has no name of its own.
 */
#include "platform/os/TemporaryBeside.h"

#include "platform/os/ReplaceableFunction.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString NamePrefix = QStringLiteral(".zevaz-tmp-");
constexpr int RandomLetters = 16;

QString randomTemporaryName()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString name = NamePrefix;
    for (int i = 0; i < RandomLetters; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return name;
}

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A file system that makes no unnamed file answers one of these.
bool unnamedFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

ReplaceableFunction<BeforeReplace>& beforeReplaceSteps()
{
    // Allocated once and never freed, so no destructor runs for it at exit.
    static auto* steps = new ReplaceableFunction<BeforeReplace>(BeforeReplace([](const QString&) {}));
    return *steps;
}

} // namespace

bool isTemporaryName(const QString& fileName)
{
    // Anchored at both ends: the prefix followed by exactly RandomLetters of that alphabet, so 15
    // letters or an uppercase one does not match.
    static const QRegularExpression pattern(QStringLiteral("^\\.zevaz-tmp-[0-9a-z]{%1}$").arg(RandomLetters));
    return pattern.match(fileName).hasMatch();
}

BeforeReplace setBeforeReplace(BeforeReplace step)
{
    return beforeReplaceSteps().replace(std::move(step));
}

TemporaryBeside::~TemporaryBeside()
{
    discard();
}

std::error_code TemporaryBeside::create(const QString& target, unsigned mode)
{
    // A second create on the same object first drops the file of the earlier one.
    discard();
    m_target = QFileInfo(target).absoluteFilePath();
    m_folder = QFileInfo(m_target).absolutePath();
#if defined(O_TMPFILE)
    // The name is given later through /proc, where the system has it.
    static const bool canNameLater = ::access("/proc/self/fd", X_OK) == 0;
    if (canNameLater) {
        do
            m_fd = ::open(encoded(m_folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(mode));
        while (m_fd < 0 && errno == EINTR);
        if (m_fd >= 0)
            return {};
        // Any error outside that list ends create; only those fall through to a named file.
        if (!unnamedFilesUnsupported(errno))
            return lastError();
    }
#endif
    // A named file from the start, on a file system that makes no unnamed one
    // (a network folder).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString named = m_folder + QLatin1Char('/') + randomTemporaryName();
        do
            m_fd = ::open(encoded(named).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        while (m_fd < 0 && errno == EINTR);
        if (m_fd >= 0) {
            m_named = named;
            return {};
        }
        // Only a clash with an existing name retries, up to 100 times, then file_exists.
        if (errno != EEXIST)
            return lastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code TemporaryBeside::giveName()
{
    // A file named since create already has its temporary name.
    if (!m_named.isEmpty())
        return {};
#if defined(AT_EMPTY_PATH)
    const QByteArray ownPath = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString named = m_folder + QLatin1Char('/') + randomTemporaryName();
        const QByteArray name = encoded(named);
        // By the descriptor where this process may (it needs a privilege),
        // else by its entry in /proc.
        int result = ::linkat(m_fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
        // On EEXIST the /proc link is skipped: the name is taken either way, so another one is
        // drawn.
        if (result != 0 && errno != EEXIST)
            result = ::linkat(AT_FDCWD, ownPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
        if (result == 0) {
            m_named = named;
            return {};
        }
        if (errno != EEXIST)
            return lastError();
    }
    return std::make_error_code(std::errc::file_exists);
#else
    return std::make_error_code(std::errc::not_supported);
#endif
}

std::error_code TemporaryBeside::replaceTarget()
{
    if (m_fd < 0)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (const std::error_code error = giveName()) {
        discard();
        return error;
    }
    // Runs after the file has its name, so a process that ends here leaves a file of a temporary
    // name.
    beforeReplaceSteps().current()(m_target);
    // rename() replaces the last name of the path itself: a link there is
    // replaced, never followed.
    if (::rename(encoded(m_named).constData(), encoded(m_target).constData()) != 0) {
        const std::error_code error = lastError();
        discard();
        return error;
    }
    // That name now belongs to no file, so a later discard must not unlink it.
    m_named.clear();
    ::close(std::exchange(m_fd, -1));
    return {};
}

void TemporaryBeside::discard()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_named.isEmpty())
        ::unlink(encoded(std::exchange(m_named, QString())).constData());
}
