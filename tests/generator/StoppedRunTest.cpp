// A run that stops on an error (a full disk, a database that fails midway)
// leaves the load-type folder as a run killed at that moment would: the files
// of an earlier run that it had not yet replaced stay, and no hash list gives
// a file a digest it does not have. The reason reaches the window and the log
// in the program's words.

#include "tests/generator/GenerationTestSupport.h"
#include "core/HashList.h"
#include "fixtures/generator/StandardFilesData.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/GenerationDriver.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutLists.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "platform/data/Packet.h"
#include "platform/os/FolderLock.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>
#include <optional>
#include <sys/stat.h>

using namespace gen;

namespace {

const LayoutDescription AdvanceLayout = gentest::oneRowLayout(QStringLiteral("ADIANTAMENTO"));
const LayoutDescription AgencyLayout = gentest::oneRowLayout(QStringLiteral("AGENCIA"));

QString scalarText(gentest::TestDb& db, const QString& sql)
{
    db::Query q(db.connection());
    q.prepare(sql);
    q.execute();
    const QString v = q.next() ? q.value(0).asText() : QString();
    q.close();
    return v;
}

class StoppedRun : public ::testing::Test {
protected:
    StoppedRun()
        : db(QStringLiteral("stopped-run"))
        , root(testsupport::tempDir(QStringLiteral("stopped-run")))
    {
        db.addClientAndEntities();
        for (const char* sub : {"programa", "dados", "saida", "padroes"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        fixture::writeDemoStandardFiles(root + "/padroes/");
        gentest::writeFile(root + "/padroes/ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        env.connection = &db.connection();
        env.programFolder = root + "/programa/";
        env.dataFolder = root + "/dados/";
        env.standardFilesFolder = [this] { return root + "/padroes/"; };
        env.packets = &gentest::packets();
        driver = std::make_unique<GenerationDriver>(env, view);
        folder = root + "/saida/" + loadFolderName(LoadType::Monthly, monthItem(5)) + "/";
    }

    RunRequest request() const
    {
        // The two layouts of the tests; the others are not ticked.
        RunRequest r = gentest::runRequest(LoadType::Monthly, root + "/saida/", [](const QString& item) {
            return QStringList{"ADIANTAMENTO", "AGENCIA"}.contains(itemLayoutName(item));
        });
        r.options.validateResourceSources = false;
        return r;
    }

    // The folder of an earlier run: both layout files and their true hash list.
    void earlierRun()
    {
        QDir().mkpath(folder);
        gentest::writeFile(folder + "ADIANTAMENTO.XML", "earlier ADIANTAMENTO");
        gentest::writeFile(folder + "AGENCIA.XML", "earlier AGENCIA");
        HashList hashes;
        hashes.addFile("ADIANTAMENTO.XML", folder + "ADIANTAMENTO.XML");
        hashes.addFile("AGENCIA.XML", folder + "AGENCIA.XML");
        hashes.write(folder + HashList::fileName());
        earlierHashList = gentest::readFile(folder + HashList::fileName());
    }

    // Every line of the folder's hash list, when it has one, gives its file
    // the digest the file has.
    void expectNoLyingHashList() const
    {
        const QString path = folder + HashList::fileName();
        if (!QFileInfo::exists(path))
            return;
        for (const QString& line : gentest::readFile(path).split("\r\n", Qt::SkipEmptyParts)) {
            const QString name = line.section(';', 0, 0);
            EXPECT_EQ(line.section(';', 1).toStdString(), md5HexOfFile(folder + name).value_or("missing").toStdString())
                << name.toStdString();
        }
    }

    QString logText() const { return gentest::readFile(env.programFolder + "LOG_ERROS.XML"); }

    gentest::TestDb db;
    QString root;
    QString folder;
    QString earlierHashList;
    DriverEnvironment env;
    gentest::RecordingView view;
    gentest::ScriptedMessages messages;
    std::unique_ptr<GenerationDriver> driver;
};

// The advance layout with one attachment, CONTAC_201505_00023.PDF, copied
// from the NOTAS folder.
LayoutDescription advanceWithAttachment()
{
    return LayoutDescription{
        .name = "ADIANTAMENTO",
        .sources = {{.sql = [](const RunContext&) {
            return QStringLiteral("SELECT 1 AS EMPRESA, 'CONTAC_201505_00023.PDF' AS ARQUIVO FROM RDB$DATABASE");
        }}},
        .attachment = AttachmentName{.column = "ARQUIVO"},
        .steps = {copyFromNotes("NOTAS", always(), false, "Lançto. Manual > 15.05 Acompanhamento de Contrato")},
        .columns = {{"ADT_Arquivo", text(30), attachment()}},
    };
}

} // namespace

TEST_F(StoppedRun, AFailureInsideALayoutKeepsTheEarlierFilesAndTheirHashList)
{
    earlierRun();
    // The database fails while the first layout reads its rows.
    ProducerRegistry::Override advanceOverride("ADIANTAMENTO", [](LayoutMachinery& m) {
        m.setLayoutFile("ADIANTAMENTO.XML");
        if (m.beginLayout())
            throw std::runtime_error("database file appears corrupt (page 1234)");
    });
    ProducerRegistry::Override branchOverride(AgencyLayout);

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Failed);
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    EXPECT_EQ(gentest::readFile(folder + "AGENCIA.XML"), "earlier AGENCIA");
    // Nothing changed: the earlier list still tells the truth, and stays.
    EXPECT_EQ(gentest::readFile(folder + HashList::fileName()), earlierHashList);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 3);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              "Erro na Geração dos Arquivos!\r\rDescrição do Erro: database file appears corrupt (page 1234)");
    EXPECT_TRUE(logText().contains("database file appears corrupt (page 1234)"));
    EXPECT_TRUE(logText().contains("ADIANTAMENTO.XML"));
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_TRUE(view.rows[0].failed);
    EXPECT_FALSE(driver->isRunning());
}

