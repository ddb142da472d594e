// The unattended generation tool refuses values the generation window could
// not hold, with its usage and exit status 2, before anything is written.

#include "fixtures/generator/FixtureDatabase.h"
#include "platform/db/Connection.h"
#include "platform/os/FileLookup.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>
#include <gtest/gtest.h>

// Usage errors, each said in the tool's Portuguese with its help, exit 2 and
// nothing written: an option unknown, repeated, without its value or with an
// empty one (an empty --out would be the current folder), and values the
// generation window could not hold.
TEST(GenerateTool, RefusesUsageErrorsBeforeWritingAnything)
{
    const QString tool = QStringLiteral(ZEVAZ_GENERATE_TOOL);
    const QString root = testsupport::tempDir("generate-tool") + "/";
    QDir().mkpath(root + "programa");
    QDir().mkpath(root + "saida");

    struct Case {
        QStringList args;   // after the program folder and, unless replaced, --entity 1 --out <saida>
        QString says;
        bool ownEntityAndOut = false;
    };
    const Case cases[] = {
        {{"--load", "x"}, "carga desconhecida \"x\" (0..8)"},
        {{"--load", "9"}, "carga desconhecida \"9\" (0..8)"},
        {{"--load", "2"}, "a carga 2 (CARGA MENSAL) exige --month 01..12"},
        {{"--load", "2", "--month", "13"}, "mês \"13\" não é 01..12"},
        {{"--load", "2", "--month", "0"}, "mês \"0\" não é 01..12"},
        {{"--load", "2", "--month", "abc"}, "mês \"abc\" não é 01..12"},
        {{"--load", "8"}, "a carga 8 (CARGA DE ENVIO IMEDIATO) exige --date DD/MM/AAAA"},
        {{"--load", "8", "--date", "31/02/2015"}, "data de referência \"31/02/2015\" não é uma data DD/MM/AAAA"},
        {{"--load", "1", "--month", "05"}, "a opção --month só é aceita na carga 2 (CARGA MENSAL)"},
        {{"--load", "8", "--date", "01/05/2015", "--month", "05"}, "a opção --month só é aceita na carga 2 (CARGA MENSAL)"},
        {{"--load", "2", "--month", "05", "--date", "01/05/2015"},
         "a opção --date só é aceita na carga 8 (CARGA DE ENVIO IMEDIATO)"},
        {{"--load", "2", "--month", "05", "--layouts", "empenho,NAO_EXISTE,ZZZ"},
         "layouts desconhecidos na carga 2: NAO_EXISTE, ZZZ"},
        {{"--load", "3", "--layouts", "EMPENHO"}, "layouts desconhecidos na carga 3: EMPENHO"},
        {{"--load", "2", "--month", "05", "--layouts", "NENHUM,EMPENHO"},
         "--layouts: NENHUM não pode vir com nomes de layouts"},
        {{"--load", "2", "--month", "05", "--layouts", ","}, "--layouts não nomeia nenhum layout (NENHUM para nenhum)"},
        {{"--load", "2", "--month", "05", "--bare-fetch", ","}, "--bare-fetch não nomeia nenhum produtor (ALL para todos)"},
        // An entity code is checked before the database is opened (there is
        // none here).
        {{"--load", "2", "--month", "05", "--entity", "x1", "--out", root + "saida"},
         "entidade \"x1\" não é um código (1..9999)", true},
        {{"--load", "2", "--month", "05", "--entity", "0", "--out", root + "saida"},
         "entidade \"0\" não é um código (1..9999)", true},
        {{"--load", "2", "--month", "05", "--entity", "10000", "--out", root + "saida"},
         "entidade \"10000\" não é um código (1..9999)", true},
        // The options themselves.
        {{"--load", "2", "--month", "05", "--nao-existe"}, "opção desconhecida \"--nao-existe\""},
        {{"--load", "2", "--month", "05", "-x"}, "opção desconhecida \"-x\""},
        {{"--load", "2", "--month", "05", "sobra"}, "argumento inesperado \"sobra\""},
        {{"--load", "2", "--month", "05", "--no-hash=sim"}, "a opção --no-hash não aceita valor"},
        {{"--load", "2", "--month"}, "falta o valor da opção --month"},
        {{"--load", "2", "--month", "--layouts", "EMPENHO"}, "falta o valor da opção --month"},
        {{"--load", "2", "--month", "05", "--month", "06"}, "a opção --month foi informada mais de uma vez"},
        {{"--load", "2", "--load", "2", "--month", "05"}, "a opção --load foi informada mais de uma vez"},
        {{"--load", "2", "--month", "05", "--no-hash", "--no-hash"}, "a opção --no-hash foi informada mais de uma vez"},
        {{"--load", "2", "--month", "05", "--entity", "1", "--out", ""}, "a opção --out foi informada com o valor vazio",
         true},
        {{"--load", "2", "--month", "05", "--entity", "1", "--out=", root + "saida"},
         "a opção --out foi informada com o valor vazio", true},
        {{"--load", "2", "--month", "05", "--entity", "1", "--out", "  "}, "a opção --out foi informada com o valor vazio",
         true},
        {{"--load", "2", "--month", "05", "--entity", "", "--out", root + "saida"},
         "a opção --entity foi informada com o valor vazio", true},
        {{"--load", "", "--month", "05"}, "a opção --load foi informada com o valor vazio"},
        {{"--load", "2", "--month", ""}, "a opção --month foi informada com o valor vazio"},
        {{"--load", "8", "--date", ""}, "a opção --date foi informada com o valor vazio"},
        {{"--load", "2", "--month", "05", "--layouts", ""}, "a opção --layouts foi informada com o valor vazio"},
        {{"--load", "2", "--month", "05", "--bare-fetch", ""}, "a opção --bare-fetch foi informada com o valor vazio"},
        {{"--load", "2", "--month", "05", "--entity", "1"}, "a opção --out é obrigatória", true},
        {{"--month", "05"}, "a opção --load é obrigatória"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList given = c.ownEntityAndOut ? c.args : QStringList{"--entity", "1", "--out", root + "saida"} + c.args;
        const testsupport::FinishedProcess p =
            testsupport::runToEnd(tool, QStringList{"--program-folder", root + "programa"} + given, 30000);
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_TRUE(p.err.startsWith("generate: " + c.says + "\n\nUso: generate --program-folder PASTA"))
            << p.err.toStdString();
        EXPECT_TRUE(p.out.isEmpty()) << p.out.toStdString();
    }
    // An empty program folder is refused as well.
    const testsupport::FinishedProcess noProgram = testsupport::runToEnd(
        tool, {"--program-folder", "", "--load", "2", "--month", "05", "--entity", "1", "--out", root + "saida"}, 30000);
    EXPECT_EQ(noProgram.exitCode, 2);
    EXPECT_TRUE(noProgram.err.startsWith("generate: a opção --program-folder foi informada com o valor vazio\n"))
        << noProgram.err.toStdString();
    EXPECT_TRUE(QDir(root + "programa").isEmpty());
    EXPECT_TRUE(QDir(root + "saida").isEmpty());

    // The help answers, in Portuguese, with the exit statuses.
    const testsupport::FinishedProcess help = testsupport::runToEnd(tool, {"--help"}, 30000);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Uso: generate --program-folder PASTA")) << help.out.toStdString();
    for (const char* part : {"--bare-fetch NOME,...|ALL", "8  CARGA DE ENVIO IMEDIATO", "  2    erro de uso"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part << "\n" << help.out.toStdString();
    // The log is not where the files go, and the help says where it is.
    EXPECT_TRUE(help.out.simplified().contains(
        QString::fromUtf8("O log da geração, LOG_ERROS.XML, é gravado na pasta do programa, não nesta.")))
        << help.out.toStdString();
    // In lines of 80 characters at most, as a terminal shows them.
    for (const QString& line : help.out.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

namespace {

// The tool with `arguments`, as a user the file permissions apply to: the
// administrator runs it without its right to pass over them (setpriv). Null
// when that cannot be arranged here.
std::optional<testsupport::FinishedProcess> runToolAsAUser(const QStringList& arguments)
{
    const QString tool = QStringLiteral(ZEVAZ_GENERATE_TOOL);
    if (::geteuid() != 0)
        return testsupport::runToEnd(tool, arguments, 30000);
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty())
        return std::nullopt;
    const QStringList dropped{"--bounding-set", "-dac_override,-dac_read_search", "--"};
    if (testsupport::runToEnd(setpriv, dropped + QStringList{"true"}, 30000).exitCode != 0)
        return std::nullopt;
    return testsupport::runToEnd(setpriv, dropped + QStringList{tool} + arguments, 30000);
}

} // namespace

// The output folder is not made by the tool: one that is not there, a file
// in its place or a folder that takes no new file is named with its path
// and its cause, once, before the database is opened, and nothing is written.
TEST(GenerateTool, AnOutputFolderThatIsNotThereIsAFileOrCannotBeWrittenIsNamed)
{
    const QString root = testsupport::tempDir("generate-tool-out") + "/";
    QDir().mkpath(root + "programa");
    QFile file(root + "arquivo");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(root + "somente-leitura");
    QFile::setPermissions(root + "somente-leitura", QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    const struct {
        QString out;
        QString says;
        bool asUser = false;
    } cases[] = {
        {root + "nao-existe", "generate: Pasta de saída \"" + QDir::toNativeSeparators(root + "nao-existe")
                                  + "\" não encontrada !!!\n"},
        {root + "arquivo", "generate: O local de saída \"" + QDir::toNativeSeparators(root + "arquivo")
                               + "\" é um arquivo, não uma pasta !!!\n"},
        {root + "somente-leitura",
         "generate: Não é possível gravar na pasta de saída \"" + QDir::toNativeSeparators(root + "somente-leitura")
             + "\" (permissão negada) !!!\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        // No KORV.INI in the program folder: the folder is judged first.
        const QStringList args{"--program-folder", root + "programa", "--load", "2", "--month", "05", "--entity", "1",
                               "--out", c.out};
        const auto p = c.asUser ? runToolAsAUser(args)
                                : std::optional(testsupport::runToEnd(QStringLiteral(ZEVAZ_GENERATE_TOOL), args, 30000));
        if (!p)
            continue;   // the permissions cannot be applied here
        EXPECT_EQ(p->exitCode, 1);
        EXPECT_EQ(p->err, c.says);
        EXPECT_TRUE(p->out.isEmpty()) << p->out.toStdString();
    }
    QFile::setPermissions(root + "somente-leitura", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QDir(root + "programa").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + "nao-existe"));
    EXPECT_EQ(QFileInfo(root + "arquivo").size(), 0);
    EXPECT_TRUE(QDir(root + "somente-leitura").isEmpty());
}

namespace {

// The demo municipality's program folder below root, with its own copy of the
// demo database.
fixture::DemoFolder demoFolderBelow(const QString& root, const QString& databaseName)
{
    const fixture::DemoFolder demo = fixture::createDemoFolder(root + "demo", 0);
    QFile::remove(demo.database);
    if (!QFile::copy(testsupport::demoDatabase(databaseName), demo.database))
        throw std::runtime_error("the demo database could not be copied");
    return demo;
}

testsupport::FinishedProcess runTool(const QStringList& args)
{
    return testsupport::runToEnd(QStringLiteral(ZEVAZ_GENERATE_TOOL), args, 120000);
}

// Each file below `folder` but `except`, with the digest of its content.
QMap<QString, QByteArray> filesBelow(const QString& folder, const QString& except)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).canonicalFilePath() == QFileInfo(except).canonicalFilePath())
            continue;
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5)
                                                         : QByteArray("unreadable"));
    }
    return files;
}

} // namespace

