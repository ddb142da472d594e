#include "platform/os/FileErrorText.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cstring>

QString fileErrorReason(const QFileDevice& file)
{
    switch (file.error()) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::OpenError:
        if (!file.fileName().isEmpty() && !QFileInfo::exists(file.fileName())
            && !(file.openMode() & QIODevice::WriteOnly))
            return QStringLiteral("Arquivo não encontrado.");
        return QStringLiteral("Não foi possível abrir o arquivo.");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Acesso negado.");
    case QFileDevice::ReadError:
        return QStringLiteral("Erro de leitura.");
    case QFileDevice::WriteError:
        return QStringLiteral("Erro de gravação (disco cheio ou protegido?).");
    case QFileDevice::ResourceError:
        return QStringLiteral("Recursos insuficientes (disco cheio?).");
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("Não foi possível substituir o arquivo.");
    default:
        return QStringLiteral("Erro de acesso ao arquivo.");
    }
}

QString systemErrorReason(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory)
        return QStringLiteral("a pasta onde ela seria criada não existe");
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return QStringLiteral("permissão negada");
    if (error == std::errc::file_exists || error == std::errc::not_a_directory)
        return QStringLiteral("já existe um arquivo com esse nome");
    if (error == std::errc::read_only_file_system)
        return QStringLiteral("o disco é somente leitura");
    if (error == std::errc::no_space_on_device)
        return QStringLiteral("não há espaço no disco");
    if (error == std::errc::filename_too_long)
        return QStringLiteral("o nome é longo demais");
    return QString::fromLocal8Bit(std::strerror(error.value()));
}
