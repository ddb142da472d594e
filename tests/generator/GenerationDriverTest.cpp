#include "tests/generator/GenerationTestSupport.h"
#include "fixtures/generator/StandardFilesData.h"
#include "fixtures/generator/RevenueChart.h"
#include "generator/GenerationDriver.h"
#include "generator/GenerationSettings.h"
#include "core/HashList.h"
#include "generator/LayoutLists.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Query.h"
#include "platform/os/DiskSync.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>
#include <optional>
#include <stdexcept>
#include <gtest/gtest.h>

using namespace gen;

namespace {

const LayoutDescription DriverAdvanceLayout = gentest::oneRowLayout(QStringLiteral("ADIANTAMENTO"));
const LayoutDescription DriverBranchLayout =
    gentest::oneRowLayout(QStringLiteral("AGENCIA"), {{LogStatus::Warning, always(), "Aviso de teste", ""}});
const LayoutDescription DriverPlainBranchLayout = gentest::oneRowLayout(QStringLiteral("AGENCIA"));

// The program's packet files on a disk that fills up once the run has begun:
// the log written at the start fits, every later one is refused.
class FillingLogDisk final : public PacketFiles {
public:
    QString writeLayout(const LayoutDataset& dataset, const QString& path) override
    {
        return gentest::packets().writeLayout(dataset, path);
    }
    SourceRows read(const QString& path) override { return gentest::packets().read(path); }
    void writeLog(const GenerationLog& log, const QString& path) override
    {
        if (++logWrites >= failingWrite) {
            if (outOfMemory)
                throw std::bad_alloc();
            throw std::runtime_error("Não há espaço no disco.");
        }
        gentest::packets().writeLog(log, path);
    }
    int logWrites = 0;
    int failingWrite = 2;   // the first is the placeholder of the run under way
    bool outOfMemory = false;   // the write fails as memory that ran out, not as a full disk
};

// The status and description of each entry of a log file.
QStringList logFileEntries(const QString& path)
{
    const SourceRows rows = gentest::packets().read(path);
    QStringList entries;
    for (int r = 0; r < rows.count(); ++r)
        entries << rows.value(r, rows.requireIndex("STATUS")).asText().trimmed() + ": "
                       + rows.value(r, rows.requireIndex("DESCRICAO")).asText().trimmed();
    return entries;
}

// Keeps what the log file held when each box was shown.
class LogAtEachBox final : public msg::MessageService {
public:
    LogAtEachBox(msg::MessageService& answers, QString logFile) : m_answers(answers), m_logFile(std::move(logFile)) {}
    int show(const msg::Request& request) override
    {
        logs << logFileEntries(m_logFile);
        return m_answers.show(request);
    }
    QList<QStringList> logs;

private:
    msg::MessageService& m_answers;
    QString m_logFile;
};

class Driver : public ::testing::Test {
protected:
    Driver()
        : db(QStringLiteral("driver"))
        , root(testsupport::tempDir(QStringLiteral("driver")))
    {
        db.addClientAndEntities();
        for (const char* sub : {"programa", "dados", "saida", "padroes"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        // The court's tables the producers read (the bank layouts' "banco").
        fixture::writeDemoStandardFiles(root + "/padroes/");
        env.connection = &db.connection();
        env.programFolder = root + "/programa/";
        env.dataFolder = root + "/dados/";
        env.standardFilesFolder = [this] { return root + "/padroes/"; };
        env.packets = &gentest::packets();
        // The revenue forecast reads the court revenue codes and needs a forecast.
        gentest::writeFile(root + "/padroes/ESPECIFICACAO_RECEITA.XML", fixture::courtRevenueCodesPacket());
        // The guidelines' law, which every LDO.XML names.
        db.exec("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI) "
                "VALUES (3, '1450', '10.07.2014', 'LDO', 'NV', '2015')");
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATACADASTRO) "
                "VALUES (1, '01450', 2014, '3-Municipal', '06-LDO', '10.07.2014')");
        db.exec("INSERT INTO RECTAB (CODRE, CODRE_ORIGEM, VALIDO, N1, N2, N3, N4, N5, N6, N7) VALUES ('1112.02.00.00', "
                "'1112.02.00.00', 'S', '1.0.0.0.00.00.00', '1.1.0.0.00.00.00', '1.1.1.0.00.00.00', "
                "'1.1.1.2.00.00.00', '1.1.1.2.02.00.00', '1.1.1.2.02.00.00', '1.1.1.2.02.00.00')");
        db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.02.00.00', 100)");
        db.exec("INSERT INTO PREREC (CODRE, TOTAL, VMAIO) VALUES ('1112.02.00.00', 100, 100)");
        // The monthly inventory names the asset commission appointed last.
        db.exec("INSERT INTO PT_COMISSAO_REAV (CODIGO_COM, PORTARIA_COM, DTPORTARIA_COM) VALUES (1, '3', '05.01.2015')");
        driver = std::make_unique<GenerationDriver>(env, view);
    }