// A connection the server ended (restarted) fails every later statement:
// the failure says what the program around the run gives to do then, after
// the explanation and before the engine's lines.
TEST_F(StoppedRun, AConnectionTheServerEndedFailsTheRunSayingWhatToDo)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride("ADIANTAMENTO", [](LayoutMachinery& m) {
        m.setLayoutFile("ADIANTAMENTO.XML");
        if (m.beginLayout())
            throw db::Error({QStringLiteral("Error reading data from the connection.")}, -902, 335544726L);
    });
    env.lostConnectionAdvice = QStringLiteral("Feche o programa e abra-o novamente.");
    const RunSummary s = GenerationDriver(env, view).run(request());
    EXPECT_EQ(s.end, RunEnd::Failed);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    const QString said = messages.service().last().text;
    EXPECT_TRUE(said.startsWith("Erro na Geração dos Arquivos!\r\rDescrição do Erro: A conexão com o servidor do banco "
                                "de dados foi perdida: o servidor foi parado ou reiniciado, ou a rede deixou de "
                                "alcançá-lo.\rFeche o programa e abra-o novamente.\n\n"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("Error reading data from the connection.")) << said.toStdString();
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
}

TEST_F(StoppedRun, AFullDiskStopsWithTheSystemReasonAndKeepsWhatItHadNotReplaced)
{
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    ProducerRegistry::Override branchOverride(AgencyLayout);
    struct Case {
        QString file;   // the file the disk fills up in
        qint64 room;    // bytes it still takes of it
    };
    const Case cases[] = {{"ADIANTAMENTO.XML", 0}, {"ADIANTAMENTO.XML", 100}, {"AGENCIA.XML", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " after " + std::to_string(c.room) + " bytes");
        QDir(folder).removeRecursively();
        earlierRun();
        messages.service().clear();
        const testsupport::FillingDisk disk(c.file, c.room);

        const RunSummary s = driver->run(request());
        EXPECT_EQ(s.end, RunEnd::Failed);
        // The layout the disk filled up in keeps the earlier file; so does
        // every later one; an earlier layout has its new, whole file.
        EXPECT_EQ(gentest::readFile(folder + c.file), c.file == "AGENCIA.XML" ? "earlier AGENCIA" : "earlier ADIANTAMENTO");
        EXPECT_EQ(gentest::readFile(folder + "AGENCIA.XML"), "earlier AGENCIA");
        if (c.file == "AGENCIA.XML") {
            EXPECT_TRUE(gentest::readFile(folder + "ADIANTAMENTO.XML").contains("<ROWDATA>"));
        }
        // No half-written file is left behind.
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(HashList::fileName());
        EXPECT_EQ(files, (QStringList{"ADIANTAMENTO.XML", "AGENCIA.XML"}));
        expectNoLyingHashList();

        const QString expected = "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(folder + c.file)
                                 + "\". Não há espaço no disco.";
        // The earlier hash list went before the first file was to be
        // replaced: the folder needs a run that reaches its end.
        const QString hashListGone = removedHashListText(folder + HashList::fileName());
        ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
        EXPECT_EQ(messages.service().last().text.toStdString(),
                  ("Erro na Geração dos Arquivos!\r\rDescrição do Erro: " + expected + "\r\r" + hashListGone).toStdString());
        EXPECT_TRUE(logText().contains(expected.toHtmlEscaped())) << logText().toStdString();
        EXPECT_TRUE(logText().contains(hashListGone.toHtmlEscaped())) << logText().toStdString();
    }
}

