/*
 * Turns file failures into the Portuguese sentences the program shows, from Qt's error kind on a
 * QFileDevice, from an errno or from a std::error_code, and builds the full "Não foi possível ..."
 * messages. fileFailureReason prefers the errno read right after the failed call and falls back to
 * the device's error kind. systemErrorReason looks errno values up in errnoReason, whose wording
 * for ENOENT and ENOTDIR depends on whether the call created a file or used one already there.
 * errnoReason answers lowercase phrases without a full stop; systemErrorSentence capitalises and
 * ends them, so the messages can put them after the file's name.
 */
#include "platform/os/FileErrorText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

QString fileErrorReason(const QFileDevice& file)
{
    // Each Qt error kind maps to one fixed sentence. NoError gives an empty string, which
    // fileFailureReason replaces by a general sentence.
    switch (file.error()) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::OpenError:
        // An OpenError reads as a missing file only when the device has a name, nothing exists at
        // it and it was not opened for writing; a failed open for writing reads as a general
        // failure to open.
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
    // The three kinds that come from moving or replacing a file share one sentence.
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("Não foi possível substituir o arquivo.");
    // Every other kind, such as a resize, position or fatal error, reads as a general access
    // error.
    default:
        return QStringLiteral("Erro de acesso ao arquivo.");
    }
}

namespace {

// The words of an errno; empty for one without words of our own.
QString errnoReason(int value, FileAccess access)
{
    // Only ENOENT and ENOTDIR change with the access. For a create, ENOENT means the folder is
    // missing, and ENOTDIR means a file already holds the name: creating "x/novo.txt" where "x" is
    // a file reads "já existe um arquivo com esse nome".
    const bool creates = access == FileAccess::CreateOrWrite;
    switch (value) {
    case ENOENT:
        return creates ? QStringLiteral("a pasta onde ele seria criado não existe")
                       : QStringLiteral("arquivo não encontrado");
    case ENOTDIR:
        return creates ? QStringLiteral("já existe um arquivo com esse nome")
                       : QStringLiteral("uma parte do caminho é um arquivo, não uma pasta");
    case EEXIST:
        return QStringLiteral("já existe um arquivo com esse nome");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o disco é somente leitura");
    case ENOSPC:
        return QStringLiteral("não há espaço no disco");
    case ENAMETOOLONG:
        return QStringLiteral("o nome é longo demais");
    case ELOOP:
        return QStringLiteral("o caminho tem um ciclo de links simbólicos");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho que o disco aceita");
    case EOVERFLOW:
        return QStringLiteral("o arquivo é grande demais para esta operação");
    case EISDIR:
        return QStringLiteral("existe uma pasta com esse nome");
    case ENOTEMPTY:
        return QStringLiteral("a pasta não está vazia");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso por outro programa");
    case EAGAIN:
        return QStringLiteral("o arquivo está bloqueado por outro programa");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("não há memória suficiente");
    case EMLINK:
        return QStringLiteral("a pasta não aceita mais itens");
    case EXDEV:
        return QStringLiteral("o arquivo não pode ser movido para outro disco");
    case EINVAL:
        return QStringLiteral("a operação não é válida para este arquivo");
    case EINTR:
        return QStringLiteral("a operação foi interrompida");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("o dispositivo não está disponível");
    case EPIPE:
        return QStringLiteral("o programa que recebia os dados foi encerrado");
    case ESPIPE:
        return QStringLiteral("o arquivo não permite acesso por posição (é um pipe ou dispositivo)");
    case EBADF:
        return QStringLiteral("o arquivo não está aberto para esta operação");
    case ENOLCK:
        return QStringLiteral("o sistema de arquivos não permite bloquear o arquivo");
    case ENOSYS:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
        return QStringLiteral("o sistema de arquivos não permite esta operação");
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
#ifdef ESTALE
    case ESTALE:
#endif
        return QStringLiteral("a conexão com a pasta de rede foi perdida");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
    // An errno without words answers empty, and systemErrorReason then says it by its number.
    default:
        return {};
    }
}

} // namespace

QString systemErrorReason(const std::error_code& error, FileAccess access)
{
    // Only the generic and system categories are looked up as errno values. Any other category, or
    // an errno without words, falls through to the number: a value of 1234 reads "erro do sistema
    // nº 1234".
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        if (QString words = errnoReason(error.value(), access); !words.isEmpty())
            return words;
    // A reason without words of our own: its number, never the system's
    // English text.
    return QStringLiteral("erro do sistema nº %1").arg(error.value());
}

// systemErrorReason never answers empty, so the result always has a capital and a full stop: "não
// há espaço no disco" becomes "Não há espaço no disco.".
QString systemErrorSentence(const std::error_code& error, FileAccess access)
{
    QString text = systemErrorReason(error, access);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

QString fileFailureReason(const QFileDevice& file, int osError, FileAccess access)
{
    // Qt refuses to open a folder before any call of the system that would say so.
    if (osError == 0 && file.error() == QFileDevice::OpenError && !file.fileName().isEmpty()
        && QFileInfo(file.fileName()).isDir())
        osError = EISDIR;
    // A nonzero errno wins over Qt's kind. A full disk reads "Não há espaço no disco." rather than
    // the WriteError sentence "Erro de gravação (disco cheio ou protegido?).".
    if (osError != 0)
        return systemErrorSentence(std::error_code(osError, std::generic_category()), access);
    const QString reason = fileErrorReason(file);
    // Without an errno, the empty reason of NoError still becomes a general sentence, so this
    // function never answers empty.
    return reason.isEmpty() ? QStringLiteral("Erro de acesso ao arquivo.") : reason;
}

QString fileFailureMessage(const QString& action, const QString& path, const QString& reason)
{
    // The action is an infinitive such as "gravar" or "criar". Paths are shown in native
    // separators: "C:/dados/a.txt" reads "C:\dados\a.txt" on Windows.
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\". %3").arg(action, QDir::toNativeSeparators(path), reason);
}

QString fileFailureMessage(const QString& action, const QString& path, const QString& target, const QString& reason)
{
    // Both paths are converted to native separators, as in the one-file message.
    return QStringLiteral("Não foi possível %1 o arquivo \"%2\" para \"%3\". %4")
        .arg(action, QDir::toNativeSeparators(path), QDir::toNativeSeparators(target), reason);
}

QString folderRefusesNewFilesSentence(const QString& folder)
{
    return QStringLiteral("A pasta \"%1\" não aceita arquivos novos (permissão negada), e o arquivo é gravado por meio "
                          "de um novo ao lado dele.")
        .arg(QDir::toNativeSeparators(folder));
}
