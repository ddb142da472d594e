#include "core/MainConnection.h"

#include "core/AppError.h"
#include "core/UserConfig.h"
#include "platform/db/ConnectionFailure.h"
#include "platform/os/FileLookup.h"
#include "platform/text/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString Section = QStringLiteral("KORV");

QString shownConfigFile()
{
    return QDir::toNativeSeparators(QFileInfo(userConfigFile()).absoluteFilePath());
}

// The server's name as Firebird takes it: a port follows a slash
// ("contabil-srv/3051"). A colon would end the server's name and start the
// database's path, so "localhost:3050" reaches the default port with a path
// the server never finds, and is refused here naming the key. An IPv6
// address goes between brackets, where its colons belong to it.
void requireServerName(const QString& server)
{
    qsizetype colon = -1;
    int depth = 0;
    for (qsizetype at = 0; at < server.size() && colon < 0; ++at) {
        const QChar c = server.at(at);
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && depth > 0)
            --depth;
        else if (c == QLatin1Char(':') && depth == 0)
            colon = at;
    }
    if (colon < 0)
        return;
    const QString host = server.left(colon).trimmed();
    const QString port = server.mid(colon + 1).trimmed();
    throw AppError(QStringLiteral("O arquivo de configuração \"%1\" informa na chave Servidor \"%2\", que o Firebird não "
                                  "entende: a porta do servidor vem depois de uma barra, não de dois pontos.\rInforme "
                                  "Servidor=%3/%4 (ou só Servidor=%3 quando o servidor atende na porta 3050).")
                       .arg(shownConfigFile(), server.trimmed(), host.isEmpty() ? QStringLiteral("localhost") : host,
                            port.isEmpty() ? QStringLiteral("3050") : port));
}

} // namespace

