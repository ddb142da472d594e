// Workstations that reach the year database through a Firebird server: the
// program's side files (generation settings, standard files, attachments) are
// read from the folder as this machine sees it (Diretorio_Servidor), the
// database only through the server, under the path the server knows it by
// (Caminho_Base_Dados). What a run writes is byte for byte what the same demo
// gives on the embedded engine.

#include "tests/server/TestServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using servertest::ServerSettings;

constexpr int RunTimeoutMs = 300000;

// The demo, once per test process, and what a monthly run on the embedded
// engine writes from it: the files every run through the server must match.
struct EmbeddedReference {
    QString root;
    fixture::DemoFolder demo;
    QStringList files;
};

const EmbeddedReference& embeddedReference()
{
    static const std::unique_ptr<EmbeddedReference> reference = [] {
        auto r = std::make_unique<EmbeddedReference>();
        r->root = testsupport::tempDir(QStringLiteral("server-workstations")) + QLatin1Char('/');
        r->demo = fixture::createDemoFolderWith(r->root + QStringLiteral("demo"),
                                                testsupport::demoDatabase(QStringLiteral("server-workstations")));
        const QString out = r->root + QStringLiteral("saida-local");
        const testsupport::FinishedProcess run =
            testsupport::runToEnd(QStringLiteral(ZEVAZ_GENERATE_TOOL), servertest::monthlyRun(r->demo.root, out), RunTimeoutMs);
        if (run.exitCode != 0)
            throw std::runtime_error("the embedded run failed: " + (run.out + run.err).toStdString());
        r->files = servertest::filesBelow(out);
        servertest::handToServer(r->demo);
        return r;
    }();
    return *reference;
}

// Where the demo's year folders are, as this machine sees them.
QString yearFoldersOf(const fixture::DemoFolder& demo)
{
    return QDir::cleanPath(demo.dataFolder + QStringLiteral("..")) + QLatin1Char('/');
}

class ServerWorkstations : public servertest::ServerTest {};

// Appends an alias to the server's databases.conf. The server reads the file
// again when its modification time changes, counted in whole seconds: an
// alias added in the second of its last reading would go unseen, so the time
// is moved on by a second at least.
void addServerAlias(const QString& conf, const QString& alias, const QString& database)
{
    const QDateTime before = QFileInfo(conf).lastModified();
    QFile aliases(conf);
    ASSERT_TRUE(aliases.open(QIODevice::Append));
    aliases.write((alias + QStringLiteral(" = ") + database + QLatin1Char('\n')).toUtf8());
    // Written out before the time is set: a write at close would set it again.
    ASSERT_TRUE(aliases.flush());
    ASSERT_TRUE(aliases.setFileTime(std::max(QDateTime::currentDateTime(), before.addSecs(1)),
                                    QFileDevice::FileModificationTime));
    aliases.close();
}

} // namespace

// The server knows the database under a path that is not there on this
// machine (an alias of its own, as a server's disk is not the workstation's):
// the run opens the database only through the server and reads every side
// file from Diretorio_Servidor, and writes what the embedded engine's run
// wrote, file for file and byte for byte.
TEST_F(ServerWorkstations, AMonthlyRunThroughTheServerWritesWhatTheEmbeddedEngineWrites)
{
    const EmbeddedReference& reference = embeddedReference();
    ASSERT_GT(reference.files.size(), 100) << reference.files.join('\n').toStdString();

    const QString serverView = QStringLiteral("/zevaz-servidor-%1/dados/").arg(server.name.section('/', 1));
    ASSERT_FALSE(QFileInfo::exists(serverView));
    const QString asTheServerKnowsIt = serverView + QDir(reference.demo.dataFolder).dirName() + QLatin1Char('/')
        + QFileInfo(reference.demo.database).fileName();
    addServerAlias(server.folder + QStringLiteral("/conf/databases.conf"), asTheServerKnowsIt, reference.demo.database);

    const QString station = servertest::workstationFolder(
        reference.root + QStringLiteral("estacao"), reference.demo,
        ServerSettings{server.name, serverView, yearFoldersOf(reference.demo)});
    const QString out = reference.root + QStringLiteral("saida-servidor");
    const testsupport::FinishedProcess run =
        testsupport::runToEnd(QStringLiteral(ZEVAZ_GENERATE_TOOL), servertest::monthlyRun(station, out), RunTimeoutMs);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(servertest::filesBelow(out).join('\n').toStdString(), reference.files.join('\n').toStdString());
}

