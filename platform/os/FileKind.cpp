/*
 * Names what stands at a path when it is no regular file, and says why a path cannot serve as a
 * folder, in the program's phrases. Every lookup goes through std::filesystem::status, which
 * follows links, with an error_code instead of an exception, so a path that cannot be looked at
 * comes back as a value and not as a throw.
 */
#include "platform/os/FileKind.h"

#include "platform/os/FileErrorText.h"

#include <QDir>
#include <QFileInfo>

#include <system_error>

QString specialFileKind(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(QFileInfo(path).filesystemFilePath(), error);
    // A path that cannot be looked at, whether it is absent or access is refused, gives an empty
    // kind, as a regular file does.
    if (error)
        return {};
    return specialFileKind(status.type());
}

QString specialFileKind(std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    switch (type) {
    // none and not_found are answered like a regular file: there is no special kind to name.
    case Type::none:
    case Type::not_found:
    case Type::regular:
        return {};
    case Type::directory:
        return QStringLiteral("uma pasta");
    case Type::fifo:
        return QStringLiteral("um pipe (FIFO)");
    case Type::character:
    case Type::block:
        return QStringLiteral("um dispositivo");
    case Type::socket:
        return QStringLiteral("um socket");
    // Unknown and implementation-specific types share one general name.
    default:
        return QStringLiteral("um arquivo especial");
    }
}

std::error_code lookError(const QString& path)
{
    std::error_code error;
    // Only the error is kept; the status itself is not used.
    [[maybe_unused]] const auto status = std::filesystem::status(QFileInfo(path).filesystemFilePath(), error);
    return error;
}

bool nothingThere(const std::error_code& error)
{
    // ENOTDIR counts as absence: in "a.txt/b", where "a.txt" is a file, nothing can stand at the
    // path.
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

QString notAFolderReason(const QString& path)
{
    namespace fs = std::filesystem;
    // Without the separator a folder's path ends in: a file's name with it is
    // said by the system as no folder on the way ("not a directory").
    QString name = QDir::fromNativeSeparators(path);
    // Keeps at least one character, so "/" stays the root while "/dados//" becomes "/dados".
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    std::error_code error;
    const fs::file_status status = fs::status(QFileInfo(name).filesystemFilePath(), error);
    if (error)
        return nothingThere(error) ? QString() : systemErrorReason(error, FileAccess::UseExisting);
    if (status.type() == fs::file_type::directory)
        return {};
    const QString kind = specialFileKind(status.type());
    // A regular file reads "é um arquivo, não uma pasta".
    return QStringLiteral("é %1, não uma pasta").arg(kind.isEmpty() ? QStringLiteral("um arquivo") : kind);
}
