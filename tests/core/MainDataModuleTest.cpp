/*
 * Exercises MainDataModule over a fresh fixture database for each test. It covers the named
 * dataset chains, saving their changes in one transaction, per-chain hooks for refused operations,
 * and the column layouts of the in-memory signature and log sets. It also covers the report
 * heading, printing the generation log, the report signature file and the client library check.
 * The fixture gives each test its own folder, used for both folders the module asks for. Message
 * boxes go to a ScriptedMessageService, whose queued answers are returned as the user's choice,
 * and reports shown are caught by a RecordingSink.
 */
#include "core/MainDataModule.h"
#include "core/MainDataModuleRecordSets.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/db/ClientLibrary.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace {

// The main data module over a fresh fixture database, its files in a folder
// of the test's own, its boxes answered by a script.
class MainDataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name, cut to 40 characters, names both the folder and the fixture database.
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testsupport::tempDir(QStringLiteral("tdm-") + name.left(40)) + QLatin1Char('/');
        // Both folder callbacks capture this, so they return the folder set on the line above.
        dm = std::make_unique<MainDataModule>(MainDataModuleFolders{[this] { return folder; }, [this] { return folder; }});
        dm->connection.open(testsupport::paramsFor(testsupport::freshDatabase(name.left(40))));
    }

    QString text(const QString& sql)
    {
        db::Query q(dm->connection);
        q.prepare(sql);
        q.execute();
        EXPECT_TRUE(q.next()) << sql.toStdString();
        return q.isNull(0) ? QStringLiteral("null") : q.value(0).asText();
    }

    QString folder;
    std::unique_ptr<MainDataModule> dm;
    msg::ScriptedMessageService messages;
    // Declared after messages, so the scope is built after the service and removed before it is
    // destroyed.
    msg::ScopedService scope{messages};
};

// --- dataset chains ------------------------------------------------------------