// Three workstations, each with its own program folder and output folder, run
// the monthly load at the same time on the one database of the server (which
// the embedded engine would give to one process only): each run ends well and
// writes the embedded run's files.
TEST_F(ServerWorkstations, ThreeWorkstationsGenerateAtOnceEachIntoItsOwnFolder)
{
    const EmbeddedReference& reference = embeddedReference();
    const QString yearFolders = yearFoldersOf(reference.demo);
    const ServerSettings settings{server.name, yearFolders, yearFolders};

    struct Station {
        QString out;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Station> stations;
    for (const char* name : {"estacao-a", "estacao-b", "estacao-c"}) {
        const QString folder = reference.root + QString::fromLatin1(name);
        Station s{folder + QStringLiteral("-saida"), std::make_unique<QProcess>()};
        s.process->start(QStringLiteral(ZEVAZ_GENERATE_TOOL),
                         servertest::monthlyRun(servertest::workstationFolder(folder, reference.demo, settings), s.out));
        stations.push_back(std::move(s));
    }
    for (Station& s : stations) {
        SCOPED_TRACE(s.out.toStdString());
        ASSERT_TRUE(s.process->waitForFinished(RunTimeoutMs));
        EXPECT_EQ(s.process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(s.process->exitCode(), 0) << s.process->readAllStandardOutput().toStdString()
                                            << s.process->readAllStandardError().toStdString();
        EXPECT_EQ(servertest::filesBelow(s.out).join('\n').toStdString(), reference.files.join('\n').toStdString());
    }
}

// A workstation whose Diretorio_Servidor gives no year data folder (left out,
// empty, relative or wrong): the run fails naming the file it could not
// write, the key and KORV.INI, and what to put there; its summary counts the
// failure and the tool ends with a failure status.
TEST_F(ServerWorkstations, ADataFolderThatIsNotThereNamesItsKey)
{
    const EmbeddedReference& reference = embeddedReference();
    const QString yearFolders = yearFoldersOf(reference.demo);
    const QString year = QStringLiteral("ARQ") + QDir(reference.demo.dataFolder).dirName().mid(3);
    const struct {
        const char* what;
        QString serverFolder;
        QString dataFolder;   // where the run looked, below the station's folder when empty
        QString says;
    } cases[] = {
        {"empty", QString(), QString(), "que está vazia: por isso ela foi procurada na pasta do programa"},
        {"relative", QStringLiteral("rede/dados/"), QStringLiteral("rede/dados/"),
         "que informa \"rede/dados/\", uma pasta relativa, tomada na pasta do programa"},
        {"wrong", reference.root + QStringLiteral("nao-existe/"), reference.root + QStringLiteral("nao-existe/"),
         "que informa \"" + reference.root + "nao-existe/\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString station = servertest::workstationFolder(
            reference.root + QStringLiteral("estacao-sem-dados-") + QString::fromLatin1(c.what), reference.demo,
            ServerSettings{server.name, yearFolders, c.serverFolder});
        const QString looked = QDir::isAbsolutePath(c.dataFolder) ? c.dataFolder : station + c.dataFolder;
        const testsupport::FinishedProcess run = testsupport::runToEnd(
            QStringLiteral(ZEVAZ_GENERATE_TOOL), servertest::monthlyRun(station, station + QStringLiteral("saida")),
            RunTimeoutMs);
        EXPECT_NE(run.exitCode, 0);
        const QString said = run.out + run.err;
        EXPECT_TRUE(said.contains("Não foi possível criar o arquivo \"" + looked + year
                                  + "/TCEMTPARAM.INI\". A pasta onde ele seria criado não existe.\n"
                                    "A pasta de dados do exercício é a pasta " + year
                                  + " dentro da pasta informada na chave Diretorio_Servidor do arquivo de "
                                    "configuração \"" + station + "KORV.INI\", " + c.says))
            << said.toStdString();
        EXPECT_TRUE(said.contains("\nInforme em Diretorio_Servidor a pasta que contém as pastas dos exercícios"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("0 arquivos gerados, 1 erro, 0 advertências")) << said.toStdString();
    }
}

// Another workstation holds the client record that a run's fix-up changes
// (its transaction open, as while a register is edited): the tool says at
// once that it waits and for what, keeps waiting while the row is held, and
// once it is let go says so and writes what a run without the wait writes.
TEST_F(ServerWorkstations, ARunSaysAtOnceThatItWaitsForARowAnotherWorkstationHolds)
{
    const EmbeddedReference& reference = embeddedReference();
    const QString yearFolders = yearFoldersOf(reference.demo);
    const QString station = servertest::workstationFolder(reference.root + QStringLiteral("estacao-aguarda"),
                                                          reference.demo,
                                                          ServerSettings{server.name, yearFolders, yearFolders});
    db::Connection other;
    other.open(db::ConnectionParams{server.name + QLatin1Char(':') + reference.demo.database});
    other.execute(QStringLiteral("UPDATE CADCLI SET ZEVAZ_CONTA = 'X'"));   // a row for the fix-up to change
    other.startTransaction();
    other.execute(QStringLiteral("UPDATE CADCLI SET MEXER = MEXER"));       // held

    const QString out = reference.root + QStringLiteral("saida-aguarda");
    QProcess tool;
    tool.start(QStringLiteral(ZEVAZ_GENERATE_TOOL), servertest::monthlyRun(station, out));
    const QByteArray waiting = "[Aguardando] Aguardando outro usuário: o registro do cliente (tabela CADCLI) está sendo "
                               "alterado em outra estação de trabalho ou em outra janela do sistema (um cadastro "
                               "aberto para alteração, por exemplo). A geração continua assim que essa alteração for "
                               "gravada ou cancelada.\n";
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains(waiting) && clock.elapsed() < 30000 && tool.state() != QProcess::NotRunning)
        if (tool.waitForReadyRead(1000))
            said += tool.readAllStandardOutput();
    EXPECT_TRUE(said.contains(waiting)) << said.toStdString();
    // Still waiting a while later: nothing else was said, the run has not ended.
    QThread::msleep(1500);
    said += tool.readAllStandardOutput();
    EXPECT_EQ(tool.state(), QProcess::Running);
    EXPECT_TRUE(said.endsWith(waiting)) << said.toStdString();

    other.commit();
    ASSERT_TRUE(tool.waitForFinished(RunTimeoutMs));
    said += tool.readAllStandardOutput();
    EXPECT_EQ(tool.exitCode(), 0) << said.toStdString() << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(said.contains("[Aguardando] Fim da espera: o registro foi liberado e a geração continua.\n"))
        << said.toStdString();
    EXPECT_EQ(servertest::filesBelow(out).join('\n').toStdString(), reference.files.join('\n').toStdString());
}
