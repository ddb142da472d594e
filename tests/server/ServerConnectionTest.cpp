// A register saved through the server and read by another workstation, and
// what a workstation says when the server or the database is not where
// KORV.INI says.

#include "core/ErrorHandler.h"
#include "core/MainConnection.h"
#include "core/MainDataModule.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/server/TestServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <functional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using servertest::ServerSettings;

// The program folder the next connection settings are read from, for the
// length of the scope.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder)
        : m_earlier(qgetenv("ZEVAZ_PROGRAM_FOLDER"))
    {
        qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(folder));
    }
    ~ProgramFolderScope()
    {
        if (m_earlier.isNull())
            qunsetenv("ZEVAZ_PROGRAM_FOLDER");
        else
            qputenv("ZEVAZ_PROGRAM_FOLDER", m_earlier);
    }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    QByteArray m_earlier;
};

// The demo folder, its database handed to the server, below a folder of the test's own.
struct ServerDemo {
    QString root;
    fixture::DemoFolder demo;
    QString yearFolders;
};

// `database`: the demo's own, or one of the tables without rows.
enum class ServerDatabase { Demo, EmptyTables };
ServerDemo serverDemo(const QString& name, ServerDatabase database = ServerDatabase::Demo)
{
    ServerDemo d;
    d.root = testsupport::tempDir(name) + QLatin1Char('/');
    d.demo = fixture::createDemoFolderWith(d.root + QStringLiteral("demo"),
                                           database == ServerDatabase::Demo ? testsupport::demoDatabase(name)
                                                                            : testsupport::freshDatabase(name));
    d.yearFolders = QDir::cleanPath(d.demo.dataFolder + QStringLiteral("..")) + QLatin1Char('/');
    servertest::handToServer(d.demo);
    return d;
}

// A port of this machine's loopback address on which nothing listens: one
// the system gave out and that was let go at once.
int silentPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool given = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(s);
    return given ? ntohs(address.sin_port) : 0;
}

class ServerConnection : public servertest::ServerTest {};

} // namespace

// A council saved by the main data module of one workstation, with the
// server's key and a text in the database's code page, is read back as saved
// by another workstation while the first is still attached.
TEST_F(ServerConnection, ARegisterSavedThroughTheServerIsReadByAnotherWorkstation)
{
    const ServerDemo d = serverDemo(QStringLiteral("server-register"), ServerDatabase::EmptyTables);
    const ServerSettings settings{server.name, d.yearFolders, d.yearFolders};
    const QString first = servertest::workstationFolder(d.root + QStringLiteral("estacao-a"), d.demo, settings);
    const QString second = servertest::workstationFolder(d.root + QStringLiteral("estacao-b"), d.demo, settings);
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    const QString kind = QStringLiteral("Fiscalização e Controle Social");   // the column's 30 characters

    MainDataModule saving(MainDataModuleFolders{[&] { return d.demo.dataFolder; }, [&] { return d.demo.dataFolder; }});
    {
        ProgramFolderScope at(first);
        openMainConnection(saving.connection, mainConnectionParams());
    }
    maindata::Chain& councils = saving.chain(QStringLiteral("CdsConselho"));
    councils.open();
    ASSERT_TRUE(councils.records().append());
    councils.records().setValue(QStringLiteral("EMPRESA"), 1);
    councils.records().setValue(QStringLiteral("TIPO_CONSELHO"), kind);
    councils.records().setValue(QStringLiteral("NATUREZA"), QStringLiteral("Deliberativo"));
    ASSERT_EQ(saving.save(councils), 0) << (councils.provider().errors().isEmpty()
                                                ? QString()
                                                : councils.provider().errors().first().message)
                                               .toStdString();

    db::Connection reading;
    {
        ProgramFolderScope at(second);
        openMainConnection(reading, mainConnectionParams());
    }
    db::Query q(reading);
    q.prepare(QStringLiteral("SELECT CODIGO, TIPO_CONSELHO, (SELECT COUNT(*) FROM ZEVAZ_CONSMUNIC) FROM ZEVAZ_CONSMUNIC"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).asInt(), 0);   // the key the database gave
    EXPECT_EQ(q.value(1).asText(), kind);
    EXPECT_EQ(q.value(2).asInt(), 1);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A server that does not answer and a database path the server does not know
// stop the unattended tool before it writes anything, each said in the
// program's words with the server, the database and the KORV.INI key to check,
// and the engine's lines after them.
TEST_F(ServerConnection, AServerThatDoesNotAnswerAndAWrongDatabasePathSayWhatToCheck)
{
    const ServerDemo d = serverDemo(QStringLiteral("server-failures"));
    const int port = silentPort();
    ASSERT_GT(port, 0);
    const QString silent = QStringLiteral("localhost/%1").arg(port);
    const QString database = QStringLiteral("/nao-existe/dados/") + QDir(d.demo.dataFolder).dirName() + QLatin1Char('/')
        + QFileInfo(d.demo.database).fileName();

    const struct {
        const char* what;
        ServerSettings settings;
        QStringList says;
    } cases[] = {
        {"server that does not answer",
         {silent, d.yearFolders, d.yearFolders},
         {"Não foi possível conectar ao servidor do banco de dados \"" + silent
              + "\": o servidor não respondeu ou recusou a conexão.\nVerifique se o servidor Firebird está em execução",
          "na chave Servidor do arquivo de configuração \"", "como em Servidor=localhost/3051).\n\nDetalhe técnico "
                                                             "(Firebird, código 335544721):\nUnable to complete network "
                                                             "request to host"}},
        {"database path the server does not know",
         {server.name, QStringLiteral("/nao-existe/dados/"), d.yearFolders},
         {"O banco de dados \"" + database + "\" não foi encontrado no servidor \"" + server.name
              + "\".\nVerifique a chave Caminho_Base_Dados do arquivo de configuração \"",
          "como o servidor a vê", "vai na chave Diretorio_Servidor.\n\nDetalhe técnico (Firebird, código 335544344):\n"
                                  "I/O error during \"open\" operation for file \"" + database + "\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString station = servertest::workstationFolder(d.root + QStringLiteral("estacao"), d.demo, c.settings);
        const QString out = d.root + QStringLiteral("saida");
        const testsupport::FinishedProcess run = testsupport::runToEnd(
            QStringLiteral(ZEVAZ_GENERATE_TOOL), servertest::monthlyRun(station, out), 120000);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("generate: ") + c.says.first())) << run.err.toStdString();
        for (const QString& part : c.says)
            EXPECT_TRUE(run.err.contains(part)) << part.toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(station + QStringLiteral("KORV.INI"))))
            << run.err.toStdString();
        EXPECT_TRUE(QDir(out).isEmpty());
    }
}