    RunRequest request(LoadType load)
    {
        return gentest::runRequest(load, root + "/saida/");
    }

    QString loadFolder(LoadType load) const
    {
        return root + "/saida/" + loadFolderName(load, monthItem(5)) + "/";
    }
    QString lastMessage() const
    {
        const auto& shown = messages.service().shown();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
    QString logFile() const { return env.programFolder + "LOG_ERROS.XML"; }
    Value scalar(const QString& sql)
    {
        db::Query q(db.connection());
        q.prepare(sql);
        q.execute();
        const Value v = q.next() ? q.value(0) : Value();
        q.close();
        return v;
    }

    gentest::TestDb db;
    QString root;
    DriverEnvironment env;
    gentest::RecordingView view;
    gentest::ScriptedMessages messages;
    std::unique_ptr<GenerationDriver> driver;
};

} // namespace

TEST_F(Driver, CleanRunOfEveryLoadType)
{
    // A new organ in May for the monthly load's ORGAO.XML.
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '09', 'OBRAS', '01')");
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, PODER, DOTAC) VALUES (1, 1, '09', 1, 0)");
    db.exec("INSERT INTO DESALD (FICHA, DTLAN) VALUES (1, '12.05.2015')");
    // The planning load requires a plan action, a scheduled transfer and a
    // law registered in January.
    db.exec("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR) VALUES ('2001', 'ACAO', '2', 'UN', 'Produto')");
    db.exec("INSERT INTO CADUNIMEDIDA (SIGLA, ZEVAZ_COD) VALUES ('UN', '01')");
    db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (1, '0001', 1)");
    db.exec("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV) VALUES (1, 1, 1, 1, '02', '2001')");
    db.exec("INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (2, 'À RECEBER', 10)");
    db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATACADASTRO) "
            "VALUES (1, '12527', 2011, '1-Federal', '01-LEI ORDINÁRIA', '05.01.2015')");
    // The guidelines' contingent liabilities, one of every kind.
    for (const int kind : {1, 2, 3, 4, 5, 6, 7, 8, 99})
        db.exec("INSERT INTO ZEVAZ_LDORISCO (CODIGO, TIPO, PASSIVO, VALOR) VALUES (?, ?, 'PASSIVO', 1)", {kind, kind});

    const char* periods[] = {"00", "99", "05", "99", "20", "21", "22", "23", "05"};
    for (int i = 0; i < LoadTypeCount; ++i) {
        const LoadType load = *loadTypeFromIndex(i);
        SCOPED_TRACE(loadTypeText(load).toStdString());
        messages.service().clear();
        const RunSummary s = driver->run(request(load));
        EXPECT_EQ(s.end, RunEnd::Completed);
        // Without tenders by item group the immediate load warns that their file is not needed.
        if (load == LoadType::Immediate) {
            EXPECT_EQ(lastMessage().toStdString(),
                      "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!");
        } else {
            EXPECT_EQ(lastMessage().toStdString(), "Arquivos Gerados com Sucesso!");
            EXPECT_EQ(messages.service().last().caption, "OK");
        }
        EXPECT_EQ(driver->context().loadTypeLabel, loadTypeText(load));
        EXPECT_EQ(driver->context().monthCode, QString::fromLatin1(periods[i]));
        EXPECT_TRUE(QFileInfo::exists(logFile()));
        EXPECT_TRUE(QFileInfo::exists(loadFolder(load) + "HASH_ARQUIVOS_XMLS.TXT"));
        EXPECT_EQ(view.totalDone, view.totalParts);
        EXPECT_FALSE(view.running);
    }
    // The monthly load wrote the organ layout and its digest line.
    const QString monthly = loadFolder(LoadType::Monthly);
    EXPECT_TRUE(QFileInfo::exists(monthly + "ORGAO.XML"));
    // (The warehouse balance, one record in every month, comes first.)
    EXPECT_TRUE(gentest::readFile(monthly + "HASH_ARQUIVOS_XMLS.TXT").startsWith("ALMOXARIFADO.XML;"));
    EXPECT_TRUE(gentest::readFile(monthly + "HASH_ARQUIVOS_XMLS.TXT").contains("\nORGAO.XML;"));
    EXPECT_EQ(driver->context().referenceDateText, "15.05.2015");
    EXPECT_EQ(driver->context().dayCode, "");
    EXPECT_EQ(driver->context().codTce, "1001");
    EXPECT_EQ(driver->context().deductionPrefix1, "95");
    // The choices were saved.
    const GenerationSettings saved = GenerationSettings::read(env.dataFolder);
    EXPECT_EQ(saved.loadIndex, 8);
    EXPECT_EQ(saved.outputFolder, root + "/saida/");
}