// An attachment copied on a disk that fills up is an error of its layout,
// named with the file and the reason in the log: the layout's file is not
// written, and the earlier copy goes with the earlier file (no attachment is
// left for a file that is not there); the run ends with its errors, never
// with a success.
TEST_F(StoppedRun, AnAttachmentCopiedOnAFullDiskIsAnErrorOfItsLayout)
{
    const LayoutDescription withAttachment = advanceWithAttachment();
    ProducerRegistry::Override advanceOverride(withAttachment);
    ProducerRegistry::Override branchOverride(AgencyLayout);
    earlierRun();
    const QString source = root + "/dados/NOTAS/CONTAC_201505_00023.PDF";
    QDir().mkpath(root + "/dados/NOTAS");
    gentest::writeFile(source, QByteArray(81, 'n'));
    gentest::writeFile(folder + "CONTAC_201505_00023.PDF", "earlier copy");
    const testsupport::FillingDisk disk("CONTAC_201505_00023.PDF", 0);

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Completed);
    EXPECT_FALSE(QFileInfo::exists(folder + "CONTAC_201505_00023.PDF"));
    EXPECT_FALSE(QFileInfo::exists(folder + "ADIANTAMENTO.XML"));
    for (const QString& text : messages.texts())
        EXPECT_FALSE(text.contains("Sucesso")) << text.toStdString();
    EXPECT_TRUE(messages.service().last().text.startsWith("Existem Arquivos Gerados com Erro!"))
        << gentest::lines(messages.texts());
    const QString expected = "Não foi possível copiar o arquivo \"" + source + "\" para \"" + folder
        + "CONTAC_201505_00023.PDF\". Não há espaço no disco.";
    EXPECT_TRUE(logText().contains(expected.toHtmlEscaped())) << logText().toStdString();
}

// A source attachment that cannot be copied (a pipe, which is not opened:
// the run would wait on it forever, deaf to a request to end; a folder; a
// file this user may not read) is an error of its layout naming it, and the
// run goes on. The layout's file is withheld, and so is the attachment: the
// copy of an earlier run goes with the earlier file.
TEST_F(StoppedRun, AnAttachmentThatCannotBeCopiedIsAnErrorOfItsLayout)
{
    const LayoutDescription withAttachment = advanceWithAttachment();
    ProducerRegistry::Override advanceOverride(withAttachment);
    ProducerRegistry::Override branchOverride(AgencyLayout);
    earlierRun();
    const QString source = root + "/dados/NOTAS/CONTAC_201505_00023.PDF";
    const QString copy = folder + "CONTAC_201505_00023.PDF";
    QDir().mkpath(root + "/dados/NOTAS");
    const struct {
        const char* what;
        std::function<void()> make;
        QString reason;   // empty: not compared
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0); },
         "A origem não é um arquivo comum: é um pipe (FIFO)."},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(source)); }, {}},
        {"a file this user may not read",
         [&] {
             gentest::writeFile(source, "nota");
             ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::Permissions()));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gentest::writeFile(folder + "ADIANTAMENTO.XML", "earlier ADIANTAMENTO");
        gentest::writeFile(copy, "earlier copy");
        c.make();
        messages.service().clear();
        RunSummary s;
        {
            std::optional<testsupport::PipeUnblocker> unblocker;
            if (!QFileInfo(source).isFile() && !QFileInfo(source).isDir())   // the pipe
                unblocker.emplace(source);
            const testsupport::EnforcedPermissions permissions;
            if (!permissions.active())
                GTEST_SKIP() << "the file permissions cannot be applied here";
            s = driver->run(request());
        }
        EXPECT_EQ(s.end, RunEnd::Completed);
        EXPECT_FALSE(QFileInfo::exists(folder + "ADIANTAMENTO.XML"));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_TRUE(messages.service().last().text.startsWith("Existem Arquivos Gerados com Erro!"))
            << gentest::lines(messages.texts());
        const QString expected = "Não foi possível copiar o arquivo \"" + source + "\" para \"" + copy + "\". " + c.reason;
        EXPECT_TRUE(logText().contains(expected.toHtmlEscaped())) << logText().toStdString();
        QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(source);
        QDir().rmdir(source);
    }
}

// The run's choices that cannot be saved in the year data folder stop the
// run before any layout, with the file and the reason.
TEST_F(StoppedRun, ChoicesThatCannotBeSavedStopTheRun)
{
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    ProducerRegistry::Override branchOverride(AgencyLayout);
    earlierRun();
    const testsupport::FillingDisk disk("TCEMTPARAM.INI", 0);

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Failed);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não foi possível gravar o arquivo \""
               + QDir::toNativeSeparators(root + "/dados/TCEMTPARAM.INI") + "\". Não há espaço no disco.")
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(root + "/dados/TCEMTPARAM.INI"));
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    EXPECT_EQ(gentest::readFile(folder + HashList::fileName()), earlierHashList);
}

// Another run's hold on a load-type folder, in another process.
TEST(RunLockHolder, DISABLED_Hold)
{
    if (!testsupport::holdLockOfEnvironment())
        GTEST_SKIP() << "started by StoppedRun only";
}

