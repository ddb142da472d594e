// The unattended generation tool refuses values the generation window could
// not hold, with its usage and exit status 2, before anything is written.

#include "fixtures/generator/FixtureDatabase.h"
#include "platform/db/Connection.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <stdexcept>
#include <gtest/gtest.h>

TEST(GenerateTool, RefusesUnknownLoadMonthAndDateBeforeWritingAnything)
{
    const QString tool = QStringLiteral(ZEVAZ_GENERATE_TOOL);
    const QString root = testsupport::tempDir("generate-tool") + "/";
    QDir().mkpath(root + "programa");
    QDir().mkpath(root + "saida");

    struct Case {
        QStringList args;
        QString says;
    };
    const Case cases[] = {
        {{"--load", "x"}, "unknown load \"x\""},
        {{"--load", "9"}, "unknown load \"9\""},
        {{"--load", "2"}, "the monthly load needs --month"},
        {{"--load", "2", "--month", "13"}, "month \"13\" is not 01..12"},
        {{"--load", "2", "--month", "0"}, "month \"0\" is not 01..12"},
        {{"--load", "2", "--month", "abc"}, "month \"abc\" is not 01..12"},
        {{"--load", "8"}, "reference date \"\" is not a date"},
        {{"--load", "8", "--date", "31/02/2015"}, "reference date \"31/02/2015\" is not a date"},
        {{"--load", "2", "--month", "05", "--layouts", "empenho,NAO_EXISTE,ZZZ"},
         "unknown layouts for load 2: NAO_EXISTE, ZZZ"},
        {{"--load", "3", "--layouts", "EMPENHO"}, "unknown layouts for load 3: EMPENHO"},
        {{"--load", "2", "--month", "05", "--layouts", "NENHUM,EMPENHO"}, "NENHUM cannot be given with layout names"},
        {{"--load", "2", "--month", "05", "--layouts", ","}, "--layouts names no layout"},
        {{"--load", "2", "--month", "05", "--entity", "x1"}, "entity \"x1\" is not a code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const testsupport::FinishedProcess p = testsupport::runToEnd(
            tool, QStringList{"--program-folder", root + "programa", "--entity", "1", "--out", root + "saida"} + c.args,
            30000);
        EXPECT_EQ(p.exitCode, 2);
        const QString& err = p.err;
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
        EXPECT_TRUE(err.contains("Usage:")) << err.toStdString();
    }
    EXPECT_TRUE(QDir(root + "programa").isEmpty());
    EXPECT_TRUE(QDir(root + "saida").isEmpty());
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

} // namespace

// On the demo municipality: an unknown entity is a value the tool does not
// accept; a folder the run cannot make is said once, with its reason.
TEST(GenerateTool, UnknownEntityAndAFailedRunKeepToTheExitCodesAndSayThingsOnce)
{
    const QString root = testsupport::tempDir("generate-tool-demo") + "/";
    const fixture::DemoFolder demo = demoFolderBelow(root, "generate-tool");
    QDir().mkpath(root + "saida");
    const QStringList common{"--program-folder", demo.root, "--load", "2", "--month", "05", "--out", root + "saida"};

    testsupport::FinishedProcess run = runTool(common + QStringList{"--entity", "99"});
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "generate: entity 99 not found\n");
    EXPECT_TRUE(QDir(root + "saida").isEmpty());

    // A file where the load-type folder should be.
    QFile blocker(root + "saida/CARGA MENSAL (05 - MAIO)");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    run = runTool(common + QStringList{"--entity", "1", "--layouts", "EMPENHO"});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out.count("Erro na Geração dos Arquivos!"), 1) << run.out.toStdString();
    EXPECT_EQ(run.out.count("Não foi possível criar a pasta"), 1) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("já existe um arquivo com esse nome")) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QFile::remove(blocker.fileName());

    // A run that reaches its end with the layouts asked for.
    run = runTool(common + QStringList{"--entity", "1", "--layouts", "empenho"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    const QString folder = root + "saida/CARGA MENSAL (05 - MAIO)/";
    EXPECT_TRUE(QFileInfo::exists(folder + "EMPENHO.XML"));
    EXPECT_TRUE(QFile(folder + "HASH_ARQUIVOS_XMLS.TXT").size() > 0);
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
         "Arquivo de Configurações do Aplic não encontrado!!!", false},
        {"no standard-files folder", demo.root, demo.standardFilesFolder.chopped(1),
         "Arquivos padrões do Aplic não encontrado!!!", false},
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

} // namespace

// SIGTERM or SIGINT during a run, here while a layout is in progress:
// "Geração interrompida", the status a shell gives a process the signal ended,
// and the folder as a run killed there leaves it: the layout replaced before
// holds its new file, the one in progress and the later ones keep the earlier
// run's, each file whole; the earlier hash list is gone (a file changed) and
// the run's lock file with it.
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

    const struct {
        int signal;
        int status;
        const char* name;
    } cases[] = {{SIGTERM, 143, "SIGTERM"}, {SIGINT, 130, "SIGINT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putBackEarlierRun(root + "anterior/", folder);
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZEVAZ_GENERATE_PAUSE_AT", "EMPENHO.XML");
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(ZEVAZ_GENERATE_TOOL), args);
        QByteArray out;
        while (!out.contains("pausa em EMPENHO.XML\n") && p.waitForReadyRead(120000))
            out += p.readAllStandardOutput();
        ASSERT_TRUE(out.contains("pausa em EMPENHO.XML\n")) << out.toStdString();
        ::kill(pid_t(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        out += p.readAllStandardOutput();
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status) << out.toStdString() << err.toStdString();
        EXPECT_EQ(err, QStringLiteral("generate: Geração interrompida (%1)\n").arg(c.name));
        // No box after the pause: the interruption says nothing else.
        EXPECT_TRUE(out.endsWith("pausa em EMPENHO.XML\n")) << out.toStdString();
        EXPECT_EQ(toolFiles(folder).join('\n').toStdString(), expected.join('\n').toStdString());
    }
}
