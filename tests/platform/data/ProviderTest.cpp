/*
 * Exercises Provider against a live database connection from the DbTest fixture: it opens queries
 * into a RecordSet, edits that set in memory, and calls applyUpdates to write the change log back.
 * Each test reads the table back with rowsOf and compares it with the expected rows. The tests
 * cover column typing, key-matched and keyless writes, rollback on failure, conflicts with rows
 * changed meanwhile, keys filled in by triggers, and work inside a transaction the caller already
 * opened.
 */
#include "tests/platform/db/DbTestFixture.h"

#include "platform/data/Provider.h"
#include "platform/data/QueryLoader.h"

using namespace data;

namespace {

// Joins the expected rows with the same newline separator rowsOf uses, so the two strings compare
// directly.
std::string lines(const QStringList& l) { return l.join('\n').toStdString(); }

// Every test here builds its tables on the fixture's connection and reads them back through
// rowsOf, so the expected strings depend on that helper's formatting.
class ProviderTest : public DbTest {
protected:
    // Rows of a query as text lines "a|b|c", in the query's order.
    std::string rowsOf(const QString& sql)
    {
        db::Query q(connection);
        q.prepare(sql);
        q.execute();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            // A NULL cell prints as "null", so the text 'null' and a real NULL read back the same;
            // the expected rows rely on no column holding that text.
            for (int i = 0; i < q.columnCount(); ++i) cells.append(q.isNull(i) ? "null" : q.value(i).asText());
            out.append(cells.join('|'));
        }
        return out.join('\n').toStdString();
    }

    // Builds three rows keyed by ID. Row 2 has both VALOR and DT NULL and row 3 has only DT NULL,
    // so the tests also cover NULL originals.
    void createKeyedTable()
    {
        connection.execute("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), "
                           "VALOR NUMERIC(15,2), DT DATE)");
        connection.execute("INSERT INTO T VALUES (1, 'um', 1.50, '2015-03-05')");
        connection.execute("INSERT INTO T VALUES (2, 'dois', NULL, NULL)");
        connection.execute("INSERT INTO T VALUES (3, 'tres', 3, NULL)");
    }
};

} // namespace

TEST_F(ProviderTest, QueryColumnsAreTypedAndTheRecordSetIsReadOnly)
{
    connection.execute("CREATE TABLE K (S SMALLINT, I INTEGER, B BIGINT, F FLOAT, D DOUBLE PRECISION, "
                       "N NUMERIC(15,2), DT DATE, TM TIME, TS TIMESTAMP, C CHAR(4), V VARCHAR(30), "
                       "M BLOB SUB_TYPE TEXT, BN BLOB SUB_TYPE BINARY, BO BOOLEAN)");
    connection.execute("INSERT INTO K VALUES (1, 2, 3, 1.5, 2.5, 12.34, '2015-03-05', '09:07:03', "
                       "'2015-03-05 09:07:03', 'ab', 'Ação', 'memo', x'00FF', TRUE)");
    RecordSet rs;
    // K.I is selected a second time so the set gets a fifteenth column with a repeated name, which
    // is renamed I_1.
    openQuery(rs, connection, "SELECT K.*, K.I FROM K");
    const FieldKind kinds[] = {FieldKind::Int16, FieldKind::Int32, FieldKind::Int64, FieldKind::Float4,
                               FieldKind::Float8, FieldKind::Decimal, FieldKind::Date, FieldKind::Time,
                               FieldKind::DateTime, FieldKind::FixedText, FieldKind::Text, FieldKind::Memo,
                               FieldKind::Binary, FieldKind::Boolean, FieldKind::Int32};
    ASSERT_EQ(rs.fieldCount(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(int(rs.field(i).kind), int(kinds[i])) << i;
    EXPECT_EQ(rs.field("N").decimals, 2);
    EXPECT_EQ(rs.field("C").size, 4);
    EXPECT_EQ(rs.field("V").size, 30);
    EXPECT_EQ(rs.field(14).name, "I_1");
    EXPECT_EQ(rs.field("V").originTable, "K");
    // The database pads 'ab' in a CHAR(4) column to four characters, and the set keeps those
    // blanks.
    EXPECT_EQ(rs.value(0, "C"), Value("ab  "));   // CHAR keeps its blanks
    EXPECT_EQ(rs.value(0, "V"), Value(QStringLiteral("Ação")));
    EXPECT_EQ(rs.value(0, "N").asDecimal().toString(), "12.34");
    EXPECT_EQ(rs.value(0, "TS").asDateTime().time(), QTime(9, 7, 3));
    EXPECT_EQ(rs.value(0, "BN").asBytes(), QByteArray("\x00\xFF", 2));
    EXPECT_EQ(rs.value(0, "BO"), Value(true));
    // A plain query gives a read-only set, so append must raise DataError rather than start an
    // insert.
    EXPECT_TRUE(rs.isReadOnly());
    EXPECT_THROW(rs.append(), DataError);
}

TEST_F(ProviderTest, AppliesInsertsUpdatesAndDeletesByKey)
{
    createKeyedTable();
    RecordSet rs;
    Provider provider(connection, "SELECT * FROM T ORDER BY ID");
    provider.open(rs);
    ASSERT_EQ(rs.recordCount(), 3);
    rs.first();
    rs.edit();
    // The quote and comment marker must end up in NOME as typed; the expected row 1 shows the
    // table survived and holds the literal text.
    rs.setValue("NOME", "x'); DROP TABLE T--");
    rs.setValue("VALOR", Decimal(-1234, 2));
    rs.post();
    rs.next();
    rs.remove();
    // 2024-02-29 is a leap day, and Value() leaves VALOR NULL.
    rs.appendRecord({4, "quatro", Value(), QDate(2024, 2, 29)});
    rs.append();
    rs.setValue("ID", 5);   // only a key: the other columns get their defaults
    // applyUpdates returns the number of failed changes. The append from the line above is still
    // in Insert state and is posted before the log is written.
    EXPECT_EQ(provider.applyUpdates(rs), 0);   // posts the pending insert
    EXPECT_EQ(rs.changeCount(), 0);
    // With no transaction open beforehand, applyUpdates commits its own and leaves none open.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rowsOf("SELECT ID, NOME, VALOR, DT FROM T ORDER BY ID"), lines({"1|x'); DROP TABLE T--|-12.34|2015-03-05", "3|tres|3.00|null",
                           "4|quatro|null|2024-02-29", "5|null|null|null"}));

    // Nothing to apply.
    EXPECT_EQ(provider.applyUpdates(rs), 0);
}

