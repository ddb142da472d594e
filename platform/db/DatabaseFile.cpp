/*
 * Decides whether a Firebird database name points to a server or to a local file, and for a local
 * file builds a Portuguese message explaining why it cannot be opened. The refusal first asks
 * specialFileKind for anything that is not a regular file. Otherwise it tries a read opening
 * through openForReading. The OS error that the opening reports then picks the wording: a missing
 * file (a missing parent folder is told apart), a permission refusal, or any other failure.
 */
#include "platform/db/DatabaseFile.h"

#include "platform/os/FileKind.h"
#include "platform/os/FileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace db {

bool namesServer(const QString& database)
{
    static const QRegularExpression protocol(QStringLiteral("^[A-Za-z0-9]+://"));
    if (protocol.match(database).hasMatch())
        return true;
#ifdef Q_OS_WIN
    if (database.startsWith(QLatin1String("\\\\")))
        return true;
    // "C:\..." is a drive; a server's name comes before a colon past it.
    return database.indexOf(QLatin1Char(':'), 2) > 0;
#else
    // A colon at position 0 names no server: "srv:/x" has it at 3 and is a server, while
    // "/dados/X.FDB" gives -1 and is a file.
    return database.indexOf(QLatin1Char(':')) > 0;
#endif
}

QString databaseFileRefusal(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString checkPath = QStringLiteral(" Verifique o caminho do banco de dados na configuração.");
    // What is no regular file is named from its status, without opening it:
    // the opening of a device may act on it.
    QString sentence;
    OpenRefusal refusal;
    // A folder is not named from its status here; it falls through to openForReading, which gives
    // its own sentence.
    if (const QString kind = specialFileKind(path); !kind.isEmpty() && kind != QLatin1String("uma pasta")) {
        sentence = QStringLiteral("Não é um arquivo comum: é %1.").arg(kind);
    } else {
        QFile file;
        sentence = openForReading(file, path, &refusal);
        if (sentence.isEmpty())
            return {};
    }
    // For a missing file, the opening's sentence is replaced whole by one that also says whether
    // the containing folder exists.
    if (refusal.osError == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("O arquivo do banco de dados \"%1\" não foi encontrado: a pasta \"%2\" não existe.")
                       .arg(shown, QDir::toNativeSeparators(folder))
                + checkPath;
        return QStringLiteral("O arquivo do banco de dados \"%1\" não foi encontrado.").arg(shown) + checkPath;
    }
    // Only EACCES and EPERM get the permission advice; every other error ends with the advice to
    // check the path.
    const bool denied = refusal.osError == EACCES || refusal.osError == EPERM;
    return QStringLiteral("Não foi possível abrir o arquivo do banco de dados \"%1\". %2").arg(shown, sentence)
        + (denied ? QStringLiteral(" Dê a este usuário permissão de leitura e gravação no arquivo e acesso às pastas do "
                                   "caminho.")
                  : checkPath);
}

} // namespace db