TEST_F(Driver, EntryChecksStopBeforeTheDatabaseIsTouched)
{
    db.exec("UPDATE CADCLI SET ZEVAZ_CONTA = 'X'");
    RunRequest r = request(LoadType::Monthly);
    r.entityText.clear();
    EXPECT_EQ(driver->run(r).end, RunEnd::Stopped);
    EXPECT_EQ(lastMessage(), "Selecione a Entidade!");

    r = request(LoadType::Immediate);
    r.referenceDate = "31/02/2015";
    EXPECT_EQ(driver->run(r).end, RunEnd::Stopped);
    EXPECT_EQ(lastMessage(), "Informe a Data de Referência dos Tempestivos!!!");

    r = request(LoadType::Monthly);
    r.outputFolder = root + "/nao-existe/";
    EXPECT_EQ(driver->run(r).end, RunEnd::Stopped);
    EXPECT_EQ(lastMessage(), "Local onde o Arquivo será gerado Inexistente!");

    r = request(LoadType::Monthly);
    r.loadIndex = -1;
    EXPECT_EQ(driver->run(r).end, RunEnd::Stopped);
    EXPECT_EQ(lastMessage(), "Selecione pelo menos 1(um) tipo de arquivo a ser gerado!");

    // A month outside the twelve is refused, never taken for January.
    for (const int month : {-1, 12, 13}) {
        r = request(LoadType::Monthly);
        r.monthIndex = month;
        EXPECT_EQ(driver->run(r).end, RunEnd::Stopped);
        EXPECT_EQ(lastMessage(), "Selecione o Mês!");
    }
    EXPECT_FALSE(QFileInfo::exists(env.dataFolder + "TCEMTPARAM.INI"));

    EXPECT_EQ(scalar("SELECT ZEVAZ_CONTA FROM CADCLI").asText(), "X");
    EXPECT_FALSE(QFileInfo::exists(logFile()));
}

TEST_F(Driver, FixUpsRunOnceTheEntriesAreRight)
{
    db.exec("UPDATE CADCLI SET ZEVAZ_CONTA = 'X'");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '123', 'CODIGO LONGO')");
    for (int code : {3, 1, 2})
        db.exec("INSERT INTO ZEVAZ_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA) "
                "VALUES (?, '10', '2015', '05')",
                {code});
    db.exec("INSERT INTO ZEVAZ_DOCDIVERSOS (CODIGO, DD_NUMERO, DD_EXERCICIO, DD_MESCOMPETENCIA) "
            "VALUES (4, 'O''Brien', '2015', '05')");
    // Before they run, the window says that they may wait for another user.
    QStringList shownBeforeFixUps;
    view.onEvents = [&] {
        if (view.partialCaption.startsWith("Ajustando o Banco de Dados"))
            shownBeforeFixUps << scalar("SELECT ZEVAZ_CONTA FROM CADCLI").asText();
    };
    EXPECT_EQ(driver->run(request(LoadType::Monthly)).end, RunEnd::Completed);
    EXPECT_EQ(shownBeforeFixUps, QStringList({"X", "C"}));   // the client fix-up, then the documents'
    EXPECT_EQ(scalar("SELECT ZEVAZ_CONTA FROM CADCLI").asText(), "C");
    EXPECT_EQ(scalar("SELECT ORGAO FROM TABORGAO").asText(), "12");
    EXPECT_EQ(scalar("SELECT LIST(CODIGO) FROM (SELECT CODIGO FROM ZEVAZ_DOCDIVERSOS ORDER BY CODIGO)").asText(), "1,4");
}

TEST_F(Driver, CheckThatStopsTheRunRunsNoProducer)
{
    db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '321100000')");
    db.exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (1, 1, '15', '01', NULL, '1')");
    db.exec("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (2, 1, '16', '01', NULL, '1')");
    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Stopped);
    EXPECT_EQ(lastMessage().toStdString(),
              "Existem Empenhos de Restos à Pagar sem a Categoria Econômica do Exercício Anterior!!!\r\r"
              "Empenhos => 15, 16\r\rVerifique os Empenhos listados e verifique tambem em Configurações > Restos à "
              "Pagar, se esta parametrizado!!!");
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.running);
    // The run's own log, empty: not the placeholder of a run under way.
    EXPECT_TRUE(QFileInfo::exists(logFile()));
    EXPECT_EQ(logFileEntries(logFile()), QStringList());
}

