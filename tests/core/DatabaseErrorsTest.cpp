/*
 * Feeds database errors from a fresh fixture database to ApplicationErrorHandler and checks the
 * boxes it shows, as recorded by a ScriptedMessageService. Errors reach the handler in two ways:
 * as an exception_ptr through handle, or as a message string through showDatabaseError. Tests
 * check each box's caption, icon and text. They also check whether the end-program callback ran
 * and what happened to the main connection and its transaction. Lock, conflict and reconnection
 * cases use a second connection, a lock probe reading CADCLI, or a main connection whose
 * parameters point at a missing database.
 */
#include "core/ErrorHandler.h"
#include "core/ErrorHandlerDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace errors;

namespace {

// Real Firebird errors on a fresh fixture database with a parent and a child
// table of this test's own, handed to the error handling as the program does.
class DatabaseErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's own name, cut to 30 characters after the "err-" prefix, names the database,
        // so each test starts from a new file and none sees another's rows.
        path = testsupport::freshDatabase(QStringLiteral("err-") + QString::fromLatin1(info->name()).left(30));
        connection.open(testsupport::paramsFor(path));
        connection.execute(QStringLiteral("CREATE TABLE T_PAI (ID INTEGER NOT NULL, NOME VARCHAR(20), "
                                          "CONSTRAINT PK_T_PAI PRIMARY KEY (ID))"));
        connection.execute(QStringLiteral("CREATE TABLE T_FILHO (ID INTEGER NOT NULL, PAI_ID INTEGER, "
                                          "CONSTRAINT FK_T_FILHO_PAI FOREIGN KEY (PAI_ID) REFERENCES T_PAI (ID))"));
        // Parent row 1 with child row 1 pointing at it lets one test hit the foreign key from both
        // sides.
        connection.execute(QStringLiteral("INSERT INTO T_PAI VALUES (1, 'um')"));
        connection.execute(QStringLiteral("INSERT INTO T_FILHO VALUES (1, 1)"));
        // The handler acts on main, which wraps connection; a test that needs another connection
        // swaps it in with setMainConnection.
        handler.setMainConnection(&main);
        // ended counts calls to the end-program callback, so a test can tell whether an error
        // would have closed the program.
        handler.setEndProgram([this] { ++ended; });
    }

    // The error a statement raises.
    static db::Error failure(db::Connection& c, const QString& sql)
    {
        try {
            c.execute(sql);
        } catch (const db::Error& e) {
            return e;
        }
        // Without an error the test is marked failed but keeps going with an empty error, so the
        // later checks report rather than crash.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return db::Error(QString());
    }

    // Catching everything hands the handler the exception exactly as thrown. An empty pointer
    // comes back only after a recorded failure.
    std::exception_ptr raised(const QString& sql)
    {
        try {
            connection.execute(sql);
        } catch (...) {
            // The error under test, whatever its type.
            return std::current_exception();
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return {};
    }

    void ensureClientTable()
    {
        // Looks CADCLI up in RDB$RELATIONS and creates it only when absent, since CREATE TABLE on
        // an existing table would raise.
        db::Query q(connection);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADCLI'"));
        q.execute();
        q.next();
        const bool exists = q.value(0).asInt() > 0;
        q.close();
        if (!exists)
            connection.execute(QStringLiteral("CREATE TABLE CADCLI (CLNT1 VARCHAR(60), BLOQBANCO CHAR(1), "
                                              "BLOQNOME VARCHAR(40), BLOQMSG VARCHAR(255))"));
    }

    QString path;
    db::Connection connection;
    // Built from connection, so connection must be declared above it.
    DbMainConnection main{connection};
    msg::ScriptedMessageService boxes;
    // Routes shown messages to boxes while the fixture lives; declared after boxes so it is
    // destroyed before them.
    msg::ScopedService scoped{boxes};
    ApplicationErrorHandler handler;
    int ended = 0;
};

// Closing text of the "ERRO DE ESTRUTURA" boxes, appended after the sentence naming the missing
// table or column; \r separates its lines.
const QString structureEnd = QStringLiteral(
    "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
    "Dados\" !!!\r\rPara atualizar as definições das tabelas utilize o Atualizador Automático do sistema ou baixe a "
    "atualização na página de downloads do fabricante.");

} // namespace

TEST_F(DatabaseErrors, UnknownTableGivesTheStructureBoxNamingIt)
{
    // One handle call on an unknown table must give exactly one information box that names the
    // table.
    handler.handle(raised(QStringLiteral("SELECT * FROM ZEVAZ_NAO_EXISTE")));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_EQ(boxes.last().icon, msg::Icon::Information);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("A Tabela \"ZEVAZ_NAO_EXISTE\" não foi encontrada no banco de dados !! ") + structureEnd);
}