TEST_F(MainDataModuleTest, RegisterChainSavesInsertEditAndDeleteAndReadsThemBack)
{
    // Lookup ignores case and returns the same chain object for every spelling.
    maindata::Chain& council = dm->chain(QStringLiteral("cdsconselho"));   // any case
    EXPECT_EQ(&council, &dm->chain(QStringLiteral("CdsConselho")));
    council.open();
    data::RecordSet& rows = council.records();
    ASSERT_TRUE(rows.append());
    // A new row holds 0 in the key until the save, when the database assigns it.
    EXPECT_EQ(rows.value(QStringLiteral("CODIGO")).asInt(), 0);   // the database gives the key
    rows.setValue(QStringLiteral("EMPRESA"), 1);
    rows.setValue(QStringLiteral("NATUREZA"), QStringLiteral("Deliberativo"));
    // save returns zero when every change was applied, sets refusedChanges to match, and leaves no
    // transaction open.
    EXPECT_EQ(dm->save(council), 0);
    EXPECT_EQ(dm->refusedChanges, 0);
    EXPECT_FALSE(dm->connection.inTransaction());

    // Reopening re-reads from the database. The rows reference taken earlier stays valid across
    // open.
    council.open();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_GT(rows.value(QStringLiteral("CODIGO")).asInt(), 0);
    rows.edit();
    rows.setValue(QStringLiteral("NATUREZA"), QStringLiteral("Consultivo"));   // left in edit: save posts it
    EXPECT_EQ(dm->save(council), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT NATUREZA FROM ZEVAZ_CONSMUNIC")), QStringLiteral("Consultivo"));

    council.open();
    rows.first();
    rows.remove();
    // The deletion is sent only when save runs, and the next open confirms the table is empty.
    EXPECT_EQ(dm->save(council), 0);
    council.open();
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(MainDataModuleTest, RefusedSaveRollsBackEveryChangeAndKeepsThem)
{
    maindata::Chain& council = dm->chain(QStringLiteral("CdsConselho"));
    council.open();
    data::RecordSet& rows = council.records();
    for (int i = 0; i < 2; ++i) {   // the same key twice: the second insert is refused
        rows.append();
        rows.setValue(QStringLiteral("CODIGO"), 7);
        rows.setValue(QStringLiteral("EMPRESA"), 1);
        rows.post();
    }
    // The whole batch runs in one transaction, so the refused second insert rolls back the first
    // as well and the table stays empty.
    EXPECT_GT(dm->save(council), 0);
    EXPECT_GT(dm->refusedChanges, 0);
    EXPECT_FALSE(dm->connection.inTransaction());
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM ZEVAZ_CONSMUNIC")), QStringLiteral("0"));
    // Both changes stay pending in the record set, ready for another save.
    EXPECT_EQ(rows.changeCount(), 2);   // nothing the user typed is lost
    // A refused save is reported through its return value and refusedChanges, not through a
    // message box.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainDataModuleTest, ChainsAddTheirOwnBehaviour)
{
    maindata::Chain& allocations = dm->chain(QStringLiteral("CdsDesp"));
    allocations.open();
    // This chain refuses appending, shows no message and stays in Browse.
    EXPECT_FALSE(allocations.records().append());   // refused silently
    EXPECT_EQ(allocations.records().state(), data::EditState::Browse);

    maindata::Chain& creditors = dm->chain(QStringLiteral("cdsDesfor"));
    creditors.open();
    EXPECT_TRUE(creditors.records().isReadOnly());

    maindata::Chain& aux = dm->auxiliaryChain();
    // The auxiliary chain opens whatever SQL it is given. Column 0 is read by position.
    aux.open(QStringLiteral("SELECT COUNT(*) FROM RECTAB"));
    EXPECT_EQ(aux.records().value(0).asInt(), 0);
    // An unknown chain name raises instead of returning a chain.
    EXPECT_THROW(dm->chain(QStringLiteral("CdsNaoExiste")), std::exception);
}

// A refused post, edit or delete of a chain goes to its hook and then on to
// the caller: the debt balances' to showDatabaseError, the ledger's posts to its own
// message; other chains show nothing of their own.
TEST_F(MainDataModuleTest, RefusedPostsEditsAndDeletionsGoToTheChainsHookAndOn)
{
    enum Operation { Post, Edit, Delete };
    struct Case {
        const char* chain;
        Operation operation;
        const char* shown;   // the start of the hook's message; null: none
    };
    // Edit and delete run on an empty set, so they fail by themselves. Posts are made to fail by
    // the before-post hook set below.
    const Case cases[] = {
        {"CdsSaldoDivida", Post, "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!"},
        {"CdsSaldoDivida", Edit, "Ocorreram Problemas...\rOperação inválida em uma tabela vazia!!"},
        {"CdsSaldoDivida", Delete, "Ocorreram Problemas...\rOperação inválida em uma tabela vazia!!"},
        {"cdsbalancete", Post,
         "Atenção: O seguinte erro ocorreu: \r\rColumn MES must have a value\r\rOperação Cancelada !!!"},
        {"cdsbalancete", Edit, nullptr},
        {"CdsConselho", Post, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chain) + " operation " + std::to_string(c.operation));
        messages.clear();
        maindata::Chain& chain = dm->chain(QString::fromLatin1(c.chain));
        chain.open();   // no rows: nothing to edit or delete
        if (c.operation == Post) {
            // The hook throws the same error for every chain, so only the chain decides what
            // message, if any, is shown.
            chain.records().setBeforePost([](data::RecordSet&) {
                throw data::DataError(QStringLiteral("Column MES must have a value"));
            });
            chain.records().append();
        }
        switch (c.operation) {
        // After the chain's hook, the DataError still reaches the caller.
        case Post: EXPECT_THROW(chain.post(), data::DataError); break;
        case Edit: EXPECT_THROW(chain.edit(), data::DataError); break;
        case Delete: EXPECT_THROW(chain.remove(), data::DataError); break;
        }
        // A null expectation means the chain shows no message of its own.
        if (c.shown) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.last().text.startsWith(QString::fromUtf8(c.shown)))
                << messages.last().text.toStdString();
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
        // The same chain object is reused by later cases, so the hook is removed and the pending
        // append is cancelled before the next case.
        chain.records().setBeforePost({});
        chain.records().cancel();
    }
}

TEST(MainDataModuleFields, InMemoryDatasetsHoldTheirColumnsInFileOrder)
{
    // Built without a database: the in-memory sets carry their columns from construction.
    MainDataModule module;
    QStringList signature;
    for (const data::FieldDef& f : module.reportSignatures.fields())
        signature << f.name + QLatin1Char(':') + QString::number(f.size);
    EXPECT_EQ(signature.join(QLatin1Char(' ')).toStdString(),
              "COD_EMPRESA:6 FAZ_ESQUERDA:0 NOME_ESQUERDA:200 CARGO_ESQUERDA:200 CPF_ESQUERDA:20 "
              "FAZ_CENTRO:0 NOME_CENTRO:200 CARGO_CENTRO:200 CPF_CENTRO:20 "
              "FAZ_DIREITA:0 NOME_DIREITA:200 CARGO_DIREITA:200 CPF_DIREITA:20 "
              "TIPO_ESQUERDA:0 TIPO_CENTRO:0 TIPO_DIREITA:0");
    EXPECT_EQ(module.reportSignatures.field(QStringLiteral("FAZ_CENTRO")).kind, data::FieldKind::Boolean);
    EXPECT_TRUE(data::isIntegerKind(module.reportSignatures.field(QStringLiteral("TIPO_DIREITA")).kind));

    QStringList log;
    for (const data::FieldDef& f : module.generationLog.fields())
        log << f.name + QLatin1Char(':') + QString::number(f.size);
    EXPECT_EQ(log.join(QLatin1Char(' ')).toStdString(),
              "STATUS:11 TIPOARQUIVO:50 ARQUIVO:50 REGISTRO:0 DESCRICAO:5000 RESOLVER:5000 DATA:0 HORA:0");
    EXPECT_EQ(module.generationLog.field(QStringLiteral("DATA")).kind, data::FieldKind::Date);
    EXPECT_EQ(module.generationLog.field(QStringLiteral("HORA")).kind, data::FieldKind::Time);
}

// --- report heading ---------------------------------------------------------------

TEST_F(MainDataModuleTest, HeadingTakesTheEntitysOwnDataOnlyWhenItIsMarkedSo)
{
    // The client row names entity 1. TABEMPRESA then holds entity 1 with MNOME 'N', entity 2 with
    // 'T' and entity 3 with NULL.
    dm->connection.execute(QStringLiteral("INSERT INTO CADCLI (CLNT1, ENDERE, CGC, EMPRESA) VALUES "
                                       "('PREFEITURA DE JACIARA', 'Praça da Matriz, 1', '01.234.567/0001-89', 1)"));
    dm->connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE, ENDERECO, CGC) VALUES "
                                       "(1, 'PREFEITURA', 'N', '1111', 'Rua A', '11.111.111/0001-11')"));
    dm->connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE, ENDERECO, CGC) VALUES "
                                       "(2, 'CÂMARA MUNICIPAL', 'T', '2222', 'Rua B, 20', '22.222.222/0001-22')"));
    dm->connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, COD_TCE, ENDERECO, CGC) VALUES "
                                       "(3, 'FUNDO', NULL, '3333', 'Rua C', '33.333.333/0001-33')"));
    struct Case {
        int entity;
        const char* name;
        const char* address;
        const char* cnpj;
    };
    // Only entity 2, marked 'T', prints its own name, address and CNPJ. Entity 3 and the unknown
    // entity 9 fall back to the client row and to the TCE code of entity 1, the one that row
    // names. The code follows the name after two spaces.
    const Case cases[] = {
        {2, "CÂMARA MUNICIPAL  (Cód. TCE - 2222)", "Rua B, 20", "22.222.222/0001-22"},
        {3, "PREFEITURA DE JACIARA  (Cód. TCE - 1111)", "Praça da Matriz, 1", "01.234.567/0001-89"},
        {9, "PREFEITURA DE JACIARA  (Cód. TCE - 1111)", "Praça da Matriz, 1", "01.234.567/0001-89"},   // unknown entity
    };
    for (const Case& c : cases) {
        dm->loadReportHeading(c.entity);
        // Each call leaves exactly one heading row, replacing the previous entity's row.
        ASSERT_EQ(dm->reportHeading.recordCount(), 1) << c.entity;
        dm->reportHeading.first();
        EXPECT_EQ(dm->reportHeading.value(QStringLiteral("NOME_ENTIDADE")).asText(), QString::fromUtf8(c.name));
        EXPECT_EQ(dm->reportHeading.value(QStringLiteral("ENDERECO_ENTIDADE")).asText(), QString::fromUtf8(c.address));
        EXPECT_EQ(dm->reportHeading.value(QStringLiteral("CNPJ_ENTIDADE")).asText(), QString::fromUtf8(c.cnpj));
    }
}