TEST_F(Driver, ErrorOfALoggingCheckRunsNoProducerAndWritesNoHashList)
{
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (1, '1', '01', 'GABINETE')");
    db.exec("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME) VALUES (2, '1', '01', 'CAMARA')");
    const QString hashFile = loadFolder(LoadType::Monthly) + "HASH_ARQUIVOS_XMLS.TXT";
    QDir().mkpath(loadFolder(LoadType::Monthly));
    gentest::writeFile(hashFile, "old");
    ProducerRegistry::Override advanceOverride(DriverAdvanceLayout);

    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Completed);
    EXPECT_EQ(s.errors, 1);
    ASSERT_EQ(driver->log().entries().size(), 1u);
    const LogEntry& e = driver->log().entries()[0];
    EXPECT_EQ(e.description.toStdString(), "Existem códigos de orgãos repetidos ou inválidos. Orgão: 01 REPETIDO.");
    EXPECT_EQ(e.file, "TODOS");
    EXPECT_EQ(e.loadType, "CARGA MENSAL");   // the run's own load type, set before any check
    EXPECT_EQ(e.row, 0);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(gentest::readFile(hashFile), "old");
    EXPECT_EQ(lastMessage().toStdString(), "Existem Arquivos Gerados com Erro!\r\rObs.: Os Arquivos com erros NÃO foram "
                                           "Gerados. \rFaça a correção e volte a executar esta rotina.");
    EXPECT_TRUE(view.logVisible);
    EXPECT_TRUE(gentest::readFile(logFile()).contains("REPETIDO"));
}

TEST_F(Driver, CancelAfterTheFirstLayoutSkipsTheRest)
{
    ProducerRegistry::Override advanceOverride(DriverAdvanceLayout);
    ProducerRegistry::Override branchOverride(DriverBranchLayout);
    const QString folder = loadFolder(LoadType::Monthly);
    QDir().mkpath(folder);
    gentest::writeFile(folder + "AGENCIA.XML", "old");
    view.onFinished = [this](const gentest::RecordingView::FileRow&) { driver->requestCancel(); };

    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Cancelled);
    EXPECT_EQ(s.filesWritten, 1);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].file, "ADIANTAMENTO.XML");
    EXPECT_TRUE(QFileInfo::exists(folder + "ADIANTAMENTO.XML"));
    EXPECT_EQ(gentest::readFile(folder + "AGENCIA.XML"), "old");   // not begun: its old file stays
    EXPECT_TRUE(gentest::readFile(folder + "HASH_ARQUIVOS_XMLS.TXT").startsWith("ADIANTAMENTO.XML;"));
    EXPECT_TRUE(lastMessage().startsWith("Geração Cancelada!"));
    EXPECT_FALSE(lastMessage().contains("Sucesso"));
    EXPECT_EQ(view.totalDone, view.totalParts);
}

TEST_F(Driver, WarningsEndWithTheirOwnMessage)
{
    ProducerRegistry::Override branchOverride(DriverBranchLayout);
    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Completed);
    EXPECT_EQ(s.warnings, 1);
    EXPECT_EQ(lastMessage().toStdString(), "Concluido com Sucesso, porem, existem Arquivos Gerados com Advertências!");
    EXPECT_EQ(messages.service().last().caption.toStdString(), "Advertências");
    EXPECT_TRUE(view.logVisible);
    EXPECT_TRUE(QFileInfo::exists(loadFolder(LoadType::Monthly) + "AGENCIA.XML"));
}

TEST_F(Driver, ExceptionInsideAProducerEndsTheRunWithItsMessage)
{
    ProducerRegistry::Override advanceOverride("ADIANTAMENTO", [](LayoutMachinery& m) {
        m.setLayoutFile("ADIANTAMENTO.XML");
        if (m.beginLayout())
            throw std::runtime_error("falha de teste");
    });
    ProducerRegistry::Override branchOverride(DriverBranchLayout);
    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Failed);
    EXPECT_EQ(lastMessage().toStdString(), "Erro na Geração dos Arquivos!\r\rDescrição do Erro: falha de teste");
    EXPECT_EQ(messages.service().last().caption, "Erro");
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_TRUE(view.rows[0].failed);
    EXPECT_FALSE(QFileInfo::exists(loadFolder(LoadType::Monthly) + "AGENCIA.XML"));
    EXPECT_FALSE(QFileInfo::exists(loadFolder(LoadType::Monthly) + "HASH_ARQUIVOS_XMLS.TXT"));
    EXPECT_FALSE(view.running);
    EXPECT_FALSE(driver->isRunning());
}

