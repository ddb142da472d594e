/*
 * Checks execSql and execSqlQuietly against a fresh table. Both return true on success and false
 * on failure. The quiet form shows nothing, while execSql shows one error box. Both accept bound
 * parameters, leave an open transaction open, and open a closed connection with the main settings
 * taken from the KORV.INI of the program folder.
 */
#include "core/SharedRoutines.h"
#include "core/MainConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/SqlLiteral.h"
#include "tests/core/RoutinesTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SqlRoutines : public ::testing::Test {
protected:
    // The database name uses only the first 30 characters of the test name. Every test starts with
    // an empty ROTINA_T.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = testsupport::freshDatabase(QStringLiteral("routines_") + QString::fromLatin1(info->name()).left(30));
        connection.open(testsupport::paramsFor(path));
        ASSERT_TRUE(execSqlQuietly(connection, "CREATE TABLE ROTINA_T (ID INTEGER, CIDADE VARCHAR(60))"));
    }

    // The where text is appended as it stands, so callers quote any literal with sql::quotedStr.
    qint64 count(const QString& where = "1 = 1")
    {
        db::Query q(connection);
        q.prepare("SELECT COUNT(*) FROM ROTINA_T WHERE " + where);
        q.execute();
        EXPECT_TRUE(q.next());
        return q.value(0).asInt();
    }

    QString path;
    db::Connection connection;
};

// The exact box text; "\r" is the line break these messages use.
const QString Failure = QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!");

} // namespace

TEST_F(SqlRoutines, ExecSqlQuietlyRunsSilentlyAndReportsFailureAsFalse)
{
    routinestest::RecordingMessages messages;
    EXPECT_TRUE(execSqlQuietly(connection, "INSERT INTO ROTINA_T (ID, CIDADE) VALUES (1, 'Cuiabá')"));
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(execSqlQuietly(connection, "INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)"));
    // A value the column cannot take fails the same way as an unknown table.
    EXPECT_FALSE(execSqlQuietly(connection, "UPDATE ROTINA_T SET ID = 'x'"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SqlRoutines, ExecSqlShowsItsMessageOnFailure)
{
    routinestest::RecordingMessages messages;
    EXPECT_TRUE(execSql(connection, "DELETE FROM ROTINA_T"));
    EXPECT_TRUE(messages.shown.isEmpty());

    EXPECT_FALSE(execSql(connection, "DELETE FROM TABELA_QUE_NAO_EXISTE"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.shown[0].icon, msg::Icon::Error);
    EXPECT_EQ(messages.shown[0].text, Failure);
}

TEST_F(SqlRoutines, NamesWithQuotesReachTheDatabaseIntact)
{
    const QString city = QStringLiteral("Mirassol d'Oeste");
    EXPECT_TRUE(execSqlQuietly(connection, "INSERT INTO ROTINA_T (ID, CIDADE) VALUES (1, " + sql::quotedStr(city) + ")"));
    // A quoted literal and bound parameters must store the same text, so both rows match the
    // count.
    EXPECT_TRUE(execSqlQuietly(connection, "INSERT INTO ROTINA_T (ID, CIDADE) VALUES (?, ?)", {2, city}));
    EXPECT_EQ(count("CIDADE = " + sql::quotedStr(city)), 2);
}

// The rollback removing the row shows that execSqlQuietly did not commit on its own.
TEST_F(SqlRoutines, RunsInTheOpenTransactionWithoutEndingIt)
{
    connection.startTransaction();
    EXPECT_TRUE(execSqlQuietly(connection, "INSERT INTO ROTINA_T (ID) VALUES (7)"));
    EXPECT_TRUE(connection.inTransaction());
    connection.rollback();
    EXPECT_EQ(count(), 0);

    connection.startTransaction();
    EXPECT_TRUE(execSqlQuietly(connection, "INSERT INTO ROTINA_T (ID) VALUES (8)"));
    connection.commit();
    EXPECT_EQ(count(), 1);
}

TEST_F(SqlRoutines, AClosedConnectionIsOpenedWithTheMainSettings)
{
    // KORV.INI of a program folder naming the test database in local mode.
    const QString program = testsupport::tempDir("routines_program");
    // The INI gives Ano=2015, so the database is looked for in ARQ2015. The copy's lower-case name
    // must still be found.
    const QString data = testsupport::tempDir("routines_data") + "/";
    ASSERT_TRUE(QDir().mkpath(data + "ARQ2015"));
    connection.close();
    ASSERT_TRUE(QFile::copy(path, data + "ARQ2015/korv2015.fdb"));   // found without regard to case
    QFile ini(program + "/KORV.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[KORV]\r\nAno=2015\r\nDLL=\r\nCaminho_Base_Dados=" + data + "\r\n").toLocal8Bit());
    ini.close();
    routinestest::ScopedEnv programFolder("ZEVAZ_PROGRAM_FOLDER", program.toLocal8Bit());

    // The main settings give the copied file as the database, with a fixed user name.
    EXPECT_EQ(mainConnectionParams().database, data + "ARQ2015/korv2015.fdb");
    EXPECT_EQ(mainConnectionParams().user, "ZANKORV8");

    // A connection that was never opened is opened by execSqlQuietly itself, with those settings.
    db::Connection main;
    EXPECT_TRUE(execSqlQuietly(main, "INSERT INTO ROTINA_T (ID) VALUES (1)"));
    EXPECT_TRUE(main.isOpen());
    EXPECT_EQ(main.params().database, data + "ARQ2015/korv2015.fdb");
}