// On the demo municipality: an unknown entity is a value the tool does not
// accept; a folder the run cannot make is said once, with its reason.
TEST(GenerateTool, UnknownEntityAndAFailedRunKeepToTheExitCodesAndSayThingsOnce)
{
    const QString root = testsupport::tempDir("generate-tool-demo") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool");
    QDir().mkpath(root + "saida");
    const QStringList common{"--program-folder", demo.root, "--load", "2", "--month", "05", "--out", root + "saida"};

    // Looked up as soon as the database is open, before anything is written:
    // no database correction, no settings, no log, no output.
    const QMap<QString, QByteArray> before = filesBelow(demo.root, demo.database);
    testsupport::FinishedProcess run = runTool(common + QStringList{"--entity", "9999"});
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "generate: entidade 9999 não encontrada\n");
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(QDir(root + "saida").isEmpty());
    EXPECT_EQ(filesBelow(demo.root, demo.database), before);

    // A file where the load-type folder should be.
    QFile blocker(root + "saida/CARGA MENSAL (05 - MAIO)");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run = runTool(common + QStringList{"--entity", "1", "--layouts", "EMPENHO"});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out.count("Erro na Geração dos Arquivos!"), 1) << run.out.toStdString();
    EXPECT_EQ(run.out.count("Não foi possível criar a pasta"), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Não foi possível criar a pasta " + QDir::toNativeSeparators(blocker.fileName() + "/")
                                 + ": já existe um arquivo com esse nome."))
        << run.out.toStdString();
    // The place is there, as a file: not "Inexistente".
    EXPECT_FALSE(run.out.contains("Inexistente")) << run.out.toStdString();
    // The failure, before the log began, is counted all the same.
    EXPECT_TRUE(run.out.endsWith(" s\n") && run.out.contains("\n0 arquivos gerados, 1 erro, 0 advertências em "))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QFile::remove(blocker.fileName());

    // A run that reaches its end with the layouts asked for.
    run = runTool(common + QStringList{"--entity", "1", "--layouts", "empenho"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QString folder = root + "saida/CARGA MENSAL (05 - MAIO)/";
    EXPECT_TRUE(QFileInfo::exists(folder + "EMPENHO.XML"));
    EXPECT_TRUE(QFile(folder + "HASH_ARQUIVOS_XMLS.TXT").size() > 0);
    // The log goes into the program folder, as its help says, not below --out.
    EXPECT_TRUE(QFile(QDir(demo.root).filePath("LOG_ERROS.XML")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(folder + "LOG_ERROS.XML"));
    EXPECT_FALSE(QFileInfo::exists(root + "saida/LOG_ERROS.XML"));
    EXPECT_TRUE(run.out.contains(QRegularExpression("\n1 arquivo gerado, \\d+ erros?, \\d+ advertências? em \\d+,\\d s\n$")))
        << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "GERACAO_EM_ANDAMENTO.LCK"));
}