TEST_F(StoppedRun, ASecondRunIntoTheSameFolderIsRefusedAtOnceAndChangesNothing)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    ProducerRegistry::Override branchOverride(AgencyLayout);
    const QString lockPath = folder + GenerationDriver::lockFileName();

    // Another run (another process) holds the folder.
    QProcess other;
    ASSERT_TRUE(testsupport::startLockHolder(other, lockPath, "RunLockHolder.DISABLED_Hold"));
    const QByteArray lockBefore = gentest::readFile(lockPath).toUtf8();

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Refused);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    const QString text = messages.service().last().text;
    EXPECT_TRUE(text.startsWith("Já existe uma geração de arquivos em andamento nesta pasta:\r"
                                + QDir::toNativeSeparators(folder) + "\r\rComputador: " + FolderLock::hostName()
                                + "\rProcesso: " + QString::number(other.processId()) + "\rIniciada em: "))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Nenhum arquivo foi alterado. Aguarde o fim dessa geração e volte a executar esta rotina."))
        << text.toStdString();
    EXPECT_EQ(messages.service().last().caption, "Atenção");
    // Nothing changed: the files, the hash list, the other run's lock; no
    // log was begun and no layout listed.
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    EXPECT_EQ(gentest::readFile(folder + "AGENCIA.XML"), "earlier AGENCIA");
    EXPECT_EQ(gentest::readFile(folder + HashList::fileName()), earlierHashList);
    EXPECT_EQ(gentest::readFile(lockPath).toUtf8(), lockBefore);
    EXPECT_FALSE(QFileInfo::exists(env.programFolder + "LOG_ERROS.XML"));
    EXPECT_TRUE(view.rows.empty());

    // The other run dies without releasing it: its lock is stale and the
    // next run takes it over, says in its log whose run it was and that the
    // folder held a mix of files until now, and releases it at its end.
    const qint64 otherPid = other.processId();
    other.kill();   // SIGKILL: the holder ends without releasing
    ASSERT_TRUE(other.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    const QString otherStarted = QFileInfo(lockPath).lastModified().toString("dd/MM/yyyy HH:mm:ss");
    messages.service().clear();
    const RunSummary takeover = driver->run(request());
    EXPECT_EQ(takeover.end, RunEnd::Completed) << gentest::lines(messages.texts());
    EXPECT_EQ(takeover.warnings, 1);
    ASSERT_FALSE(driver->log().entries().empty());
    const LogEntry& interrupted = driver->log().entries().front();
    EXPECT_EQ(interrupted.status, LogStatus::Warning);
    EXPECT_EQ(interrupted.file, "TODOS");
    EXPECT_EQ(interrupted.description.toStdString(),
              ("A geração anterior nesta pasta foi interrompida antes do fim (Computador: " + FolderLock::hostName()
               + ", Processo: " + QString::number(otherPid) + ", Iniciada em: " + otherStarted
               + "). Até o fim desta geração, a pasta contém arquivos dessa geração interrompida misturados aos de "
                 "gerações anteriores.")
                  .toStdString());
    EXPECT_TRUE(logText().contains("foi interrompida antes do fim"));
    EXPECT_EQ(messages.service().last().text, "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!");
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_TRUE(gentest::readFile(folder + "AGENCIA.XML").contains("<ROWDATA>"));
    expectNoLyingHashList();
    EXPECT_TRUE(QFileInfo::exists(folder + HashList::fileName()));
}

// A run that takes over a dead run's lock but stops before its log begins
// says in a box what its log would have said: the lock goes with it, and
// the folder still holds the interrupted run's files.
TEST_F(StoppedRun, ATakeoverOfADeadRunsLockIsSaidAlsoWhenTheRunStopsBeforeItsLog)
{
    earlierRun();
    const QString lockPath = folder + GenerationDriver::lockFileName();
    QProcess other;
    ASSERT_TRUE(testsupport::startLockHolder(other, lockPath, "RunLockHolder.DISABLED_Hold"));
    const qint64 otherPid = other.processId();
    other.kill();
    ASSERT_TRUE(other.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    db.exec("UPDATE CADCLI SET ZEVAZ_NIVELDETALHA = NULL");

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Stopped);
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 2) << gentest::lines(texts);
    EXPECT_TRUE(texts[0].startsWith("Nivel de Detalhamento não informado!"));
    EXPECT_TRUE(texts[1].startsWith("A geração anterior nesta pasta foi interrompida antes do fim (Computador: "
                                    + FolderLock::hostName() + ", Processo: " + QString::number(otherPid)))
        << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith("volte a executar a rotina com todos os layouts marcados.")) << texts[1].toStdString();
    EXPECT_EQ(messages.service().last().caption, "Atenção");
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_EQ(gentest::readFile(folder + "AGENCIA.XML"), "earlier AGENCIA");
}

