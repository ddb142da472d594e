#include "core/MainConnection.h"

#include "core/AppError.h"
#include "core/UserConfig.h"
#include "platform/db/ConnectionFailure.h"
#include "platform/os/FileLookup.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

db::ConnectionParams mainConnectionParams()
{
    const IniFile ini(requireUserConfigFile());
    if (!ini.lastRead())
        throw AppError(ini.lastRead().message());
    const QString section = QStringLiteral("KORV");
    const QString year = ini.readString(section, QStringLiteral("Ano"));
    // DLL names the Firebird client library on Windows (gds32.DLL when blank);
    // here the client library is the one the program is linked with, so the
    // key is read for completeness and has no effect.
    [[maybe_unused]] const QString clientLibrary = ini.readString(section, QStringLiteral("DLL"));
    const bool serverMode = !ini.readString(section, QStringLiteral("Servidor")).isEmpty();

    db::ConnectionParams params;
    params.database = folderByCode(QStringLiteral("B")) + QStringLiteral("KORV") + year + QStringLiteral(".FDB");
    if (!serverMode) params.database = resolveCaseInsensitive(params.database);
    return params;
}

namespace {

// The server and the path of a database named through a server; nothing for
// a file of this machine (an absolute path, or one after a drive letter).
struct ServerDatabase {
    QString server;
    QString path;
};
std::optional<ServerDatabase> serverDatabaseOf(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon < 2 || database.startsWith(QLatin1Char('/')) || database.startsWith(QLatin1Char('\\')))
        return std::nullopt;
    return ServerDatabase{database.left(colon), database.mid(colon + 1)};
}

QString technicalDetail(const db::Error& e)
{
    return QStringLiteral("\r\rDetalhe técnico (Firebird, código %1):\r").arg(e.gdsCode())
        + e.lines().join(QLatin1Char('\r'));
}

QString shownConfigFile()
{
    return QDir::toNativeSeparators(QFileInfo(userConfigFile()).absoluteFilePath());
}

} // namespace

void openMainConnection(db::Connection& connection, const db::ConnectionParams& params)
{
    try {
        connection.open(params);
    } catch (const db::Error& e) {
        const std::optional<ServerDatabase> through = serverDatabaseOf(params.database);
        if (!through)
            throw;
        const db::ConnectionFailure failure = db::connectionFailureOf(e);
        if (failure == db::ConnectionFailure::ServerUnreachable)
            throw AppError(
                QStringLiteral("Não foi possível conectar ao servidor do banco de dados \"%1\": o servidor não respondeu "
                               "ou recusou a conexão.\rVerifique se o servidor Firebird está em execução nesse "
                               "computador e se a rede o alcança, e o nome do servidor na chave Servidor do arquivo de "
                               "configuração \"%2\" (com a porta depois de \"/\" quando o servidor não atende na 3050, "
                               "como em Servidor=%3/3051).")
                    .arg(through->server, shownConfigFile(), through->server.section(QLatin1Char('/'), 0, 0))
                + technicalDetail(e));
        if (failure == db::ConnectionFailure::DatabaseFileMissing)
            throw AppError(
                QStringLiteral("O banco de dados \"%1\" não foi encontrado no servidor \"%2\".\rVerifique a chave "
                               "Caminho_Base_Dados do arquivo de configuração \"%3\": ela informa, como o servidor a vê, "
                               "a pasta que contém as pastas dos exercícios (ARQ e o ano); a mesma pasta, como este "
                               "computador a vê, vai na chave Diretorio_Servidor.")
                    .arg(through->path, through->server, shownConfigFile())
                + technicalDetail(e));
        throw;
    }
}