// What keeps the tool from running is said in the program's words, naming
// what is missing and where it was looked for, and the tool exits with 1.
TEST(GenerateTool, WhatKeepsTheRunFromStartingIsNamedWithItsPlace)
{
    const QString root = testsupport::tempDir("generate-tool-causes") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool-causes");
    QDir().mkpath(root + "saida");
    const QStringList run{"--load", "2", "--month", "05", "--entity", "1", "--layouts", "EMPENHO", "--out", root + "saida"};
    const QString aside = root + "guardado";

    const struct {
        const char* what;
        QString programFolder;
        QString movedAway;   // a file or folder of the demo, moved aside for the case
        QString says;
        bool onStandardError;
    } cases[] = {
        {"no program folder", root + "nao-existe", {},
         "Pasta do programa \"" + QDir::toNativeSeparators(root + "nao-existe/") + "\" não encontrada !!!", true},
        {"no KORV.INI", demo.root, demo.iniFile,
         "Arquivo de configuração \"KORV.INI\" não encontrado na pasta \"" + QDir::toNativeSeparators(demo.root) + "\" !!!",
         true},
        {"no parameter file", demo.root, demo.root + "PARAM_ZEVAZ_PCASP.XML",
         "Arquivo de Configurações do Aplic não encontrado!!!\nEntre em Configurações > Gerais e informe o local da "
         "pasta dos arquivos padrões!!!\n\nObs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do "
         "Sistema KORV.\n\nArquivo procurado: \"" + QDir::toNativeSeparators(demo.root + "PARAM_ZEVAZ_PCASP.XML") + "\"\n",
         false},
        {"no standard-files folder", demo.root, demo.standardFilesFolder.chopped(1),
         "Arquivos padrões do Aplic não encontrado!!!\nExecute o Instalador de Auxiliares do Sistema!!!\n\nObs.: "
         "Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.\n\nPasta procurada: \""
             + demo.standardFilesFolder + "\" (informada em \""
             + QDir::toNativeSeparators(demo.root + "PARAM_ZEVAZ_PCASP.XML") + "\")\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.movedAway.isEmpty()) {
            ASSERT_TRUE(QDir().rename(c.movedAway, aside));
        }
        const testsupport::FinishedProcess tool = runTool(QStringList{"--program-folder", c.programFolder} + run);
        if (!c.movedAway.isEmpty()) {
            ASSERT_TRUE(QDir().rename(aside, c.movedAway));
        }
        EXPECT_EQ(tool.exitCode, 1) << tool.out.toStdString() << tool.err.toStdString();
        EXPECT_TRUE((c.onStandardError ? tool.err : tool.out).contains(c.says))
            << tool.out.toStdString() << tool.err.toStdString();
        EXPECT_FALSE(tool.err.contains("ARQ/KORV.FDB")) << tool.err.toStdString();
    }
    EXPECT_TRUE(QDir(root + "saida").isEmpty());

    // The embedded engine gives a database to one process at a time: this
    // one holds the demo's.
    {
        db::Connection holder;
        holder.open(testsupport::paramsFor(demo.database));
        const testsupport::FinishedProcess tool = runTool(QStringList{"--program-folder", demo.root} + run);
        EXPECT_EQ(tool.exitCode, 1) << tool.out.toStdString() << tool.err.toStdString();
        EXPECT_TRUE(tool.err.contains("O banco de dados \"" + demo.database
                                      + "\" está em uso por outro programa ou processo"))
            << tool.err.toStdString();
    }
    // Free again, the run goes.
    const testsupport::FinishedProcess free = runTool(QStringList{"--program-folder", demo.root} + run);
    EXPECT_EQ(free.exitCode, 0) << free.out.toStdString() << free.err.toStdString();
}