TEST_F(DatabaseErrors, UnknownColumnNamesTheColumn)
{
    // A qualified column goes through handle and is named as written, "P.NOPE".
    const std::exception_ptr error = raised(QStringLiteral("SELECT P.NOPE FROM T_PAI P"));
    handler.handle(error);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("O Campo \"P.NOPE\" não foi encontrado na tabela !! ") + structureEnd);

    // An unqualified column through the free showDatabaseError returns true and gives an "Erro"
    // box instead. That box ends with Firebird's text in upper case, with \n between its lines.
    const db::Error e = failure(connection, QStringLiteral("SELECT NOPE FROM T_PAI"));
    EXPECT_TRUE(showDatabaseError(e.message()));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
                             "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
                             "Encontrado:DYNAMIC SQL ERROR\nSQL ERROR CODE = -206\nCOLUMN UNKNOWN\nNOPE\nAT LINE 1, "
                             "COLUMN 8"));
}

TEST_F(DatabaseErrors, KeyViolation)
{
    // A second row with ID 1 breaks PK_T_PAI.
    const db::Error e = failure(connection, QStringLiteral("INSERT INTO T_PAI VALUES (1, 'outro')"));
    handler.showDatabaseError(e.message());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                             "cancelada.\rVIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_T_PAI\" ON TABLE "
                             "\"T_PAI\"\nPROBLEMATIC KEY VALUE IS (\"ID\" = 1)"));
    // A key violation leaves the program running.
    EXPECT_EQ(ended, 0);
}

// Firebird's own refusal of an empty NOT NULL column, as the program shows it.
TEST_F(DatabaseErrors, AnEmptyRequiredColumnIsNamed)
{
    // ID is left out, so Firebird refuses the NOT NULL column.
    const db::Error e = failure(connection, QStringLiteral("INSERT INTO T_PAI (NOME) VALUES ('sem id')"));
    handler.showDatabaseError(e.message());
    // The second call passes a callback mapping T_PAI.ID to a label, and the box shows "Código"
    // instead of the column name.
    handler.showDatabaseError(e.message(), [](const QString& table, const QString& column) {
        return table == QLatin1String("T_PAI") && column == QLatin1String("ID") ? QStringLiteral("Código") : QString();
    });
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("O campo \"ID\" não pode ficar vazio."));
    EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Erro"));
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("O campo \"Código\" não pode ficar vazio."));
    EXPECT_EQ(ended, 0);
}

TEST_F(DatabaseErrors, ForeignKeyBothWays)
{
    const QString expected = QStringLiteral(
        "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA "
        "Operação será cancelada.\r\r Erro de chave estrangeira:\nFK_T_FILHO_PAI\"");
    // Deleting parent 1, which child row 1 needs, and inserting a child with parent 99 both break
    // FK_T_FILHO_PAI and give the same text.
    handler.showDatabaseError(failure(connection, QStringLiteral("DELETE FROM T_PAI WHERE ID = 1")).message());
    handler.showDatabaseError(failure(connection, QStringLiteral("INSERT INTO T_FILHO VALUES (2, 99)")).message());
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.shown()[0].text, expected);
    EXPECT_EQ(boxes.shown()[1].text, expected);
    EXPECT_EQ(boxes.last().icon, msg::Icon::Error);
}

TEST_F(DatabaseErrors, LockConflictEndsTheProgramAfterRollingBack)
{
    db::Connection other;
    other.open(testsupport::paramsFor(path));
    // The update stays uncommitted, so row 1 stays locked for other connections.
    connection.startTransaction();
    connection.execute(QStringLiteral("UPDATE T_PAI SET NOME = 'primeiro' WHERE ID = 1"));

    // The second connection waits for the first one's lock.
    std::optional<db::Error> conflict;
    // A thread is needed because the second update blocks until the first transaction ends.
    std::thread waiting([&] {
        other.startTransaction();
        try {
            other.execute(QStringLiteral("UPDATE T_PAI SET NOME = 'segundo' WHERE ID = 1"));
        } catch (const db::Error& e) {
            conflict = e;
        }
    });
    db::Connection monitor;
    monitor.open(testsupport::paramsFor(path));
    QElapsedTimer clock;
    clock.start();
    bool blocked = false;
    // Polls every 20 ms, for up to 10 seconds, until MON$STATEMENTS lists another attachment's
    // 'segundo' statement with MON$STATE 1. This ensures the commit below comes after the other
    // update started waiting.
    while (!blocked && clock.elapsed() < 10000) {
        db::Query q(monitor);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                 "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'segundo'"));
        q.execute();
        q.next();
        blocked = q.value(0).asInt() > 0;
        q.close();
        if (!blocked)
            QThread::msleep(20);
    }
    // Committing releases the lock, so the waiting update ends with an error; without it join
    // would hang.
    connection.commit();
    // Joined before any ASSERT, because an ASSERT returning early would destroy a still-joinable
    // std::thread and terminate the run.
    waiting.join();
    ASSERT_TRUE(blocked);
    ASSERT_TRUE(conflict.has_value());
    ASSERT_TRUE(other.inTransaction());

    // Pointing the handler at other lets the test see it roll back the transaction the conflict
    // left open.
    DbMainConnection otherMain(other);
    handler.setMainConnection(&otherMain);
    handler.showDatabaseError(conflict->message());
    // A lock conflict rolls back, ends the program once, and shows a warning box with the full
    // error message appended.
    EXPECT_FALSE(other.inTransaction());
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, msg::Icon::Warning);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                             "problema entre em contato com seu representante ou suporte técnico, informando o problema "
                             "abaixo.\r\rDescrição do problema: \r")
                  + conflict->message());
    // Firebird's lines follow the Portuguese explanation as they came.
    EXPECT_TRUE(conflict->message().startsWith(QStringLiteral("Conflito com outro usuário: "))) << conflict->what();
    // Firebird's first line is "deadlock", and the message ends with all lines joined by \n.
    EXPECT_EQ(conflict->lines().value(0), QStringLiteral("deadlock"));
    EXPECT_TRUE(conflict->message().endsWith(conflict->lines().join(QLatin1Char('\n'))));
}

