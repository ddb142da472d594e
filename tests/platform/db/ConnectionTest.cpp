/*
 * Tests the db::Connection and db::Query wrappers against a fresh database per test from DbTest.
 * Errors carry the engine's message lines and codes, statements outside an explicit transaction
 * commit on their own, and cursors end with the transaction that opened them. A Query is prepared
 * once, executed with a list of Values, and read with next() and value(). A ReadScope gives reads
 * one shared transaction until the outermost scope ends. watchStatements installs a
 * StatementWatcher that sees each execution and returns the watcher it replaced.
 */
#include "tests/platform/db/DbTestFixture.h"

// Transactions, errors and statements as the program's data modules use them.

TEST_F(DbTest, FailedStatementCarriesFirebirdLines)
{
    try {
        // The table is unknown, so the engine refuses the statement; column 15 in the last
        // expected line is where ZEVAZ_X starts, after the 14 characters of "SELECT * FROM ".
        scalar("SELECT * FROM ZEVAZ_X");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.lines(), QStringList({"Dynamic SQL Error", "SQL error code = -204", "Table unknown", "ZEVAZ_X",
                                          "At line 1, column 15"}));
        // message() is the lines joined by newlines, and what() is that same message in UTF-8, so
        // code catching a std::exception shows the same text.
        EXPECT_EQ(e.message(), e.lines().join('\n'));
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.gdsCode(), 335544569L);   // isc_dsql_error
        EXPECT_STREQ(e.what(), e.message().toUtf8().constData());
    }

    connection.execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
    connection.execute("INSERT INTO T VALUES (1)");
    try {
        // Inserting key 1 a second time breaks the primary key; only the start of the first line
        // is checked, and at least two lines are required.
        connection.execute("INSERT INTO T VALUES (1)");
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlCode(), -803);
        ASSERT_GE(e.lines().size(), 2);
        EXPECT_TRUE(e.lines()[0].startsWith("violation of PRIMARY or UNIQUE KEY constraint")) << e.what();
    }
    // The failed statement's own transaction was rolled back; the connection goes on.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 1);
}

TEST_F(DbTest, ReadCommittedBetweenConnections)
{
    connection.execute("CREATE TABLE T (ID INTEGER)");
    db::Connection other;
    other.open(testsupport::paramsFor(path));
    // Reads through the second attachment inside whatever transaction it has open, so the count
    // shows what that transaction can see of the first connection's work.
    auto countSeenByOther = [&] {
        db::Query q(other);
        q.prepare("SELECT COUNT(*) FROM T");
        q.execute();
        q.next();
        return q.value(0).asInt();
    };

    other.startTransaction();   // begun before the insert commits: read committed still sees it
    connection.startTransaction();
    connection.execute("INSERT INTO T VALUES (1)");
    EXPECT_TRUE(connection.inTransaction());
    // The insert is not committed yet, so the other attachment still counts 0 while the inserting
    // transaction counts 1.
    EXPECT_EQ(countSeenByOther(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 1);   // its own transaction sees it
    connection.commit();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(countSeenByOther(), 1);
    other.commit();

    // A statement outside a transaction commits on its own.
    connection.execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(countSeenByOther(), 2);
}

TEST_F(DbTest, RollbackDiscardsChanges)
{
    connection.execute("CREATE TABLE T (ID INTEGER)");
    connection.execute("INSERT INTO T VALUES (1)");
    connection.startTransaction();
    // execute returns the rows affected: the update changes the one row, the insert adds a second,
    // so the delete removes 2.
    EXPECT_EQ(connection.execute("UPDATE T SET ID = ID + 1"), 1);
    EXPECT_EQ(connection.execute("INSERT INTO T VALUES (5)"), 1);
    EXPECT_EQ(connection.execute("DELETE FROM T"), 2);
    connection.rollback();
    // LIST of the remaining ids is just "1": the update, the insert and the delete were all
    // undone.
    EXPECT_EQ(scalar("SELECT LIST(ID) FROM T").asText(), "1");
    // No transaction is open after the rollback, so commit throws.
    EXPECT_THROW(connection.commit(), db::Error);
}

TEST_F(DbTest, ColumnsByNameAndIndex)
{
    connection.execute("CREATE TABLE CADTESTE (CODIGO INTEGER NOT NULL, NOME VARCHAR(30))");
    connection.execute("INSERT INTO CADTESTE VALUES (1, 'A')");
    db::Query q(connection);
    // The table alias C, the column alias DESCRICAO and the unnamed expression show how output
    // names are resolved.
    q.prepare("SELECT C.CODIGO, C.NOME AS DESCRICAO, 1 + 1 FROM CADTESTE C");
    q.execute();
    ASSERT_TRUE(q.next());
    // indexOf ignores case and matches output names, so the aliased column is found only as
    // DESCRICAO; NOME gives -1, and value() by that name throws.
    EXPECT_EQ(q.indexOf("codigo"), 0);
    EXPECT_EQ(q.indexOf("Descricao"), 1);
    EXPECT_EQ(q.indexOf("NOME"), -1);
    EXPECT_EQ(q.value("descricao").asText(), "A");
    EXPECT_THROW(q.value("NOME"), db::Error);
    // column() still reports the source relation and field beneath an alias; the engine names the
    // expression 1 + 1 ADD.
    EXPECT_EQ(q.column(0).relation, "CADTESTE");
    EXPECT_EQ(q.column(0).field, "CODIGO");
    EXPECT_FALSE(q.column(0).nullable);
    EXPECT_EQ(q.column(1).field, "NOME");
    EXPECT_EQ(q.column(1).name, "DESCRICAO");
    EXPECT_EQ(q.column(2).name, "ADD");
    EXPECT_EQ(q.value(2).asInt(), 2);
    EXPECT_FALSE(q.next());
    EXPECT_THROW(q.value(0), db::Error);   // no current row after the end
}

TEST_F(DbTest, PreparedStatementRunsManyTimes)
{
    connection.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(10))");
    db::Query insert(connection);
    insert.prepare("INSERT INTO T VALUES (?, ?)");
    connection.startTransaction();
    for (int i = 0; i < 500; ++i) {
        // Every third id (i % 3 == 0) gets a null NOME: of the 500 ids, 167 are null, so
        // COUNT(NOME) is 333.
        insert.execute({i, i % 3 ? Value(QString::number(i)) : Value()});
        EXPECT_EQ(insert.rowsAffected(), 1);
    }
    connection.commit();

    db::Query select(connection);
    select.prepare("SELECT ID FROM T WHERE ID >= ? ORDER BY ID");
    // The same prepared select reruns with new bounds: 495 yields 5 rows, 498 yields 2 and 600
    // none, which is max(0, 500 - from).
    for (int from : {495, 498, 600}) {
        select.execute({from});
        int n = 0;
        while (select.next())
            EXPECT_EQ(select.value(0).asInt(), from + n++);
        EXPECT_EQ(n, std::max(0, 500 - from));
    }
    EXPECT_EQ(scalar("SELECT COUNT(NOME) FROM T").asInt(), 333);
    // Too many or too few parameters is an error of its own.
    EXPECT_THROW(select.execute({}), db::Error);
}