// A file the run reads with a pipe (FIFO) in its place, whose opening would
// wait for a writer forever, or not there: the tool says so at once, naming
// the file and what is there (or the folder it was looked for in), exits
// with 1 and leaves no lock behind.
TEST(GenerateTool, AFileToReadThatIsAPipeOrMissingIsNamedAndTheToolEnds)
{
    const QString root = testsupport::tempDir("generate-tool-pipes") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool-pipes");
    QDir().mkpath(root + "saida");
    const QString aside = root + "guardado";
    const QString bank = resolveCaseInsensitive(demo.standardFilesFolder + "BANCO.XML");
    ASSERT_TRUE(QFileInfo(bank).isFile()) << bank.toStdString();
    const QString pipe = "Não é um arquivo comum: é um pipe (FIFO).";

    const struct {
        const char* what;
        QString path;
        QString layouts;
        QString reason;   // after the file's name; a pipe is put in the file's place unless it says not found
        QString named;    // the file as the message names it: `path` unless given
    } cases[] = {
        {"KORV.INI", demo.iniFile, "EMPENHO", pipe, {}},
        {"parameter file", demo.root + "PARAM_ZEVAZ_PCASP.XML", "EMPENHO", pipe, {}},
        {"generation settings", demo.dataFolder + "TCEMTPARAM.INI", "EMPENHO", pipe, {}},
        {"standard file", bank, "MOVIMENTO_BANCO", pipe, {}},
        // Looked for under the name the run gives it.
        {"standard file not there", bank, "MOVIMENTO_BANCO",
         "Arquivo não encontrado na pasta \"" + QDir::toNativeSeparators(QFileInfo(bank).absolutePath()) + "\".",
         demo.standardFilesFolder + "banco.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool there = QFileInfo::exists(c.path);
        if (there) {
            ASSERT_TRUE(QDir().rename(c.path, aside));
        }
        const bool piped = c.reason == pipe;
        if (piped) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(c.path).constData(), 0600), 0);
        }
        const testsupport::FinishedProcess tool = testsupport::runToEnd(
            QStringLiteral(ZEVAZ_GENERATE_TOOL),
            {"--program-folder", demo.root, "--load", "2", "--month", "05", "--entity", "1", "--layouts", c.layouts,
             "--out", root + "saida"},
            60000);
        if (piped) {
            QFile::remove(c.path);
        }
        if (there) {
            ASSERT_TRUE(QDir().rename(aside, c.path));
        }
        const QString said = tool.out + tool.err;
        EXPECT_EQ(tool.exitCode, 1) << said.toStdString();
        const QString named = c.named.isEmpty() ? c.path : c.named;
        EXPECT_TRUE(said.contains("arquivo \"" + QDir::toNativeSeparators(named) + "\". " + c.reason))
            << said.toStdString();
        EXPECT_FALSE(said.contains("seria criado")) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root + "saida/CARGA MENSAL (05 - MAIO)/GERACAO_EM_ANDAMENTO.LCK"));
    }
}