// A run that fails after it changed a file of the folder has taken the
// earlier hash list away: its box and its log say that the folder needs a run
// that reaches its end before it is sent. A run that fails before any file
// changed keeps the list and says nothing of it.
TEST_F(Driver, AFailedRunThatRemovedTheEarlierHashListSaysTheFolderNeedsANewRun)
{
    const QString folder = loadFolder(LoadType::Monthly);
    const QString hashFile = folder + "HASH_ARQUIVOS_XMLS.TXT";
    const QString removed = "A lista de hash da geração anterior (" + QDir::toNativeSeparators(hashFile)
        + ") foi excluída quando esta geração começou a substituir os arquivos da pasta. Execute a geração "
          "novamente, até o fim, antes de enviar os arquivos desta pasta.";
    const auto failing = [](const char* layout) {
        return [file = QString::fromLatin1(layout) + ".XML"](LayoutMachinery& m) {
            m.setLayoutFile(file);
            if (m.beginLayout())
                throw std::runtime_error("falha de teste");
        };
    };
    const struct {
        const char* failingLayout;   // ADIANTAMENTO comes first, then AGENCIA
        bool listRemoved;
    } cases[] = {{"AGENCIA", true}, {"ADIANTAMENTO", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingLayout);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        gentest::writeFile(hashFile, "old");
        std::optional<ProducerRegistry::Override> advanceOverride;
        if (c.listRemoved)
            advanceOverride.emplace(DriverAdvanceLayout);
        else
            advanceOverride.emplace("ADIANTAMENTO", failing("ADIANTAMENTO"));
        ProducerRegistry::Override branchOverride("AGENCIA", failing("AGENCIA"));

        const RunSummary s = driver->run(request(LoadType::Monthly));
        EXPECT_EQ(s.end, RunEnd::Failed);
        EXPECT_EQ(QFileInfo::exists(hashFile), !c.listRemoved);
        EXPECT_EQ(s.removedHashList, c.listRemoved ? hashFile : QString());
        EXPECT_EQ(lastMessage(), "Erro na Geração dos Arquivos!\r\rDescrição do Erro: falha de teste"
                                     + (c.listRemoved ? "\r\r" + removed : QString()));
        EXPECT_EQ(logFileEntries(logFile()),
                  QStringList{"ERRO: Erro na Geração dos Arquivos! falha de teste"
                              + (c.listRemoved ? " " + removed : QString())});
    }
}

TEST_F(Driver, ASecondRunIsRefusedWhileOneIsUnderWay)
{
    std::optional<RunEnd> nested;
    view.onEvents = [&] {
        if (!nested)
            nested = driver->run(request(LoadType::Monthly)).end;
    };
    EXPECT_EQ(driver->run(request(LoadType::Monthly)).end, RunEnd::Completed);
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(*nested, RunEnd::Refused);
}

// While a run goes, LOG_ERROS.XML says that the run has not saved its log;
// at the end the run's own log replaces it, before the result is shown.
TEST_F(Driver, TheLogFileNeverPassesAnEmptyLogForTheRunsOwn)
{
    QStringList during;
    ProducerRegistry::Override branchOverride("AGENCIA", [&](LayoutMachinery& m) {
        during = logFileEntries(logFile());
        runLayout(DriverBranchLayout, m);
    });
    LogAtEachBox boxes(messages.service(), logFile());
    const msg::ScopedService scope(boxes);

    const RunSummary s = driver->run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Completed);
    EXPECT_TRUE(s.logSaved);
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(during[0].startsWith("ERRO: O Log de Erros da geração iniciada em ")) << during[0].toStdString();
    EXPECT_TRUE(during[0].contains("não foi gravado: a geração está em andamento, foi interrompida ou não conseguiu "
                                   "gravar o Log de Erros ao final."))
        << during[0].toStdString();
    // Saved before the result is shown.
    ASSERT_EQ(boxes.logs.size(), 1);
    EXPECT_EQ(boxes.logs[0], QStringList{"ADVERTENCIA: Aviso de teste"});
}