// The benchmarks replay the statements a window ran and subtract the time
// spent inside the client: the watcher sees every execution with its
// parameters, and nothing once it is taken away.
TEST_F(DbTest, WatcherSeesEachExecutionWithItsParametersAndTheTimeInside)
{
    // Records what the watcher is told: executed gets each statement's text and parameters, and
    // inside adds up the nanoseconds spent in the client.
    struct Seen final : db::StatementWatcher {
        QList<std::pair<QString, QList<Value>>> executions;
        qint64 nanoseconds = 0;
        void executed(const QString& sql, const QList<Value>& params) override { executions.append({sql, params}); }
        void inside(qint64 ns) override { nanoseconds += ns; }
    } seen;
    connection.execute("CREATE TABLE T (ID INTEGER)");
    // The watcher replaced here is kept so that passing it back later restores it; that call
    // returns seen.
    db::StatementWatcher* previous = db::watchStatements(&seen);
    connection.execute("INSERT INTO T VALUES (?)", {7});
    db::Query select(connection);
    select.prepare("SELECT ID FROM T WHERE ID = ?");
    for (int id : {7, 8}) {
        select.execute({id});
        while (select.next()) {
        }
    }
    EXPECT_EQ(db::watchStatements(previous), &seen);
    // Runs after the watcher is taken away, so it must not appear among the executions.
    scalar("SELECT COUNT(*) FROM T");

    // Three executions: the insert and the select run twice. The CREATE TABLE before the watcher
    // was installed and the count after it was removed are absent, so index 2 is the select with
    // id 8.
    ASSERT_EQ(seen.executions.size(), 3);
    EXPECT_EQ(seen.executions[0].first, QStringLiteral("INSERT INTO T VALUES (?)"));
    EXPECT_EQ(seen.executions[0].second.value(0).asInt(), 7);
    EXPECT_EQ(seen.executions[2].first, QStringLiteral("SELECT ID FROM T WHERE ID = ?"));
    EXPECT_EQ(seen.executions[2].second.value(0).asInt(), 8);
    EXPECT_GT(seen.nanoseconds, 0);
}

TEST_F(DbTest, ReturningAndProcedures)
{
    connection.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(10))");
    connection.execute("CREATE GENERATOR GEN_T");
    db::Query q(connection);
    // The generator starts at 0, so GEN_ID(GEN_T, 1) gives 1; RETURNING makes the insert a one-row
    // result that is read with next().
    q.prepare("INSERT INTO T (ID, NOME) VALUES (GEN_ID(GEN_T, 1), ?) RETURNING ID");
    q.execute({"x"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).asInt(), 1);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 1);

    // The block inserts ids 0 to 9, ten rows, so with the earlier row the count is 11.
    connection.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10) DO BEGIN "
                       "INSERT INTO T VALUES (:I, 'b'); I = I + 1; END END");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 11);
}