// KORV.INI's database folder written relative to the program folder, where
// the file lies: the tool, started in another folder, finds the database and
// the year data folder there. A database file that cannot be handed to the
// engine (a link to itself, which made the engine's client recurse until the
// process died) is named with what is there, and the tool exits with 1.
TEST(GenerateTool, TheDatabaseIsFoundFromTheProgramFolderAndCheckedBeforeTheEngineOpensIt)
{
    const QString root = testsupport::tempDir("generate-tool-database") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool-database");
    QDir().mkpath(root + "saida");
    const QString relative = QDir(demo.root).relativeFilePath(QDir::cleanPath(demo.dataFolder + "..")) + "/";
    ASSERT_TRUE(QDir::isRelativePath(relative)) << relative.toStdString();
    const QString year = QDir(demo.dataFolder).dirName().mid(3);
    {
        QFile ini(demo.iniFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[KORV]\r\nAno=" + year + "\r\nServidor=\r\nCaminho_Base_Dados=" + relative
                   + "\r\nTERMINAL_SERVICES=N\r\n").toLatin1());
    }
    ASSERT_NE(QDir::currentPath() + "/", demo.root);
    const QString settings = demo.dataFolder + "TCEMTPARAM.INI";
    QFile::remove(settings);
    const QStringList run{"--program-folder", demo.root, "--load", "2", "--month", "05", "--entity", "1",
                          "--layouts", "EMPENHO", "--out", root + "saida"};
    const testsupport::FinishedProcess found = runTool(run);
    EXPECT_EQ(found.exitCode, 0) << found.out.toStdString() << found.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(settings));
    EXPECT_TRUE(QDir(QDir::currentPath()).isEmpty());

    const QString aside = root + "guardado.fdb";
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        QString says;
    } cases[] = {
        {"a link to itself",
         [](const QString& p) { return ::symlink(QFile::encodeName(p).constData(), QFile::encodeName(p).constData()) == 0; },
         "O caminho tem um ciclo de links simbólicos."},
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "Não é um arquivo comum: é um pipe (FIFO)."},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "Existe uma pasta com esse nome."},
        {"a link to a device",
         [](const QString& p) { return ::symlink("/dev/null", QFile::encodeName(p).constData()) == 0; },
         "Não é um arquivo comum: é um dispositivo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().rename(demo.database, aside));
        ASSERT_TRUE(c.make(demo.database));
        const testsupport::FinishedProcess tool = runTool(run);
        QFile::remove(demo.database);
        QDir().rmdir(demo.database);
        ASSERT_TRUE(QDir().rename(aside, demo.database));
        EXPECT_EQ(tool.exitCode, 1) << tool.out.toStdString() << tool.err.toStdString();
        EXPECT_TRUE(tool.err.startsWith("generate: Não foi possível abrir o arquivo do banco de dados \"" + demo.root));
        EXPECT_TRUE(tool.err.contains(QFileInfo(demo.database).fileName() + "\". " + c.says
                                      + " Verifique o caminho do banco de dados na configuração.\n"))
            << tool.err.toStdString();
    }
}