// A log that cannot be saved at the end is no success, whatever the run found:
// the box says so instead, and the file keeps saying that the log is not there.
TEST_F(Driver, ALogThatCannotBeSavedEndsTheRunWithThatAndNoSuccess)
{
    FillingLogDisk disk;
    DriverEnvironment onFillingDisk = env;
    onFillingDisk.packets = &disk;
    const struct {
        const char* what;
        bool warning;
        bool failure;
        RunEnd end;
        const char* boxStart;
        const char* counts;
    } cases[] = {
        {"clean run", false, false, RunEnd::Completed, "Não foi possível gravar o Log de Erros em ", "(Erros: 0, Advertências: 0)"},
        {"run with a warning", true, false, RunEnd::Completed, "Não foi possível gravar o Log de Erros em ",
         "(Erros: 0, Advertências: 1)"},
        {"failed run", false, true, RunEnd::Failed,
         "Erro na Geração dos Arquivos!\r\rDescrição do Erro: falha de teste\r\rNão foi possível gravar o Log de "
         "Erros em ",
         "(Erros: 1, Advertências: 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        disk.logWrites = 0;
        messages.service().clear();
        ProducerRegistry::Override advanceOverride("ADIANTAMENTO", [&c](LayoutMachinery& m) {
            if (!c.failure)
                return runLayout(DriverAdvanceLayout, m);
            m.setLayoutFile("ADIANTAMENTO.XML");
            if (m.beginLayout())
                throw std::runtime_error("falha de teste");
        });
        ProducerRegistry::Override branchOverride(c.warning ? DriverBranchLayout : DriverPlainBranchLayout);
        GenerationDriver failing(onFillingDisk, view);

        const RunSummary s = failing.run(request(LoadType::Monthly));
        EXPECT_EQ(s.end, c.end);
        EXPECT_FALSE(s.logSaved);
        ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
        const QString text = messages.service().last().text;
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.boxStart) + QDir::toNativeSeparators(logFile())
                                    + "\r\rDescrição do Erro: Não há espaço no disco.\r\r"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.counts))) << text.toStdString();
        EXPECT_FALSE(text.contains("Sucesso"));
        EXPECT_EQ(messages.service().last().caption, "Erro");
        EXPECT_EQ(view.logVisible, c.warning || c.failure);
        // The viewer finds the file that says this run's log is not there.
        const QStringList file = logFileEntries(logFile());
        ASSERT_EQ(file.size(), 1);
        EXPECT_TRUE(file[0].contains("não foi gravado")) << file[0].toStdString();
    }
}

// Memory that runs out in a layout and again while the log is saved is said
// in the program's words both times, never with the library's name for it.
TEST_F(Driver, MemoryThatRunsOutIsSaidInTheProgramsWordsInTheBoxAndForTheLog)
{
    FillingLogDisk disk;
    disk.outOfMemory = true;
    DriverEnvironment noMemory = env;
    noMemory.packets = &disk;
    ProducerRegistry::Override advanceOverride("ADIANTAMENTO", [](LayoutMachinery& m) {
        m.setLayoutFile("ADIANTAMENTO.XML");
        if (m.beginLayout())
            throw std::bad_alloc();
    });
    GenerationDriver failing(noMemory, view);

    const RunSummary s = failing.run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Failed);
    EXPECT_FALSE(s.logSaved);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    const QString text = messages.service().last().text;
    EXPECT_TRUE(text.startsWith("Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não há memória suficiente para "
                                "continuar a geração.\r\rNão foi possível gravar o Log de Erros em "
                                + QDir::toNativeSeparators(logFile()) + "\r\rDescrição do Erro: Não há memória suficiente.\r\r"))
        << text.toStdString();
    // What to do is said for memory, not for a disk.
    EXPECT_TRUE(text.endsWith("não os mostra. Feche outros programas e volte a executar esta rotina."))
        << text.toStdString();
    EXPECT_FALSE(text.contains("bad_alloc")) << text.toStdString();
}

// A disk that refuses even the placeholder at the start fails the run there:
// the box gives the reason once, nothing is generated, and the log of the
// earlier run is still there.
TEST_F(Driver, ALogThatCannotBeStartedFailsTheRunSayingItOnce)
{
    const QByteArray earlierLog = "<?xml version=\"1.0\"?><DATAPACKET>log anterior</DATAPACKET>";
    {
        QFile file(logFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlierLog), earlierLog.size());
    }
    FillingLogDisk disk;
    disk.failingWrite = 1;
    DriverEnvironment onFillingDisk = env;
    onFillingDisk.packets = &disk;
    ProducerRegistry::Override advanceOverride(DriverAdvanceLayout);
    GenerationDriver failing(onFillingDisk, view);

    const RunSummary s = failing.run(request(LoadType::Monthly));
    EXPECT_EQ(s.end, RunEnd::Failed);
    EXPECT_FALSE(s.logSaved);
    EXPECT_EQ(s.filesWritten, 0);
    ASSERT_EQ(messages.service().shown().size(), 1) << gentest::lines(messages.texts());
    EXPECT_EQ(messages.service().last().text, "Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não há espaço no disco.");
    EXPECT_EQ(disk.logWrites, 1);
    QFile kept(logFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), earlierLog);
}

