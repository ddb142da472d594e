#include "platform/os/FileErrorText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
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
    if (error == std::errc::io_error)
        return QStringLiteral("erro de leitura ou gravação no disco");
    if (error == std::errc::file_too_large)
        return QStringLiteral("o arquivo passou do tamanho que o disco aceita");
    if (error == std::errc::is_a_directory)
        return QStringLiteral("existe uma pasta com esse nome");
    if (error == std::errc::device_or_resource_busy || error == std::errc::text_file_busy)
        return QStringLiteral("o arquivo está em uso por outro programa");
    if (error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system)
        return QStringLiteral("há arquivos abertos demais");
    if (error == std::errc::not_enough_memory)
        return QStringLiteral("não há memória suficiente");
    if (error == std::errc::timed_out || error == std::errc::host_unreachable || error == std::errc::network_down
        || error == std::errc::network_unreachable || error == std::errc::connection_reset
        || error == std::errc::connection_aborted)
        return QStringLiteral("a conexão com a pasta de rede foi perdida");
#ifdef EDQUOT
    if (error.value() == EDQUOT && error.category() == std::generic_category())
        return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
#ifdef ESTALE
    if (error.value() == ESTALE && error.category() == std::generic_category())
        return QStringLiteral("a conexão com a pasta de rede foi perdida");
#endif
    // A reason without words of our own: the system's text with its number.
    return QStringLiteral("erro do sistema %1 (%2)")
        .arg(error.value())
        .arg(QString::fromLocal8Bit(std::strerror(error.value())));
}

QString systemErrorSentence(const std::error_code& error)
{
    QString text = systemErrorReason(error);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

QString fileFailureReason(const QFileDevice& file, int osError)
{
    if (osError != 0)
        return systemErrorSentence(std::error_code(osError, std::generic_category()));
    const QString reason = fileErrorReason(file);
    return reason.isEmpty() ? QStringLiteral("Erro de acesso ao arquivo.") : reason;
}

QString fileFailureMessage(const QString& action, const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\". %3").arg(action, QDir::toNativeSeparators(path), reason);
}

QString fileFailureMessage(const QString& action, const QString& path, const QString& otherPath, const QString& reason)
{
    return fileFailureMessage(action, path + QStringLiteral("\" para \"") + otherPath, reason);
}