namespace {

const QDateTime EarlierRunTime(QDate(2001, 2, 3), QTime(4, 5, 6));

// Each file of the folder: its name, its MD5 and "earlier" when it is dated
// as the earlier run left it, "new" otherwise.
QStringList toolFiles(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile file(info.absoluteFilePath());
        const QByteArray md5 = file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
            : QByteArray("unreadable");
        files << info.fileName() + ' ' + md5 + (info.lastModified() == EarlierRunTime ? " earlier" : " new");
    }
    return files;
}

// The files of `from` put back into `to`, dated as an earlier run's.
void putBackEarlierRun(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + name, to + name);
        QFile copy(to + name);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(EarlierRunTime, QFileDevice::FileModificationTime);
    }
}

// Whether process `pid` is stopped (state T in /proc) within `ms` milliseconds.
bool stoppedWithin(pid_t pid, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const qsizetype end = text.lastIndexOf(')');
            if (end >= 0 && text.mid(end + 2, 1) == "T")
                return true;
        }
        QThread::msleep(5);
    }
    return false;
}

} // namespace

// SIGTERM or SIGINT during a run, here while a layout is in progress:
// "Geração interrompida", the status a shell gives a process the signal ended,
// and the folder as a run killed there leaves it: the layout replaced before
// holds its new file, the one in progress and the later ones keep the earlier
// run's, each file whole; the earlier hash list is gone (a file changed),
// which the tool says, and the run's lock file with it.
TEST(GenerateTool, ASignalInterruptsTheRunAtASafePointAndLeavesEveryFileWhole)
{
    const QString root = testsupport::tempDir("generate-tool-signal") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool-signal");
    const QStringList args{"--program-folder", demo.root, "--load", "2", "--month", "05", "--entity", "1",
                           "--out", root + "saida", "--empty-files", "--layouts", "CONTRATO,EMPENHO,ANULACAO_EMPENHO"};
    const QString folder = root + "saida/CARGA MENSAL (05 - MAIO)/";
    QDir().mkpath(root + "saida");

    const testsupport::FinishedProcess earlier = runTool(args);
    ASSERT_EQ(earlier.exitCode, 0) << earlier.out.toStdString() << earlier.err.toStdString();
    putBackEarlierRun(folder, root + "anterior/");
    const QStringList earlierFiles = toolFiles(root + "anterior/");
    ASSERT_EQ(earlierFiles.size(), 4) << earlierFiles.join('\n').toStdString();
    ASSERT_TRUE(earlierFiles.last().startsWith("HASH_ARQUIVOS_XMLS.TXT ")) << earlierFiles.join('\n').toStdString();

    // In the run's order: ANULACAO_EMPENHO.XML is replaced, the run stops
    // inside EMPENHO.XML and CONTRATO.XML comes later.
    QStringList expected = earlierFiles.mid(0, 3);
    expected[0].replace(" earlier", " new");

    // A second signal, of another kind (two of one kind may come as one),
    // ends the tool at once, as a kill would, with one line saying so. The
    // system hands over SIGINT before SIGTERM when both wait.
    const struct {
        int signal;
        int second;
        int status;
        const char* name;
    } cases[] = {{SIGTERM, 0, 143, "SIGTERM"}, {SIGINT, 0, 130, "SIGINT"}, {SIGINT, SIGTERM, 143, "SIGTERM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.second ? " de novo" : ""));
        putBackEarlierRun(root + "anterior/", folder);
        QFile::remove(folder + "GERACAO_EM_ANDAMENTO.LCK");
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZEVAZ_GENERATE_PAUSE_AT", "EMPENHO.XML");
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(ZEVAZ_GENERATE_TOOL), args);
        QByteArray out;
        while (!out.contains("pausa em EMPENHO.XML\n") && p.waitForReadyRead(120000))
            out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains("pausa em EMPENHO.XML\n")) << out.toStdString();
        const pid_t tool = pid_t(p.processId());
        if (c.second) {
            // Both signals wait while the tool is stopped, so that it meets
            // the second before its run can end on the first.
            ::kill(tool, SIGSTOP);
            ASSERT_TRUE(stoppedWithin(tool, 10000));
            ::kill(tool, c.signal);
            ::kill(tool, c.second);
            ::kill(tool, SIGCONT);
        } else {
            ::kill(tool, c.signal);
        }
        ASSERT_TRUE(p.waitForFinished(60000));
        out += p.readAllStandardOutput();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status) << out.toStdString() << err.toStdString();
        EXPECT_TRUE(out.endsWith("pausa em EMPENHO.XML\n")) << out.toStdString();
        if (c.second) {
            EXPECT_EQ(err, "generate: Geração interrompida (SIGTERM recebido de novo): encerrada sem aguardar um ponto "
                           "seguro. Os arquivos já gravados estão completos; a próxima geração nesta pasta assume o "
                           "arquivo de controle desta.\n");
            // Its lock stays, for the next run to take over.
            QStringList files = toolFiles(folder);
            EXPECT_EQ(files.removeIf([](const QString& f) { return f.startsWith("GERACAO_EM_ANDAMENTO.LCK "); }), 1);
            EXPECT_EQ(files.join('\n').toStdString(), expected.join('\n').toStdString());
            continue;
        }
        // The earlier hash list went with the first file replaced: the
        // folder needs a run that reaches its end before it is sent.
        EXPECT_EQ(err, QStringLiteral("generate: Geração interrompida (%1)\ngenerate: A lista de hash da geração anterior "
                                      "(%2) foi excluída quando esta geração começou a substituir os arquivos da pasta. "
                                      "Execute a geração novamente, até o fim, antes de enviar os arquivos desta pasta.\n")
                           .arg(c.name, QDir::toNativeSeparators(folder + "HASH_ARQUIVOS_XMLS.TXT")));
        // No box after the pause: the interruption says nothing else.
        EXPECT_EQ(toolFiles(folder).join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

namespace {

// The tool with `args`, its address space limited to `kilobytes` (as
// `ulimit -v` limits it): what it left, exit code -1 for a crash or a wait
// that did not end.
testsupport::FinishedProcess runToolWithin(qint64 kilobytes, const QStringList& args)
{
    return testsupport::runToEnd(QStringLiteral(ZEVAZ_GENERATE_TOOL), args, 120000, [kilobytes] {
        const rlimit limit{rlim_t(kilobytes) * 1024, rlim_t(kilobytes) * 1024};
        ::setrlimit(RLIMIT_AS, &limit);
    });
}

// The folder's data packets that are not whole (a file cut short ends
// without the packet's closing tag), and what is there besides packets,
// attachments and the hash list (a temporary file left behind).
QStringList brokenOrForeign(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString name = info.fileName();
        if (name.endsWith(".XML")) {
            QFile file(info.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().endsWith("</DATAPACKET>"))
                found << name;
        } else if (!name.endsWith(".PDF") && name != "HASH_ARQUIVOS_XMLS.TXT") {
            found << name;
        }
    }
    return found;
}

} // namespace