TEST_F(DbTest, CursorEndsWithItsTransaction)
{
    connection.execute("CREATE TABLE T (ID INTEGER)");
    connection.execute("INSERT INTO T VALUES (1)");
    connection.execute("INSERT INTO T VALUES (2)");
    // Inside an explicit transaction the cursor belongs to it, so the commit ends the cursor and
    // the second row is never returned.
    connection.startTransaction();
    db::Query q(connection);
    q.prepare("SELECT ID FROM T");
    q.execute();
    ASSERT_TRUE(q.next());
    connection.commit();
    EXPECT_FALSE(q.next());
    q.execute();   // now in a transaction of its own
    EXPECT_TRUE(q.next());
    // Closing the connection likewise ends the cursor, and executing again then throws.
    connection.close();
    EXPECT_FALSE(q.next());
    EXPECT_THROW(q.execute(), db::Error);
}

// Reads inside a ReadScope share one read-only transaction until the outermost
// scope ends; writes keep transactions of their own, and reads still see what
// others commit meanwhile.
TEST_F(DbTest, ReadScopeSharesOneReadTransaction)
{
    connection.execute("CREATE TABLE T (ID INTEGER)");
    // CURRENT_TRANSACTION is the number of the transaction the read ran in, so equal numbers mean
    // a shared transaction.
    const auto transactionId = [this] { return scalar("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").asInt(); };
    EXPECT_NE(transactionId(), transactionId());   // outside a scope: one each

    db::Query open(connection);
    {
        // The outer scope starts the shared read transaction; the nested scope reuses it, and
        // leaving the nested scope does not end it.
        db::Connection::ReadScope reads(connection);
        const std::int64_t shared = transactionId();
        {
            db::Connection::ReadScope nested(connection);
            EXPECT_EQ(transactionId(), shared);
        }
        EXPECT_EQ(transactionId(), shared);
        // A ReadScope is not an explicit transaction, so inTransaction stays false.
        EXPECT_FALSE(connection.inTransaction());

        connection.execute("INSERT INTO T VALUES (1)");   // commits on its own
        db::Connection other;
        other.open(testsupport::paramsFor(path));
        other.execute("INSERT INTO T VALUES (2)");
        // The shared read transaction counts both rows, including the one another attachment
        // committed after the scope began.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 2);
        EXPECT_EQ(transactionId(), shared);

        // An explicit transaction takes the reads over while it is open.
        connection.startTransaction();
        connection.execute("INSERT INTO T VALUES (3)");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 3);
        // While the explicit transaction is open, reads run in it and see its uncommitted row 3;
        // after the rollback they return to the shared transaction.
        EXPECT_NE(transactionId(), shared);
        connection.rollback();
        EXPECT_EQ(transactionId(), shared);

        open.prepare("SELECT ID FROM T ORDER BY ID");
        open.execute();
        ASSERT_TRUE(open.next());
    }
    EXPECT_FALSE(open.next());   // its cursor ended with the scope's transaction
    // Executing outside the scope runs in a transaction of its own; the count is 2 because row 3
    // was rolled back.
    open.execute();
    EXPECT_TRUE(open.next());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 2);
}

TEST_F(DbTest, CreatedDatabaseIsWindows1252Dialect3)
{
    // These read back the database's character set, SQL dialect and 8192-byte page size from the
    // system and monitoring tables.
    EXPECT_EQ(scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").asText(), "WIN1252");
    EXPECT_EQ(scalar("SELECT MON$SQL_DIALECT FROM MON$DATABASE").asInt(), 3);
    EXPECT_EQ(scalar("SELECT MON$PAGE_SIZE FROM MON$DATABASE").asInt(), 8192);
    // No connection character set: the attachment talks NONE.
    EXPECT_EQ(scalar("SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C "
                     "ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION").asText(),
              "NONE");
    EXPECT_EQ(scalar("SELECT CURRENT_USER FROM RDB$DATABASE").asText().trimmed(), "ZANKORV8");
}

TEST_F(DbTest, QueryOutlivingItsConnection)
{
    // The connection is held in a unique_ptr so it can be destroyed while the Query lives on;
    // after reset the query has no row and refuses to execute.
    auto other = std::make_unique<db::Connection>();
    other->open(testsupport::paramsFor(path));
    db::Query q(*other);
    q.prepare("SELECT 1 FROM RDB$DATABASE");
    q.execute();
    ASSERT_TRUE(q.next());
    other.reset();
    EXPECT_FALSE(q.next());
    EXPECT_THROW(q.execute(), db::Error);
}

TEST_F(DbTest, OverlongTextParameterIsRefused)
{
    connection.execute("CREATE TABLE T (V VARCHAR(10))");
    // A text far beyond the column's 10 characters throws. An 11-character text fails with the
    // engine's string right truncation error, -303. Neither row is stored, so the count stays 0.
    EXPECT_THROW(connection.execute("INSERT INTO T VALUES (?)", {QString(40000, 'x')}), db::Error);
    try {
        connection.execute("INSERT INTO T VALUES (?)", {QString(11, 'x')});
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.sqlCode(), -303);
        EXPECT_TRUE(e.lines().contains("string right truncation")) << e.what();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T").asInt(), 0);
}