db::ConnectionParams mainConnectionParams()
{
    const IniFile ini(requireUserConfigFile());
    if (!ini.lastRead())
        throw AppError(ini.lastRead().message());
    const QString year = ini.readString(Section, QStringLiteral("Ano"));
    // DLL names the Firebird client library on Windows (gds32.DLL when blank);
    // here the client library is the one the program is linked with, so the
    // key is read for completeness and has no effect.
    [[maybe_unused]] const QString clientLibrary = ini.readString(Section, QStringLiteral("DLL"));
    const QString server = ini.readString(Section, QStringLiteral("Servidor"));
    const bool serverMode = !server.isEmpty();
    if (serverMode)
        requireServerName(server);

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

// SO_Servidor as KORV.INI gives it; empty when the key is not there.
QString serverSystem()
{
    return IniFile(userConfigFile()).readString(Section, QStringLiteral("SO_Servidor")).trimmed();
}

// Whether the server's paths were built for a Linux server (SO_Servidor=LINUX);
// without the key the server is taken for a Windows one.
bool linuxServer()
{
    return isLinuxServerSystem(serverSystem());
}

QString unreachableServer(const ServerDatabase& through)
{
    return QStringLiteral("Não foi possível conectar ao servidor do banco de dados \"%1\": o servidor não respondeu "
                          "ou recusou a conexão.\rVerifique se o servidor Firebird está em execução nesse "
                          "computador e se a rede o alcança, e o nome do servidor na chave Servidor do arquivo de "
                          "configuração \"%2\" (com a porta depois de \"/\" quando o servidor não atende na 3050, "
                          "como em Servidor=%3/3051).")
        .arg(through.server, shownConfigFile(), through.server.section(QLatin1Char('/'), 0, 0));
}

QString missingDatabase(const ServerDatabase& through)
{
    QString text =
        QStringLiteral("O banco de dados \"%1\" não foi encontrado no servidor \"%2\".\rVerifique a chave "
                       "Caminho_Base_Dados do arquivo de configuração \"%3\": ela informa, como o servidor a vê, "
                       "a pasta que contém as pastas dos exercícios (ARQ e o ano), terminada pelo separador; a mesma "
                       "pasta, como este computador a vê, vai na chave Diretorio_Servidor.")
            .arg(through.path, through.server, shownConfigFile());
    const QString system = serverSystem();
    if (isLinuxServerSystem(system))
        return text;
    if (system.isEmpty())
        return text + QStringLiteral("\rO caminho foi montado com \"\\\" porque a chave SO_Servidor não informa LINUX: "
                                     "sem ela, o servidor é tomado por um servidor Windows. Num servidor Linux, informe "
                                     "SO_Servidor=LINUX.");
    return text + QStringLiteral("\rO caminho foi montado com \"\\\" porque a chave SO_Servidor informa \"%1\", não "
                                 "LINUX: só esse valor, em maiúsculas, faz de \"/\" o separador dos caminhos do "
                                 "servidor; com outro, o servidor é tomado por um servidor Windows. Num servidor Linux, "
                                 "informe SO_Servidor=LINUX.")
                      .arg(system);
}

QString refusedLogin(const ServerDatabase& through, const QString& user)
{
    return QStringLiteral("O usuário ou a senha do banco de dados não foram aceitos pelo servidor \"%1\": o programa "
                          "se conecta ao banco de dados \"%2\" como o usuário %3, que não existe nesse servidor ou "
                          "tem lá outra senha.\rCrie o usuário %3 uma vez no servidor, com a ferramenta isql-fb do "
                          "Firebird e a senha de SYSDBA do servidor, como diz o passo 2 da seção \"Several "
                          "workstations on one Firebird server\" do README do sistema.")
        .arg(through.server, through.path, user);
}

// The server's system may refuse its user the file (not that user's, or
// without its permissions, or behind a folder that user may not pass), or
// let it read the file and not write it. A workstation cannot look at the
// server's files: the message says each way the file may stand and what
// makes it right.
QString refusedFileAccess(const ServerDatabase& through, bool writeOnly)
{
    if (linuxServer()) {
        const QString cause = writeOnly
            ? QStringLiteral("o servidor Firebird é executado como o usuário firebird do servidor, que pode ler o "
                             "arquivo mas não gravar nele (para esse usuário o arquivo é somente leitura).")
            : QStringLiteral("o servidor Firebird é executado como o usuário firebird do servidor, e o sistema do "
                             "servidor não permite a esse usuário abrir o arquivo: o arquivo não é desse usuário ou "
                             "não lhe dá permissão, ou uma das pastas do caminho não o deixa passar.");
        return QStringLiteral("O servidor \"%1\" não pode ler e gravar o arquivo do banco de dados \"%2\": %3\rNo "
                              "servidor, dê o arquivo ao usuário firebird com permissão de leitura e gravação (chown "
                              "firebird:firebird e chmod 0660 no arquivo), deixe esse usuário passar pelas pastas do "
                              "caminho e volte a abrir o programa.")
            .arg(through.server, through.path, cause);
    }
    const QString cause = writeOnly ? QStringLiteral(": o serviço do Firebird pode ler o arquivo, mas não gravar nele")
                                    : QString();
    return QStringLiteral("O servidor \"%1\" não pode ler e gravar o arquivo do banco de dados \"%2\"%3.\rNo servidor, "
                          "dê à conta com que o serviço do Firebird é executado permissão de leitura e gravação no "
                          "arquivo e na sua pasta e volte a abrir o programa.")
        .arg(through.server, through.path, cause);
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
        switch (failure) {
        case db::ConnectionFailure::ServerUnreachable:
            throw AppError(unreachableServer(*through) + technicalDetail(e));
        case db::ConnectionFailure::DatabaseFileMissing:
            throw AppError(missingDatabase(*through) + technicalDetail(e));
        case db::ConnectionFailure::LoginRefused:
            throw AppError(refusedLogin(*through, params.user) + technicalDetail(e));
        case db::ConnectionFailure::FileAccessRefused:
        case db::ConnectionFailure::FileWriteRefused:
            throw AppError(refusedFileAccess(*through, failure == db::ConnectionFailure::FileWriteRefused)
                           + technicalDetail(e));
        case db::ConnectionFailure::ConnectionLost:
        case db::ConnectionFailure::Other:
            break;
        }
        throw;
    }
}
