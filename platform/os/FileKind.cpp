#include "platform/os/FileKind.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

QString specialFileKind(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(QFileInfo(path).filesystemFilePath(), error);
    if (error || !fs::exists(status) || fs::is_regular_file(status))
        return {};
    if (fs::is_directory(status))
        return QStringLiteral("uma pasta");
    if (fs::is_fifo(status))
        return QStringLiteral("um pipe (FIFO)");
    if (fs::is_character_file(status) || fs::is_block_file(status))
        return QStringLiteral("um dispositivo");
    if (fs::is_socket(status))
        return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}