TEST_F(ProviderTest, TableWithoutKeyIsMatchedByEveryOriginalValue)
{
    connection.execute("CREATE TABLE N (A INTEGER, B VARCHAR(10), M BLOB SUB_TYPE TEXT)");
    connection.execute("INSERT INTO N VALUES (1, NULL, 'x')");
    connection.execute("INSERT INTO N VALUES (1, 'b', 'y')");
    connection.execute("INSERT INTO N VALUES (2, NULL, NULL)");
    RecordSet rs;
    Provider provider(connection, "SELECT * FROM N");
    provider.open(rs);
    // With no primary key, a row is found by all of its original values, NULL included. Matching A
    // alone would hit two rows with A = 1.
    ASSERT_TRUE(rs.locate("A;B", {1, Value()}));
    rs.edit();
    rs.setValue("B", "new");
    rs.post();
    ASSERT_TRUE(rs.locate("A", {2}));
    rs.remove();
    // If the apply fails, the first error message is printed with the failure.
    EXPECT_EQ(provider.applyUpdates(rs), 0) << (provider.errors().isEmpty() ? "" : provider.errors()[0].message.toStdString());
    EXPECT_EQ(rowsOf("SELECT A, B, M FROM N ORDER BY B"), lines({"1|b|y", "1|new|x"}));
}

TEST_F(ProviderTest, FailedApplyRollsBackEverythingAndKeepsTheChangeLog)
{
    createKeyedTable();
    RecordSet rs;
    Provider provider(connection, "SELECT * FROM T ORDER BY ID", "t");
    provider.open(rs);
    rs.first();
    rs.edit();
    rs.setValue("NOME", "changed");
    rs.post();
    rs.appendRecord({7, "sete"});
    // ID 2 already exists, so this insert fails in the database after the update and the first
    // insert have been sent.
    rs.appendRecord({2, "duplicate key"});
    rs.setRecNo(3);
    // Record 3 in the set's record order is ID 3, "tres". The log now holds one modification, two
    // inserts and one deletion, which is the 4 checked below.
    rs.remove();
    const QByteArray before = rs.value(0, "NOME").asText().toUtf8();

    // One change failed and the whole apply was undone: the table keeps all three original rows,
    // including the deleted one, and the log keeps all four changes.
    EXPECT_EQ(provider.applyUpdates(rs), 1);
    ASSERT_EQ(provider.errors().size(), 1);
    EXPECT_EQ(provider.errors()[0].change, UpdateStatus::Inserted);
    EXPECT_TRUE(provider.errors()[0].message.contains("PRIMARY or UNIQUE KEY")) << provider.errors()[0].message.toStdString();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rowsOf("SELECT ID, NOME FROM T ORDER BY ID"), lines({"1|um", "2|dois", "3|tres"}));
    EXPECT_EQ(rs.changeCount(), 4);

    // The user corrects the row and saves again: every edit is still there.
    ASSERT_TRUE(rs.locate("NOME", {"duplicate key"}));
    // Fixing the key in the logged insert to 8 lets a second apply write all four changes at once.
    rs.edit();
    rs.setValue("ID", 8);
    rs.post();
    EXPECT_EQ(provider.applyUpdates(rs), 0);
    EXPECT_EQ(rowsOf("SELECT ID, NOME FROM T ORDER BY ID"), lines({"1|changed", "2|dois", "7|sete", "8|duplicate key"}));
}