// A lock of another machine, also one of this machine's name but another
// identity, is never judged from here: the refusal says how to end the wait.
TEST_F(StoppedRun, ALockOfAnotherMachineIsRefusedWithTheWayOn)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    const QString lockPath = folder + GenerationDriver::lockFileName();
    const struct {
        QString host;
        QString says;
    } cases[] = {
        {"OUTRA-MAQUINA", "Se não houver geração em andamento no computador OUTRA-MAQUINA, exclua"},
        {FolderLock::hostName(), "Se não houver geração em andamento no computador " + FolderLock::hostName()
                                     + " (outro computador com o mesmo nome deste), exclua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        // A process number no process has: only the machine tells it apart.
        gentest::writeFile(lockPath, "999999999\nzevaz\n" + c.host.toUtf8() + "\noutra-identidade\n\n");
        messages.service().clear();
        EXPECT_EQ(driver->run(request()).end, RunEnd::Refused);
        ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
        EXPECT_TRUE(messages.service().last().text.endsWith(
            c.says + " o arquivo GERACAO_EM_ANDAMENTO.LCK desta pasta e volte a executar a rotina."))
            << messages.service().last().text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(lockPath));
    }
    QFile::remove(lockPath);
}

// A lock whose process of this machine is another user's, which this user
// may not look at, and that keeps the file's locks (as a run does) may be a
// run: the refusal says so and how to tell, and leaves the file.
TEST_F(StoppedRun, ALockOfAnotherUsersProcessSaysHowToTellARunFromAStaleFile)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    const QString lockPath = folder + GenerationDriver::lockFileName();
    QProcess other;
    if (!testsupport::startAsOtherUser(other, "/bin/sleep", {"60"}))
        GTEST_SKIP() << "no process of another user can be started here";
    const QString pid = QString::number(other.processId());
    gentest::writeFile(lockPath, pid.toUtf8() + "\nzevaz\n" + FolderLock::hostName().toUtf8() + "\n"
                                     + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n");
    const QByteArray record = gentest::readFile(lockPath).toUtf8();
    const int held = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    RunSummary s;
    {
        const testsupport::EnforcedPermissions enforced;
        ASSERT_TRUE(enforced.active());
        s = driver->run(request());
    }
    ::close(held);
    other.kill();
    other.waitForFinished(30000);
    EXPECT_EQ(s.end, RunEnd::Refused);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_TRUE(messages.service().last().text.endsWith(
        "Nenhum arquivo foi alterado. Aguarde o fim dessa geração e volte a executar esta rotina.\rO processo " + pid
        + " deste computador é de outro usuário, e este usuário não pode ver qual programa ele executa: como ele "
          "começou antes do horário acima, pode ser essa geração. Peça ao administrador do computador que verifique o "
          "processo " + pid + " (por exemplo, com o comando \"ps -o user,lstart,args -p " + pid + "\"); se ele não for "
          "uma geração de arquivos, exclua o arquivo GERACAO_EM_ANDAMENTO.LCK desta pasta e volte a executar a rotina."))
        << messages.service().last().text.toStdString();
    EXPECT_EQ(gentest::readFile(lockPath).toUtf8(), record);
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    QFile::remove(lockPath);
}

// A lock file that records nobody stops the run with the file's full path
// and the way on: delete it when no run is going on.
TEST_F(StoppedRun, ALockFileThatCannotBeReadIsNamedWithTheWayOn)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    const QString lockPath = folder + GenerationDriver::lockFileName();
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x01\x02\x03")}) {
        SCOPED_TRACE(bytes.toStdString());
        gentest::writeFile(lockPath, bytes);
        messages.service().clear();
        EXPECT_EQ(driver->run(request()).end, RunEnd::Refused);
        ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
        EXPECT_EQ(messages.service().last().text.toStdString(),
                  ("Não foi possível ler o arquivo de controle da geração:\r" + QDir::toNativeSeparators(lockPath)
                   + "\r\rO arquivo está vazio ou danificado, e por isso não se sabe se há uma geração de arquivos em "
                     "andamento nesta pasta.\r\rNenhum arquivo foi alterado. Se não houver geração em andamento nesta "
                     "pasta (em nenhum computador), exclua o arquivo GERACAO_EM_ANDAMENTO.LCK e volte a executar a "
                     "rotina.")
                      .toStdString());
        EXPECT_EQ(messages.service().last().caption, "Atenção");
        EXPECT_EQ(gentest::readFile(lockPath).toLatin1(), bytes);
        EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
        EXPECT_FALSE(QFileInfo::exists(env.programFolder + "LOG_ERROS.XML"));
    }
    // Deleted as the message says, the next run goes on.
    QFile::remove(lockPath);
    EXPECT_EQ(driver->run(request()).end, RunEnd::Completed) << gentest::lines(messages.texts());
    EXPECT_TRUE(gentest::readFile(folder + "ADIANTAMENTO.XML").contains("<ROWDATA>"));
}