TEST_F(DatabaseErrors, LockedDatabaseNamesTheUserThroughTheProbe)
{
    // CADCLI gets one row marking the database locked ('S'), with the user and message the box
    // must show.
    ensureClientTable();
    connection.execute(QStringLiteral("DELETE FROM CADCLI"));
    connection.execute(QStringLiteral("INSERT INTO CADCLI (CLNT1, BLOQBANCO, BLOQNOME, BLOQMSG) VALUES (?, ?, ?, ?)"),
                       {Value(QStringLiteral("Prefeitura")), Value(QStringLiteral("S")), Value(QStringLiteral("JOÃO")),
                        Value(QStringLiteral("Fechamento do exercício"))});
    // A user exception raised from EXECUTE BLOCK gives an error carrying the exception's text.
    connection.execute(QStringLiteral("CREATE EXCEPTION E_BLOQUEIO 'Operação não permitida, banco de dados bloqueado!'"));
    const QString sql = QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_BLOQUEIO; END");
    const db::Error locked = failure(connection, sql);

    const db::ConnectionParams params = testsupport::paramsFor(path);
    // The probe reads CADCLI through the parameters it is given, here the fixture's own database.
    handler.setLockProbe(databaseLockProbe([params] { return std::optional(params); }));
    handler.showDatabaseError(locked.message());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
                             "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOÃO\rMensagem do usuário: "
                             "Fechamento do exercício\r\rErro:")
                  + locked.message());

    // With BLOQBANCO 'N' the box holds only the error message.
    connection.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    handler.showDatabaseError(locked.message());
    EXPECT_EQ(boxes.last().text, locked.message());

    // No database to probe: the general message.
    handler.setLockProbe(databaseLockProbe([] { return std::optional<db::ConnectionParams>(); }));
    handler.showDatabaseError(locked.message());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Ocorreram Problemas...\r") + locked.message());
    db::ConnectionParams missing = params;
    missing.database += QStringLiteral(".nao-existe");
    // readLockState on a database that does not exist returns no value instead of throwing.
    EXPECT_FALSE(readLockState(missing).has_value());
}

TEST_F(DatabaseErrors, ReconnectionReopensTheMainConnection)
{
    // An uncommitted update is pending when the connection error arrives.
    connection.startTransaction();
    connection.execute(QStringLiteral("UPDATE T_PAI SET NOME = 'perdido' WHERE ID = 1"));
    // The error is built by hand with two lines and two codes, so no real network failure is
    // needed.
    handler.handle(std::make_exception_ptr(
        db::Error({QStringLiteral("Unable to complete network request to host \"srv\"."),
                   QStringLiteral("Error writing data to the connection.")}, -902, 335544721)));
    // After handling, the connection is open again, no transaction is left, and one box was shown.
    EXPECT_TRUE(connection.isOpen());
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(boxes.count(), 1);
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT NOME FROM T_PAI WHERE ID = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    // The pending update was not kept: NOME is still 'um'.
    EXPECT_EQ(q.value(0).asText(), QStringLiteral("um"));
    q.close();

    // A database that cannot be reached any more: one message more, and the handler stays usable.
    DbMainConnection unreachable(connection, [this] {
        db::ConnectionParams p = testsupport::paramsFor(path);
        p.database += QStringLiteral(".sumiu");
        return p;
    });
    handler.setMainConnection(&unreachable);
    handler.handle(std::make_exception_ptr(db::Error(QStringLiteral("Unable to complete network request"))));
    // This handle call adds two boxes, from 1 to 3. The last starts with the connection failure
    // text and carries more text after it.
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_GT(boxes.last().text.size(), QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!").size());
}