// What a workstation says of the other mistakes met in server mode, each
// from the server itself: the password or the program's user refused, the
// port written after a colon, SO_Servidor left out or not in capitals before
// a Linux server's paths, a database file the server's own user may not open
// or may only read (also behind a folder it may not pass), and a database
// file cut short. Each names what to check.
TEST_F(ServerConnection, EachMistakeOfAWorkstationOrOfTheServerSaysWhatToCheck)
{
    const ServerDemo d = serverDemo(QStringLiteral("server-mistakes"));
    const QString port = server.name.section(QLatin1Char('/'), 1);
    const QString database = d.demo.database;
    const struct {
        const char* what;
        ServerSettings settings;
        std::function<void(db::ConnectionParams&)> before;   // what is wrong besides KORV.INI
        QStringList says;
        bool namesConfigFile = false;
    } cases[] = {
        {"password refused",
         {server.name, d.yearFolders, d.yearFolders},
         [](db::ConnectionParams& p) { p.password = QStringLiteral("errada"); },
         {"O usuário ou a senha do banco de dados não foram aceitos pelo servidor \"" + server.name + "\"",
          "como o usuário ZANKORV8,", "Crie o usuário ZANKORV8 uma vez no servidor", "passo 2",
          "Detalhe técnico (Firebird, código 335544472)"}},
        {"port after a colon",
         {QStringLiteral("localhost:") + port, d.yearFolders, d.yearFolders},
         {},
         {"informa na chave Servidor \"localhost:" + port + "\"", "Informe Servidor=localhost/" + port + " "},
         true},
        {"SO_Servidor left out",
         {server.name, d.yearFolders, d.yearFolders, QString()},
         {},
         {"não foi encontrado no servidor", "\\KORV", "a chave SO_Servidor não informa LINUX",
          "informe SO_Servidor=LINUX."},
         true},
        {"SO_Servidor in small letters",
         {server.name, d.yearFolders, d.yearFolders, QStringLiteral("Linux")},
         {},
         {"não foi encontrado no servidor", "\\KORV", "a chave SO_Servidor informa \"Linux\", não LINUX: só esse "
          "valor, em maiúsculas, faz de \"/\" o separador", "informe SO_Servidor=LINUX."},
         true},
        {"file of another user",
         {server.name, d.yearFolders, d.yearFolders},
         [&](db::ConnectionParams&) {
             ASSERT_EQ(::chown(QFile::encodeName(database).constData(), 0, 0), 0);
         },
         {"O servidor \"" + server.name + "\" não pode ler e gravar o arquivo do banco de dados \"" + database + "\"",
          "como o usuário firebird do servidor, e o sistema do servidor não permite a esse usuário abrir o arquivo: o "
          "arquivo não é desse usuário ou não lhe dá permissão, ou uma das pastas do caminho não o deixa passar.",
          "chown firebird:firebird e chmod 0660 no arquivo", "código 335544344"}},
        {"file the server may only read",
         {server.name, d.yearFolders, d.yearFolders},
         [&](db::ConnectionParams&) {
             QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
         },
         {"O servidor \"" + server.name + "\" não pode ler e gravar",
          "como o usuário firebird do servidor, que pode ler o arquivo mas não gravar nele (para esse usuário o "
          "arquivo é somente leitura).",
          "chown firebird:firebird e chmod 0660 no arquivo", "código 335544352"}},
        {"file of the server's user in a folder it may not pass",
         {server.name, d.yearFolders, d.yearFolders},
         [&](db::ConnectionParams&) {
             servertest::handToServer(d.demo);
             ASSERT_EQ(::chown(QFile::encodeName(d.demo.dataFolder).constData(), 0, 0), 0);
             QFile::setPermissions(d.demo.dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         {"O servidor \"" + server.name + "\" não pode ler e gravar",
          "ou uma das pastas do caminho não o deixa passar.",
          "deixe esse usuário passar pelas pastas do caminho", "código 335544344"}},
        {"file cut short",
         {server.name, d.yearFolders, d.yearFolders},
         [&](db::ConnectionParams&) {
             servertest::handToServer(d.demo);
             ASSERT_TRUE(QFile::resize(database, 8192 * 3));
         },
         {"O arquivo do banco de dados \"" + database + "\" não é um banco de dados inteiro",
          "Copie de novo o banco de dados"}},
    };
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString station = servertest::workstationFolder(d.root + QStringLiteral("estacao"), d.demo, c.settings);
        ProgramFolderScope at(station);
        QString said;
        try {
            db::ConnectionParams params = mainConnectionParams();
            if (c.before)
                c.before(params);
            db::Connection connection;
            openMainConnection(connection, params);
            ADD_FAILURE() << "the connection was opened";
        } catch (const std::exception& e) {
            said = QString::fromUtf8(e.what());
        }
        for (const QString& part : c.says)
            EXPECT_TRUE(said.contains(part)) << part.toStdString() << "\n" << said.toStdString();
        if (c.namesConfigFile) {
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(station + QStringLiteral("KORV.INI")))) << said.toStdString();
        }
    }
}