// A run that makes the load-type folder for its lock and writes nothing
// there leaves no folder behind.
TEST_F(StoppedRun, ARunThatWritesNothingLeavesNoFolderOfItsOwn)
{
    RunRequest r = request();
    r.options.hashList = false;
    for (LayoutChoice& c : r.choices)
        c.ticked = false;
    EXPECT_EQ(driver->run(r).end, RunEnd::Completed) << gentest::lines(messages.texts());
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Nor does a run whose lock file cannot be made: here the load-type
    // folder's path leaves no room for the lock file's name.
    QString base = root + "/fundo";
    const QString loadFolder = loadFolderName(LoadType::Monthly, monthItem(5));
    const qsizetype wanted = 4080 - loadFolder.size() - 1;
    while (base.size() + 1 < wanted)
        base += "/" + QString(std::min<qsizetype>(200, wanted - base.size() - 1), QLatin1Char('p'));
    ASSERT_TRUE(QDir().mkpath(base));
    RunRequest deep = request();
    deep.outputFolder = base + "/";
    messages.service().clear();
    EXPECT_EQ(driver->run(deep).end, RunEnd::Failed) << gentest::lines(messages.texts());
    EXPECT_TRUE(messages.texts().join("\n").contains("GERACAO_EM_ANDAMENTO.LCK: o nome é longo demais"))
        << gentest::lines(messages.texts());
    EXPECT_FALSE(QFileInfo::exists(base + "/" + loadFolder));
}

// While another user's transaction holds a row a fix-up changes, the run
// says at once that it waits and for which register, in its partial caption
// and to its view (which the unattended tool prints); it keeps taking its
// events, and goes on once that transaction ends, saying so, or stops on a
// cancel.
TEST_F(StoppedRun, FixUpsSayAtOnceWhichRegisterTheyWaitFor)
{
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    const auto waitText = gentest::heldRowWaitText;
    const struct {
        const char* what;
        QStringList prepare;   // committed before each run: a row for the fix-up to change
        QString hold;          // the other user's statement, left uncommitted
        QString heldRegister;
        QString valueQuery = {};   // what the fix-up changes, where the case looks at it
        QString keptOnCancel = {};
        QString afterWait = {};
    } cases[] = {
        {"client record", {"UPDATE CADCLI SET ZEVAZ_CONTA = 'X'"}, "UPDATE CADCLI SET MEXER = MEXER",
         "o registro do cliente (tabela CADCLI)", "SELECT ZEVAZ_CONTA FROM CADCLI", "X", "C"},
        {"organs",
         {"DELETE FROM TABORGAO WHERE EMPRESA = 99",
          "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (99, '1', '123', 'LONGO')"},
         "UPDATE TABORGAO SET NOME = 'EM EDICAO' WHERE EMPRESA = 99", "o cadastro de órgãos (tabela TABORGAO)"},
        {"documents",
         {"DELETE FROM ZEVAZ_DOCDIVERSOS",
          "INSERT INTO ZEVAZ_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA) VALUES (1, '10', '2015', '05')",
          "INSERT INTO ZEVAZ_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA) VALUES (2, '10', '2015', '05')"},
         "UPDATE ZEVAZ_DOCDIVERSOS SET DD_NUMERO = DD_NUMERO WHERE CODIGO = 2",
         "o cadastro de documentos diversos (tabela ZEVAZ_DOCDIVERSOS)"},
    };
    db::Connection other;
    other.open(testsupport::paramsFor(db.path()));
    for (const auto& c : cases) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (cancel ? ", cancelled while waiting" : ", the other user commits"));
            for (const QString& statement : c.prepare)
                db.exec(statement);
            messages.service().clear();
            view.waits.clear();
            other.startTransaction();
            other.execute(c.hold);
            int waitingRounds = 0;
            gentest::watchHeldRowWait(
                view, c.heldRegister, waitingRounds,
                [&] {
                    if (cancel)
                        driver->requestCancel();
                    else
                        other.commit();
                },
                [&] { EXPECT_EQ(view.partialCaption, waitText(c.heldRegister)); });
            const RunSummary s = driver->run(request());
            view.onEvents = nullptr;
            EXPECT_GE(waitingRounds, 5);
            if (cancel) {
                other.rollback();
                EXPECT_EQ(s.end, RunEnd::Stopped);
                EXPECT_TRUE(messages.service().last().text.startsWith("Geração Cancelada!\r"))
                    << gentest::lines(messages.texts());
                // Said once however many tries, and no end of a wait given up.
                EXPECT_EQ(view.waits, QStringList{waitText(c.heldRegister)});
                EXPECT_FALSE(QFileInfo::exists(folder + "ADIANTAMENTO.XML"));
                if (!c.valueQuery.isEmpty()) {
                    EXPECT_EQ(scalarText(db, c.valueQuery), c.keptOnCancel);
                }
            } else {
                EXPECT_EQ(s.end, RunEnd::Completed) << gentest::lines(messages.texts());
                EXPECT_EQ(messages.service().last().text, "Arquivos Gerados com Sucesso!");
                EXPECT_EQ(view.waits, QStringList({waitText(c.heldRegister), gentest::HeldRowWaitEndedText}));
                if (!c.valueQuery.isEmpty()) {
                    EXPECT_EQ(scalarText(db, c.valueQuery), c.afterWait);
                }
                QDir(folder).removeRecursively();
            }
        }
    }
    db.exec("UPDATE CADCLI SET ZEVAZ_CONTA = 'C'");
}