TEST_F(ProviderTest, RowChangedMeanwhileIsAnErrorNotASilentOverwrite)
{
    createKeyedTable();
    RecordSet rs;
    Provider provider(connection, "SELECT ID, NOME FROM T");
    // Declaring NOME part of the key makes the update match on the original NOME 'um', which the
    // outside UPDATE below has already replaced.
    provider.setKeyFields("ID;NOME");
    provider.open(rs);
    connection.execute("UPDATE T SET NOME = 'outro' WHERE ID = 1");
    ASSERT_TRUE(rs.locate("ID", {1}));
    rs.edit();
    rs.setValue("NOME", "meu");
    rs.post();
    // The update matches no row and is reported as an error, so 'outro' stays in the table and the
    // modification stays in the log.
    EXPECT_EQ(provider.applyUpdates(rs), 1);
    EXPECT_EQ(provider.errors()[0].message, QStringLiteral("Registro não encontrado ou alterado por outro usuário."));
    EXPECT_EQ(rowsOf("SELECT NOME FROM T WHERE ID = 1"), lines({"outro"}));
    EXPECT_EQ(rs.changeCount(), 1);
}

TEST_F(ProviderTest, KeysAssignedByTheDatabaseAreReadBack)
{
    connection.execute("CREATE TABLE R (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    connection.execute("CREATE GENERATOR GEN_R");
    connection.execute("CREATE TRIGGER R_BI FOR R BEFORE INSERT AS BEGIN "
                       "IF (NEW.CODIGO = 0) THEN NEW.CODIGO = GEN_ID(GEN_R, 1) + 100; END");
    RecordSet rs;
    Provider provider(connection, "SELECT * FROM R");
    provider.open(rs);
    // Every new record starts with CODIGO 0, which the trigger replaces with GEN_ID(GEN_R, 1) +
    // 100: 1 + 100 = 101 on the first insert.
    rs.setOnNewRecord([](RecordSet& r) { r.setValue("CODIGO", 0); });
    rs.append();
    rs.setValue("NOME", "a");
    rs.post();
    EXPECT_EQ(provider.applyUpdates(rs), 0);
    // The key the trigger chose is copied back into the set after the apply.
    EXPECT_EQ(rs.value("CODIGO"), Value(101));
    rs.edit();
    rs.setValue("NOME", "b");
    rs.post();
    // This update finds the row only because CODIGO is now 101 and no longer 0.
    EXPECT_EQ(provider.applyUpdates(rs), 0);
    EXPECT_EQ(rowsOf("SELECT CODIGO, NOME FROM R"), lines({"101|b"}));
}

TEST_F(ProviderTest, InsideTheCallersTransactionOnlyTheChangesAreUndone)
{
    createKeyedTable();
    RecordSet rs;
    Provider provider(connection, "SELECT * FROM T");
    provider.open(rs);
    // The caller opens a transaction and inserts row 10 before applyUpdates runs.
    connection.startTransaction();
    connection.execute("INSERT INTO T (ID, NOME) VALUES (10, 'caller')");
    rs.appendRecord({11, "ok"});
    rs.appendRecord({1, "duplicate"});
    // The duplicate ID 1 fails. Only the provider's insert of 11 is undone, while the caller's row
    // 10 and open transaction remain.
    EXPECT_EQ(provider.applyUpdates(rs), 1);
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_EQ(rowsOf("SELECT ID FROM T WHERE ID >= 10"), lines({"10"}));
    EXPECT_EQ(rs.changeCount(), 2);

    // The last record is the duplicate. Dropping it leaves only the insert of 11 to apply, and the
    // caller commits both rows.
    rs.last();
    rs.remove();
    EXPECT_EQ(provider.applyUpdates(rs), 0);
    connection.commit();
    EXPECT_EQ(rowsOf("SELECT ID FROM T WHERE ID >= 10 ORDER BY ID"), lines({"10", "11"}));
}