TEST_F(Driver, WithoutTheHashOptionTheOldHashListStaysWhileItsFilesDo)
{
    ProducerRegistry::Override advanceOverride(DriverAdvanceLayout);
    const QString hashFile = loadFolder(LoadType::Monthly) + "HASH_ARQUIVOS_XMLS.TXT";
    QDir().mkpath(loadFolder(LoadType::Monthly));
    gentest::writeFile(hashFile, "old");
    RunRequest r = request(LoadType::Monthly);
    r.options.hashList = false;
    for (LayoutChoice& c : r.choices)
        c.ticked = false;
    EXPECT_EQ(driver->run(r).end, RunEnd::Completed);
    EXPECT_EQ(gentest::readFile(hashFile), "old");

    // A run that changes a file of the folder takes the old list away: it
    // would give that file a digest it no longer has.
    r = request(LoadType::Monthly);
    r.options.hashList = false;
    EXPECT_EQ(driver->run(r).end, RunEnd::Completed);
    EXPECT_TRUE(QFileInfo::exists(loadFolder(LoadType::Monthly) + "ADIANTAMENTO.XML"));
    EXPECT_FALSE(QFileInfo::exists(hashFile));
}

TEST_F(Driver, ALoadFolderThatCannotBeCreatedStopsTheRunWithItsReason)
{
    ProducerRegistry::Override advanceOverride(DriverAdvanceLayout);
    const QString folder = loadFolder(LoadType::Monthly);
    gentest::writeFile(folder.chopped(1), "a file where the folder should be");
    EXPECT_EQ(driver->run(request(LoadType::Monthly)).end, RunEnd::Failed);
    // The place is there, as a file: not "Inexistente".
    EXPECT_EQ(messages.service().shown().last().text,
              "Erro na Geração dos Arquivos!\r\rDescrição do Erro: Não foi possível criar a pasta "
                  + QDir::toNativeSeparators(folder) + ": já existe um arquivo com esse nome.");
}

namespace {

// Each folder sync of a run as it came: the folder, what the hash list and
// the log held then, how many boxes had been shown and whether the run still
// held the lock of the hash list's folder. `refused` folders are answered
// with a disk error.
class RunFolderSyncs {
public:
    struct Sync {
        QString folder;
        QString hashList;
        QString log;
        qsizetype boxes = 0;
        bool locked = false;
    };

    RunFolderSyncs(const msg::ScriptedMessageService& boxes, QString hashList, QString log)
    {
        const QString lock = QFileInfo(hashList).path() + "/" + GenerationDriver::lockFileName();
        m_previous = setFolderSync([this, &boxes, hashList, log, lock](const QString& folder) {
            syncs.push_back({folder, gentest::readFile(hashList), gentest::readFile(log), boxes.shown().size(),
                             QFileInfo::exists(lock)});
            return refused.contains(folder) ? std::make_error_code(std::errc::io_error) : std::error_code();
        });
    }
    ~RunFolderSyncs() { setFolderSync(m_previous); }
    RunFolderSyncs(const RunFolderSyncs&) = delete;
    RunFolderSyncs& operator=(const RunFolderSyncs&) = delete;

