#include "platform/os/FileErrorText.h"

#include <QFileDevice>
#include <QFileInfo>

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