// --- log report ------------------------------------------------------------------

TEST_F(MainDataModuleTest, LogReportReadsTheClientAndLogoAgainBeforePrinting)
{
    dm->connection.execute(QStringLiteral("INSERT INTO CADCLI (CLNT1, ENDERE, CGC) VALUES ('PREFEITURA VELHA', 'Rua 1', '1')"));
    // This opened copy still holds the old name, so a print that did not re-read the client would
    // show 'PREFEITURA VELHA'.
    dm->clientChain().open();   // an older copy of the client record
    dm->connection.execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'PREFEITURA DE JACIARA'"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The PNG goes into LOGO as a bound blob parameter.
    dm->connection.execute(QStringLiteral("INSERT INTO LOGO (LOGO) VALUES (?)"), {png});

    data::RecordSet& log = dm->generationLog;
    log.append();
    log.setValue(QStringLiteral("STATUS"), QStringLiteral("ERRO"));
    log.setValue(QStringLiteral("TIPOARQUIVO"), QStringLiteral("CARGA MENSAL"));
    log.setValue(QStringLiteral("ARQUIVO"), QStringLiteral("EMPENHO.XML"));
    log.setValue(QStringLiteral("REGISTRO"), 3);
    log.setValue(QStringLiteral("DESCRICAO"), QStringLiteral("Histórico do Empenho não Informado"));
    log.setValue(QStringLiteral("RESOLVER"), QStringLiteral("Módulo Contas > Despesa > 1 - Empenho"));
    log.post();

    rpt::RecordingSink recorder;
    rpt::ScopedSink sink(&recorder);
    // The report reaches the recorder through the scoped sink instead of a preview window.
    dm->printGenerationLog(log);

    ASSERT_EQ(recorder.entries.size(), 1);
    const rpt::Page& page = recorder.entries[0].document.pages.at(0);
    const QStringList lines = page.lines();
    // The updated name shows the client row was read again at print time.
    EXPECT_TRUE(lines.contains(QStringLiteral("PREFEITURA DE JACIARA"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Histórico do Empenho não Informado"))) << lines.join(QLatin1Char('|')).toStdString();
    int pictures = 0;
    for (const rpt::Item& item : page.items)
        pictures += std::holds_alternative<rpt::ImageItem>(item);
    EXPECT_EQ(pictures, 2);   // the client's logo and the footer's picture
}

// --- report signatures ----------------------------------------------------------

const char* const SignatureQuestion =
    "Relatório sem Assinatura definida para a Entidade: \"%1\" \rDeseja definir as assinaturas agora?\r\r"
    "Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas.";

TEST_F(MainDataModuleTest, MissingSignatureFileIsCreatedEmptyAndTheUserIsAsked)
{
    const QString file = folder + QStringLiteral("ASSINATURA_RELATORIO.XML");
    messages.enqueue(msg::No);
    // Answering No returns true: the report is printed without signatures.
    EXPECT_TRUE(dm->checkReportSignatures(QStringLiteral("7")));   // "No": print without signatures
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_EQ(messages.count(), 1);
    const msg::Request& asked = messages.last();
    EXPECT_EQ(asked.caption, QStringLiteral("Definir Assinaturas?"));
    EXPECT_EQ(asked.text, QString::fromUtf8(SignatureQuestion).arg(QStringLiteral("7")));
    EXPECT_EQ(asked.icon, msg::Icon::Question);
    // No is the default answer and the second of the two buttons.
    EXPECT_EQ(asked.defaultResult, msg::No);
    ASSERT_EQ(asked.buttons.size(), 2);
    EXPECT_EQ(asked.buttons[0].result, msg::Yes);
    EXPECT_EQ(asked.buttons[1].result, msg::No);

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The file is written in the ANSI form, which carries no UTF-8 declaration.
    EXPECT_FALSE(raw.readAll().contains("UTF-8"));   // the ANSI form
    data::RecordSet back;
    data::Packet::load(file, back);
    // The created file has the full 16-column signature layout and no rows.
    EXPECT_EQ(back.fieldCount(), 16);
    EXPECT_TRUE(back.isEmpty());

    messages.enqueue(msg::Yes);
    // Answering Yes returns false, so the report is not printed yet.
    EXPECT_FALSE(dm->checkReportSignatures(QStringLiteral("7")));   // "Yes": the caller opens the signature window
}

TEST_F(MainDataModuleTest, SignaturesAreFoundByTheEntityCodeWithoutLeadingZeros)
{
    // signatureFields gives the same layout the module's signature set holds.
    data::RecordSet signatures(maindata::signatureFields());
    for (const char* code : {"7", "12"}) {
        signatures.append();
        signatures.setValue(QStringLiteral("COD_EMPRESA"), QString::fromLatin1(code));
        signatures.setValue(QStringLiteral("NOME_ESQUERDA"), QStringLiteral("Prefeito ") + QString::fromLatin1(code));
        signatures.post();
    }
    data::Packet::save(signatures, folder + QStringLiteral("ASSINATURA_RELATORIO.XML"), data::Packet::Encoding::Ansi);

    // Each spelling is found by the same filter on '7', so leading zeros are removed before
    // filtering. The filter text starts with a space.
    for (const char* code : {"7", "0007", "07"}) {
        EXPECT_TRUE(dm->checkReportSignatures(QString::fromLatin1(code))) << code;
        EXPECT_EQ(dm->reportSignatures.filter(), QStringLiteral(" COD_EMPRESA = '7'"));
        ASSERT_EQ(dm->reportSignatures.recordCount(), 1) << code;
        dm->reportSignatures.first();
        EXPECT_EQ(dm->reportSignatures.value(QStringLiteral("NOME_ESQUERDA")).asText(), QStringLiteral("Prefeito 7"));
    }
    // "0012" becomes 12, which has a row, so no box is shown.
    EXPECT_TRUE(dm->checkReportSignatures(QStringLiteral("0012")));
    EXPECT_TRUE(messages.shown().isEmpty());

    messages.enqueue(msg::Yes);
    // "0070" becomes 70, which has no row, so the user is asked. The question quotes the code as
    // passed, "0070".
    EXPECT_FALSE(dm->checkReportSignatures(QStringLiteral("0070")));
    EXPECT_EQ(messages.last().text, QString::fromUtf8(SignatureQuestion).arg(QStringLiteral("0070")));
}

// --- before each connection ------------------------------------------------------

TEST_F(MainDataModuleTest, ClientThatCannotBeUsedIsReportedBeforeTheConnection)
{
    // The real client library is expected to load in the test environment.
    EXPECT_TRUE(db::clientLibraryUsable());
    // clientLibraryCheck takes a probe. A probe that succeeds gives true and shows nothing.
    EXPECT_TRUE(clientLibraryCheck([] { return true; }));
    EXPECT_TRUE(messages.shown().isEmpty());

    // A failing probe gives false after one error box.
    EXPECT_FALSE(clientLibraryCheck([] { return false; }));
    ASSERT_EQ(messages.count(), 1);
    const msg::Request& box = messages.last();
    EXPECT_EQ(box.caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(box.icon, msg::Icon::Error);
    EXPECT_EQ(box.text, QString::fromUtf8(
                            "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
                            "(dbxfb.dll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador "
                            "automático e marque a opção \"Biblioteca para Conexão Nova\" .\r\rO Sistema será "
                            "finalizado."));
}

} // namespace