    std::vector<Sync> syncs;
    QStringList refused;

private:
    FolderSync m_previous;
};

QString canonical(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

} // namespace

// A run of many files syncs each folder it wrote into once, after its last
// file there and before it says it succeeded: the output folder when the run
// made its load-type folder there, the settings' folder, the program folder
// after the log, the load-type folder after its hash list.
TEST_F(Driver, AMonthlyRunSyncsEachFolderOnceAfterItsLastFile)
{
    const QString hashList = loadFolder(LoadType::Monthly) + "HASH_ARQUIVOS_XMLS.TXT";
    for (const bool folderMade : {true, false}) {
        SCOPED_TRACE(folderMade);
        ASSERT_EQ(QFileInfo::exists(loadFolder(LoadType::Monthly)), !folderMade);
        messages.service().clear();
        const RunFolderSyncs recorded(messages.service(), hashList, logFile());
        RunRequest monthly = request(LoadType::Monthly);
        monthly.options.emptyFiles = true;   // a file for every layout
        const RunSummary s = driver->run(monthly);
        ASSERT_EQ(s.end, RunEnd::Completed);
        EXPECT_GT(s.filesWritten, 100);
        EXPECT_EQ(lastMessage(), "Arquivos Gerados com Sucesso!");

        // Each under the run's lock, the log saved: no other run starts in
        // the folder before this one has ended.
        QStringList folders;
        for (const RunFolderSyncs::Sync& sync : recorded.syncs) {
            folders << sync.folder;
            EXPECT_EQ(sync.boxes, messages.service().shown().size() - 1) << sync.folder.toStdString();
            EXPECT_TRUE(sync.locked) << sync.folder.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(loadFolder(LoadType::Monthly) + GenerationDriver::lockFileName()));
        // The settings unchanged are not written again.
        QStringList expected{canonical(env.programFolder), canonical(loadFolder(LoadType::Monthly))};
        if (folderMade)
            expected = QStringList{canonical(root + "/saida"), canonical(env.dataFolder)} + expected;
        EXPECT_EQ(folders.join(" ").toStdString(), expected.join(" ").toStdString());
        ASSERT_EQ(recorded.syncs.size(), std::size_t(expected.size()));
        EXPECT_EQ(recorded.syncs[expected.size() - 2].log, gentest::readFile(logFile()));
        EXPECT_FALSE(recorded.syncs.back().hashList.isEmpty());
        EXPECT_EQ(recorded.syncs.back().hashList, gentest::readFile(hashList));
    }
}

// A folder the disk does not confirm fails the run with what happened: the
// files are written, but a power cut may undo them. Said of a run that reached
// its end and of one that failed after it replaced a file; either holds its
// lock until its folders are synced and its log is saved with the refusal.
TEST_F(Driver, AFolderTheDiskDoesNotConfirmFailsTheRunSayingTheFilesWereWritten)
{
    const QString folder = loadFolder(LoadType::Monthly);
    QDir().mkpath(folder);
    const QString refusal = "mas o disco não confirmou a gravação da pasta \"" + QDir::toNativeSeparators(canonical(folder))
        + "\" (erro de leitura ou gravação no disco); se faltar energia, ";
    const QString written = "Os arquivos desta geração foram gravados, mas sem a confirmação do disco. Verifique o "
                            "disco (espaço, falhas, a conexão da pasta de rede) e volte a executar a rotina antes de "
                            "enviar os arquivos desta pasta.";
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        std::optional<ProducerRegistry::Override> advance, branch;
        if (failing) {
            advance.emplace(DriverAdvanceLayout);
            branch.emplace("AGENCIA", [](LayoutMachinery& m) {
                m.setLayoutFile("AGENCIA.XML");
                if (m.beginLayout())
                    throw std::runtime_error("falha de teste");
            });
        }
        RunFolderSyncs recorded(messages.service(), folder + "HASH_ARQUIVOS_XMLS.TXT", logFile());
        recorded.refused << canonical(folder);
        const qsizetype boxesBefore = messages.service().shown().size();
        EXPECT_EQ(driver->run(request(LoadType::Monthly)).end, RunEnd::Failed);
        for (const msg::Request& shown : messages.service().shown().mid(boxesBefore))
            EXPECT_NE(shown.text, "Arquivos Gerados com Sucesso!");
        const QString text = lastMessage();
        EXPECT_EQ(messages.service().last().caption, "Erro");
        EXPECT_TRUE(text.contains(refusal)) << text.toStdString();
        const QStringList log = logFileEntries(logFile());
        if (!failing) {
            EXPECT_TRUE(text.startsWith("Arquivos Gerados, mas NÃO Confirmados pelo Disco!\r\rDescrição do Erro: O "
                                        "arquivo \"" + QDir::toNativeSeparators(folder + "HASH_ARQUIVOS_XMLS.TXT")
                                        + "\" foi gravado com outros "))
                << text.toStdString();
            EXPECT_TRUE(text.contains("essas alterações podem se perder.\r\r" + written)) << text.toStdString();
            // Every file was replaced: nothing was "kept".
            EXPECT_FALSE(text.contains("mantidos")) << text.toStdString();
            EXPECT_TRUE(log.join("\n").contains("ERRO: Arquivos gerados, mas não confirmados pelo disco: O arquivo "))
                << log.join("\n").toStdString();
        } else {
            EXPECT_TRUE(text.startsWith("Erro na Geração dos Arquivos!\r\rDescrição do Erro: falha de teste\r\r"))
                << text.toStdString();
            EXPECT_TRUE(text.contains("ADIANTAMENTO.XML")) << text.toStdString();
            EXPECT_TRUE(log.join("\n").contains("ERRO: Erro na Geração dos Arquivos! falha de teste "))
                << log.join("\n").toStdString();
        }
        EXPECT_TRUE(log.join("\n").contains(refusal)) << log.join("\n").toStdString();
        // The log is saved with the refusal, and the folders synced, while
        // the run holds its folder.
        ASSERT_FALSE(recorded.syncs.empty());
        for (const RunFolderSyncs::Sync& sync : recorded.syncs)
            EXPECT_TRUE(sync.locked) << sync.folder.toStdString();
        EXPECT_EQ(recorded.syncs.back().folder, canonical(env.programFolder));
        EXPECT_EQ(recorded.syncs.back().log, gentest::readFile(logFile()));
        EXPECT_FALSE(QFileInfo::exists(folder + GenerationDriver::lockFileName()));
    }
}