// A run that memory is not enough for ends in the program's words ("Não há
// memória suficiente..."), with exit status 1, never by a signal, a wait
// without end or the library's name for the failure, nor said as a damaged
// database; the files of the earlier run that it did not replace are kept,
// and every file is whole. The limits are found from the tool's own need on
// this build: the least that a whole run takes, and a few below it, where
// the memory runs out in the program, in the engine and while the log is
// saved.
TEST(GenerateTool, MemoryThatRunsOutEndsTheRunInTheProgramsWordsAndKeepsEveryFileWhole)
{
    const QString root = testsupport::tempDir("generate-tool-memory") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool-memory");
    const QString folder = root + "saida/CARGA MENSAL (05 - MAIO)/";
    QDir().mkpath(root + "saida");
    const QStringList args{"--program-folder", demo.root, "--load", "2", "--month", "05", "--entity", "1",
                           "--out", root + "saida"};
    const testsupport::FinishedProcess earlier = runTool(args);
    ASSERT_EQ(earlier.exitCode, 0) << earlier.out.toStdString() << earlier.err.toStdString();
    putBackEarlierRun(folder, root + "anterior/");
    const QStringList earlierPackets = QDir(root + "anterior/").entryList({"*.XML"}, QDir::Files);
    ASSERT_GT(earlierPackets.size(), 100);

    // The least limit (to 2 MB) at which a whole run ends well.
    qint64 enough = 1024 * 1024, notEnough = 32 * 1024;
    {
        putBackEarlierRun(root + "anterior/", folder);
        const testsupport::FinishedProcess run = runToolWithin(enough, args);
        if (run.exitCode != 0)
            GTEST_SKIP() << "the tool does not run within 1 GB of address space here";
    }
    while (enough - notEnough > 2048) {
        const qint64 middle = (enough + notEnough) / 2;
        putBackEarlierRun(root + "anterior/", folder);
        (runToolWithin(middle, args).exitCode == 0 ? enough : notEnough) = middle;
    }

    int outOfMemory = 0;
    for (const qint64 below : {1024, 3072, 6144, 10240, 16384, 24576, 32768}) {
        const qint64 limit = enough - below;
        SCOPED_TRACE(QStringLiteral("limite de %1 KB").arg(limit).toStdString());
        putBackEarlierRun(root + "anterior/", folder);
        const testsupport::FinishedProcess run = runToolWithin(limit, args);
        const QString said = run.out + run.err;
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << said.toStdString();
        if (run.exitCode == 1) {
            ++outOfMemory;
            EXPECT_TRUE(said.contains("Não há memória suficiente")) << said.toStdString();
        }
        for (const char* foreign : {"bad_alloc", "std::", "terminate", "Resource temporarily unavailable", "danificado",
                                    "inconsistência interna"})
            EXPECT_FALSE(said.contains(QString::fromUtf8(foreign))) << foreign << "\n" << said.toStdString();
        EXPECT_EQ(brokenOrForeign(folder), QStringList());
        for (const QString& packet : earlierPackets)
            EXPECT_TRUE(QFileInfo::exists(folder + packet)) << packet.toStdString();
    }
    EXPECT_GT(outOfMemory, 0);
}
