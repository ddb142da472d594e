#include "platform/os/FileKind.h"

#include <QFileInfo>

#include <system_error>

QString specialFileKind(const QString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(QFileInfo(path).filesystemFilePath(), error);
    if (error)
        return {};
    return specialFileKind(status.type());
}

QString specialFileKind(std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    switch (type) {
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
    default:
        return QStringLiteral("um arquivo especial");
    }
}