// A year data folder that is not there (KORV.INI's folder key empty, relative
// or wrong) fails the run with the file it could not write, where the folder
// comes from and what to put there; the failure is counted, in the summary
// (which the unattended tool prints) and in the window's counter. One that is
// there and refuses the file says why, and one that this user may not write
// in that every run writes there.
TEST_F(StoppedRun, AMissingDataFolderIsTracedToItsKeyAndCounted)
{
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    env.dataFolder = root + "/nao-existe/ARQ2015/";
    env.dataFolderOrigin = "A pasta de dados do exercício é a pasta ARQ2015 dentro da pasta informada na chave ...";
    GenerationDriver elsewhere(env, view);
    const RunSummary s = elsewhere.run(request());
    EXPECT_EQ(s.end, RunEnd::Failed);
    EXPECT_EQ(s.errors, 1);
    EXPECT_EQ(view.errorCaption, "1 Erro Encontrado.");
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não foi possível criar o arquivo \""
               + QDir::toNativeSeparators(env.dataFolder + "TCEMTPARAM.INI")
               + "\". A pasta onde ele seria criado não existe.\r" + env.dataFolderOrigin)
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(root + "/nao-existe"));

    // A data folder that is there but refuses the file is no setting to mend:
    // the reason alone.
    env.dataFolder = root + "/dados/";
    gentest::writeFile(env.dataFolder + "TCEMTPARAM.INI", "[ZEVAZ]\r\n");
    ASSERT_TRUE(QFile::setPermissions(env.dataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(env.dataFolder + "TCEMTPARAM.INI", QFileDevice::ReadOwner));
    messages.service().clear();
    RunSummary refused;
    {
        const testsupport::EnforcedPermissions enforced;
        if (!enforced.active()) GTEST_SKIP() << "permissions cannot be enforced here";
        refused = GenerationDriver(env, view).run(request());
    }
    QFile::setPermissions(env.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(refused.end, RunEnd::Failed);
    EXPECT_EQ(refused.errors, 1);
    EXPECT_FALSE(messages.service().last().text.contains("chave")) << gentest::lines(messages.texts());

    // A folder that takes no new file, as a shared year folder that this
    // user may not write: every workstation's run writes there, said so.
    QFile::remove(env.dataFolder + "TCEMTPARAM.INI");
    ASSERT_TRUE(QFile::setPermissions(env.dataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    messages.service().clear();
    {
        const testsupport::EnforcedPermissions enforced;
        refused = GenerationDriver(env, view).run(request());
    }
    QFile::setPermissions(env.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(refused.end, RunEnd::Failed);
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não foi possível criar o arquivo \""
               + QDir::toNativeSeparators(env.dataFolder + "TCEMTPARAM.INI")
               + "\". Permissão negada.\rEste usuário não tem permissão de gravação na pasta de dados do exercício, "
                 "onde cada geração, de qualquer estação de trabalho, grava o arquivo TCEMTPARAM.INI com as escolhas "
                 "da janela de geração. Peça ao administrador que dê a este usuário (ou a um grupo de que ele faça "
                 "parte) permissão de gravação nessa pasta e volte a executar a rotina.")
                  .toStdString());
}

// A fix-up that fails (not for a lock) stops the run with its message: no
// success is reported and no file written.
TEST_F(StoppedRun, AFailedFixUpStopsTheRun)
{
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    db.exec("UPDATE CADCLI SET ZEVAZ_CONTA = 'X'");
    db.exec("CREATE EXCEPTION E_TESTE_AJUSTE 'ajuste recusado'");
    db.exec("CREATE TRIGGER T_TESTE_AJUSTE FOR CADCLI BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_AJUSTE; END");

    const RunSummary s = driver->run(request());
    EXPECT_EQ(s.end, RunEnd::Stopped);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text, "Erro no processo de gravação do registro.\rTente Novamente!");
    EXPECT_FALSE(QFileInfo::exists(folder + "ADIANTAMENTO.XML"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A lock file the system does not let this user read, and something that is
// no file in its place (a pipe, which would hold the run forever), stop the
// run each with its own cause and the file's full path; nothing is changed.
TEST_F(StoppedRun, ALockFileRefusedToThisUserOrNoFileIsSaidAsSuch)
{
    earlierRun();
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    const QString lockPath = folder + GenerationDriver::lockFileName();
    const QString native = QDir::toNativeSeparators(lockPath);

    gentest::writeFile(lockPath, "1\nzevaz\nOUTRA-MAQUINA\n");
    ASSERT_TRUE(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
    messages.service().clear();
    RunEnd end;
    {
        const testsupport::EnforcedPermissions enforced;
        if (!enforced.active()) GTEST_SKIP() << "permissions cannot be enforced here";
        end = driver->run(request()).end;
    }
    EXPECT_EQ(end, RunEnd::Refused);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("Não foi possível ler o arquivo de controle da geração:\r" + native
               + "\r\rO sistema não permitiu ler o arquivo (permissão negada), e por isso não se sabe se há uma "
                 "geração de arquivos em andamento nesta pasta.\r\rNenhum arquivo foi alterado. Dê a este usuário "
                 "permissão de leitura no arquivo ou, se não houver geração em andamento nesta pasta (em nenhum "
                 "computador), exclua o arquivo GERACAO_EM_ANDAMENTO.LCK e volte a executar a rotina.")
                  .toStdString());
    QFile::remove(lockPath);

    ASSERT_EQ(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
    messages.service().clear();
    {
        const testsupport::PipeUnblocker unblocker(lockPath);
        end = driver->run(request()).end;
    }
    EXPECT_EQ(end, RunEnd::Refused);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("O arquivo de controle da geração não é um arquivo comum:\r" + native
               + "\r\rNo lugar dele há um pipe (FIFO), que a geração não lê. Nenhum arquivo foi alterado. Remova-o "
                 "desta pasta e volte a executar a rotina.")
                  .toStdString());
    EXPECT_EQ(messages.service().last().caption, "Atenção");
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    EXPECT_FALSE(QFileInfo::exists(env.programFolder + "LOG_ERROS.XML"));
    QFile::remove(lockPath);
}

// A lock file far larger than any record is refused unread, with its size.
TEST_F(StoppedRun, ALockFileLargerThanAnyRecordIsRefusedWithItsSize)
{
    earlierRun();
    const QString lockPath = folder + GenerationDriver::lockFileName();
    gentest::writeFile(lockPath, "1234\n");
    ASSERT_TRUE(QFile::resize(lockPath, qint64(256) << 20));   // sparse
    EXPECT_EQ(driver->run(request()).end, RunEnd::Refused);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text.toStdString(),
              ("Não foi possível ler o arquivo de controle da geração:\r" + QDir::toNativeSeparators(lockPath)
               + "\r\rO arquivo tem 268.435.456 bytes, mais do que um arquivo de controle tem (até 4.096 bytes), e "
                 "por isso não se sabe se há uma geração de arquivos em andamento nesta pasta.\r\rNenhum arquivo foi "
                 "alterado. Se não houver geração em andamento nesta pasta (em nenhum computador), exclua o arquivo "
                 "GERACAO_EM_ANDAMENTO.LCK e volte a executar a rotina.")
                  .toStdString());
    EXPECT_EQ(QFileInfo(lockPath).size(), qint64(256) << 20);
    EXPECT_EQ(gentest::readFile(folder + "ADIANTAMENTO.XML"), "earlier ADIANTAMENTO");
    QFile::remove(lockPath);
}

// Court files of an earlier run replaced by symbolic links (to another file
// of the user, to nothing): the run replaces each link by its new file and
// never writes through it; the hash list gives the files it wrote.
TEST_F(StoppedRun, ALinkInPlaceOfACourtFileIsReplacedAndItsTargetKept)
{
    earlierRun();
    const QString userFile = root + "/documento-do-usuario.txt";
    gentest::writeFile(userFile, "do usuário");
    QFile::remove(folder + "ADIANTAMENTO.XML");
    QFile::remove(folder + "AGENCIA.XML");
    ASSERT_TRUE(QFile::link(userFile, folder + "ADIANTAMENTO.XML"));
    ASSERT_TRUE(QFile::link(root + "/nao-existe/AGENCIA.XML", folder + "AGENCIA.XML"));

    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    ProducerRegistry::Override agencyOverride(AgencyLayout);
    EXPECT_EQ(driver->run(request()).end, RunEnd::Completed) << gentest::lines(messages.texts());
    EXPECT_EQ(gentest::readFile(userFile), "do usuário");
    EXPECT_FALSE(QFileInfo::exists(root + "/nao-existe"));
    for (const char* name : {"ADIANTAMENTO.XML", "AGENCIA.XML"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(QFileInfo(folder + name).isSymLink());
        EXPECT_TRUE(gentest::readFile(folder + name).contains("<ROWDATA>"));
    }
    expectNoLyingHashList();
}

// The temporary files a killed run left before their rename are removed by
// the next run, which says how many in its log; the user's own files in the
// folder stay.
TEST_F(StoppedRun, TemporaryFilesOfAKilledRunAreRemovedByTheNextRun)
{
    earlierRun();
    gentest::writeFile(folder + ".zevaz-tmp-0123456789abcdef", "meio arquivo");
    gentest::writeFile(folder + "NOTA_DO_USUARIO.PDF", "do usuário");
    ProducerRegistry::Override advanceOverride(AdvanceLayout);
    ProducerRegistry::Override agencyOverride(AgencyLayout);
    EXPECT_EQ(driver->run(request()).end, RunEnd::Completed) << gentest::lines(messages.texts());
    EXPECT_FALSE(QFileInfo::exists(folder + ".zevaz-tmp-0123456789abcdef"));
    EXPECT_EQ(gentest::readFile(folder + "NOTA_DO_USUARIO.PDF"), "do usuário");
    EXPECT_TRUE(logText().contains("Foi removido desta pasta 1 arquivo temporário deixado por uma geração "
                                   "interrompida antes de gravá-lo com o nome definitivo."))
        << logText().toStdString();
}