// A connection that the server ends while the program has it open (as a
// restart of the server does) is an error, said with what to do.
TEST_F(ServerConnection, AConnectionTheServerEndsIsAnErrorThatSaysToOpenTheProgramAgain)
{
    const ServerDemo d = serverDemo(QStringLiteral("server-lost"), ServerDatabase::EmptyTables);
    const QString station = servertest::workstationFolder(d.root + QStringLiteral("estacao"), d.demo,
                                                          {server.name, d.yearFolders, d.yearFolders});
    ProgramFolderScope at(station);
    db::Connection connection;
    openMainConnection(connection, mainConnectionParams());
    db::Connection other;
    openMainConnection(other, mainConnectionParams());
    // The program's user may end its own attachments, as the server's restart ends them all.
    other.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    try {
        connection.execute(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
        FAIL() << "the ended connection answered";
    } catch (const db::Error&) {
        const errors::CaughtError caught = errors::describe(std::current_exception());
        const errors::AppExceptionOutcome outcome = errors::classifyAppException(caught.kind, caught.message);
        ASSERT_TRUE(outcome.message);
        EXPECT_EQ(outcome.message->style, errors::BoxStyle::Error);
        EXPECT_TRUE(outcome.message->text.startsWith(
            QStringLiteral("O seguinte erro ocorreu...\rErro:A conexão com o servidor do banco de dados foi perdida: "
                           "o servidor foi parado ou reiniciado, ou a rede deixou de alcançá-lo.\rFeche o programa e "
                           "abra-o novamente para voltar a se conectar ao servidor.\n\nDetalhe técnico")))
            << outcome.message->text.toStdString();
    }
}
