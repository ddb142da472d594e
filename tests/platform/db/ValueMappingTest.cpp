/*
 * Exercises the db layer's conversions in both directions through a DbTest connection. Text is
 * encoded to and from Windows-1252, and Decimal values pass as exact scaled integers, with the
 * engine doing any rescaling. Each SQL type must round-trip as a parameter and report its column
 * type, and nulls of every type must come back as nulls. BLOBs are read whole or segment by
 * segment with readBlob. Each test creates its own table T.
 */
#include "tests/platform/db/DbTestFixture.h"

#include <QDate>

// Values travel through the database unchanged: text as Windows-1252 bytes,
// amounts as exact scaled integers, every type with its null.

TEST_F(DbTest, AccentedTextTravelsAsWindows1252Bytes)
{
    connection.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(40), FIXO CHAR(10))");
    // The third name has an en dash, curly quotes and the euro sign, which Windows-1252 has and
    // Latin-1 lacks.
    const QStringList names = {QString::fromUtf8("Ação"), QString::fromUtf8("São José"), QString::fromUtf8("Município Exemplo – “Câmara” €")};
    for (int i = 0; i < names.size(); ++i)
        connection.execute("INSERT INTO T (ID, NOME, FIXO) VALUES (?, ?, ?)", {i, names[i], names[i].left(4)});

    db::Query q(connection);
    q.prepare("SELECT NOME, FIXO, OCTET_LENGTH(NOME), CHAR_LENGTH(NOME) FROM T ORDER BY ID");
    q.execute();
    for (const QString& name : names) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).asText(), name);
        // CHAR keeps its trailing blanks.
        EXPECT_EQ(q.value(1).asText(), name.left(4).leftJustified(10, ' '));
        // One byte per character: the database holds Windows-1252, not UTF-8.
        EXPECT_EQ(q.value(2).asInt(), name.size());
        // "Ação" gives OCTET_LENGTH 4 and CHAR_LENGTH 4; stored as UTF-8 its octet length would be
        // 6.
        EXPECT_EQ(q.value(3).asInt(), name.size());
    }
    EXPECT_FALSE(q.next());

    // Literals in the statement text are encoded the same way.
    EXPECT_EQ(scalar(QString::fromUtf8("SELECT COUNT(*) FROM T WHERE NOME = 'São José'")).asInt(), 1);
    // A text parameter matches the stored name, returning the ID 0 of the first row.
    EXPECT_EQ(scalar("SELECT ID FROM T WHERE NOME = ?", {QString::fromUtf8("Ação")}).asInt(), 0);
    // The engine upper-cases the accented letters and the result decodes back intact.
    EXPECT_EQ(scalar(QString::fromUtf8("SELECT UPPER(NOME) FROM T WHERE ID = 0")).asText(), QString::fromUtf8("AÇÃO"));
}

TEST_F(DbTest, DecimalsStayExact)
{
    connection.execute("CREATE TABLE T (ID INTEGER, VALOR NUMERIC(18,2), TAXA NUMERIC(9,4))");
    db::Query insert(connection);
    insert.prepare("INSERT INTO T (ID, VALOR) VALUES (?, ?)");
    // One explicit transaction wraps the 1000 prepared executions before the commit.
    connection.startTransaction();
    for (int i = 1; i <= 1000; ++i)
        insert.execute({i, Decimal(i, 2)});   // 0.01, 0.02, ... 10.00
    connection.commit();

    const Value sum = scalar("SELECT SUM(VALOR) FROM T");
    ASSERT_EQ(sum.kind(), Value::Kind::Decimal);
    // 1 + 2 + ... + 1000 = 500500 hundredths, i.e. 5005.00. Any rounding through double along the
    // way would break this exact comparison.
    EXPECT_EQ(sum.asDecimal(), Decimal(500500, 2));
    EXPECT_EQ(sum.asDecimal().toString(), "5005.00");

    struct Case { const char* amount; int column; };
    const Case cases[] = {
        {"1234567890123.45", 1}, {"-9876543210987.65", 1}, {"-0.01", 1}, {"9999999999999999.99", 1},
        {"0.0001", 2}, {"-12345.6789", 2},
    };
    int id = 2000;
    for (const Case& c : cases) {
        const Decimal amount = *Decimal::parse(c.amount);
        const char* column = c.column == 1 ? "VALOR" : "TAXA";
        // ++id starts these rows at 2001, clear of the IDs 1 to 1000 above.
        connection.execute(QString("INSERT INTO T (ID, %1) VALUES (?, ?)").arg(column), {++id, amount});
        const Value back = scalar(QString("SELECT %1 FROM T WHERE ID = ?").arg(column), {id});
        ASSERT_EQ(back.kind(), Value::Kind::Decimal) << c.amount;
        EXPECT_EQ(back.asDecimal().toString(), QString(c.amount)) << c.amount;
    }

    // A decimal of another scale is converted by the engine, never through double.
    connection.execute("INSERT INTO T (ID, VALOR) VALUES (?, ?)", {3000, Decimal(123456789012345678, 3)});
    // 123456789012345678 at scale 3 is 123456789012345.678. Stored at scale 2, the trailing 8
    // rounds up, giving .68.
    EXPECT_EQ(scalar("SELECT VALOR FROM T WHERE ID = 3000").asDecimal().toString(), "123456789012345.68");

    db::Query q(connection);
    q.prepare("SELECT VALOR, TAXA, VALOR * TAXA FROM T WHERE ID = 1");
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.column(0).type, db::Type::Numeric);
    EXPECT_EQ(q.column(0).scale, 2);
    EXPECT_EQ(q.column(1).scale, 4);
    // Multiplication adds the scales, 2 + 4 = 6. The metadata is known even though TAXA is null in
    // row 1.
    EXPECT_EQ(q.column(2).scale, 6);
}

TEST_F(DbTest, ParametersOfEachTypeRoundTrip)
{
    connection.execute("CREATE TABLE T (I SMALLINT, J INTEGER, K BIGINT, N NUMERIC(15,2), F DOUBLE PRECISION, "
                       "D DATE, H TIME, TS TIMESTAMP, C CHAR(3), V VARCHAR(20), B BOOLEAN, "
                       "BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY)");
    const QDateTime timestamp(QDate(2015, 10, 18), QTime(0, 30, 15, 250), Qt::UTC);   // a daylight-saving gap in Brazil
    // The explicit length 10 keeps the leading zero byte; without it QByteArray would stop at that
    // first \0.
    const QByteArray binary("\x00\x01\xFF\x80 bytes", 10);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so BIGINT must travel as an
    // integer. 0.1 checks DOUBLE PRECISION returns the identical binary value.
    const QList<Value> row = {
        Value(7), Value(std::int64_t(-2147483647)), Value(std::int64_t(9007199254740993)), Value(Decimal(-123456, 2)),
        Value(0.1), Value(QDate(2015, 12, 31)), Value(QTime(23, 59, 59, 999)), Value(timestamp), Value("abc"),
        Value(QString::fromUtf8("Fundo de Previdência")), Value(true), Value(QString::fromUtf8("histórico")), Value(binary),
    };
    connection.execute("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row);

    db::Query q(connection);
    q.prepare("SELECT * FROM T");
    q.execute();
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.columnCount(), row.size());
    // Per-column Value equality covers the time's milliseconds. 'abc' fills CHAR(3) exactly, so no
    // padding appears.
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(q.value(i), row[i]) << "column " << q.column(i).name.toStdString();
    const db::Type types[] = {db::Type::SmallInt, db::Type::Integer, db::Type::BigInt, db::Type::Numeric, db::Type::Double,
                              db::Type::Date, db::Type::Time, db::Type::Timestamp, db::Type::Char, db::Type::VarChar,
                              db::Type::Boolean, db::Type::TextBlob, db::Type::BinaryBlob};
    for (int i = 0; i < row.size(); ++i)
        EXPECT_EQ(q.column(i).type, types[i]) << i;
    // length reports the declared character length of V.
    EXPECT_EQ(q.column(9).length, 20);
    EXPECT_FALSE(q.next());

    // Parameters convert to the declared type as literals do.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE J = ? AND D = ?", {"-2147483647", "31.12.2015"}).asInt(), 1);
}

TEST_F(DbTest, NullsOfEachType)
{
    connection.execute("CREATE TABLE T (I INTEGER, N NUMERIC(15,2), F DOUBLE PRECISION, D DATE, H TIME, TS TIMESTAMP, "
                       "C CHAR(3), V VARCHAR(20), B BOOLEAN, BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY)");
    QList<Value> nulls;
    // One null Value per column of the 11-column table.
    for (int i = 0; i < 11; ++i)
        nulls << Value();
    connection.execute("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", nulls);
    db::Query q(connection);
    q.prepare("SELECT * FROM T");
    q.execute();
    ASSERT_TRUE(q.next());
    for (int i = 0; i < q.columnCount(); ++i) {
        EXPECT_TRUE(q.isNull(i)) << i;
        EXPECT_EQ(q.value(i).kind(), Value::Kind::Null) << i;
    }
    // A null parameter makes "? IS NULL" true, so the count is 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM T WHERE I IS NULL AND ? IS NULL", {Value()}).asInt(), 1);
}

TEST_F(DbTest, BlobsOfAnySize)
{
    connection.execute("CREATE TABLE T (ID INTEGER, TXT BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY)");
    QString text;
    // 20000 pieces of accented text, far larger than a single BLOB segment.
    for (int i = 0; i < 20000; ++i)
        text += QString::fromUtf8("Ação %1; ").arg(i);
    QByteArray bytes;
    // 100000 bytes cycling through all 256 values, zero included.
    for (int i = 0; i < 100000; ++i)
        bytes.append(char(i % 256));
    connection.execute("INSERT INTO T VALUES (1, ?, ?)", {text, bytes});
    // Row 2 holds empty text and empty bytes; only their read-back as empty is checked.
    connection.execute("INSERT INTO T VALUES (2, ?, ?)", {QString(), QByteArray()});

    db::Query q(connection);
    q.prepare("SELECT TXT, BIN, CHAR_LENGTH(TXT) FROM T ORDER BY ID");
    q.execute();
    ASSERT_TRUE(q.next());
    // Lookup by column name finds TXT even when asked for "txt".
    EXPECT_EQ(q.value("txt").asText(), text);
    EXPECT_EQ(q.value("BIN").asBytes(), bytes);
    // CHAR_LENGTH of the stored text equals the QString length because each character is one
    // Windows-1252 byte.
    EXPECT_EQ(q.value(2).asInt(), text.size());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).asText(), QString());
    EXPECT_EQ(q.value(1).asBytes(), QByteArray());
}

// A BLOB read a segment at a time arrives whole and in order; a null one
// calls nothing; a column that is no BLOB is refused.
TEST_F(DbTest, BlobsReadInSegments)
{
    connection.execute("CREATE TABLE T (ID INTEGER, BIN BLOB SUB_TYPE BINARY)");
    QByteArray bytes;
    // 100000 bytes are enough for readBlob to deliver more than one segment, as checked below.
    for (int i = 0; i < 100000; ++i)
        bytes.append(char(i % 251));
    connection.execute("INSERT INTO T VALUES (1, ?)", {bytes});
    connection.execute("INSERT INTO T VALUES (2, NULL)");

    db::Query q(connection);
    q.prepare("SELECT BIN, ID FROM T ORDER BY ID");
    q.execute();
    ASSERT_TRUE(q.next());
    QByteArray read;
    int segments = 0;
    // readBlob returns true for a non-null BLOB and hands each segment to the callback in order;
    // appending them must rebuild the bytes.
    EXPECT_TRUE(q.readBlob(0, [&](QByteArrayView segment) {
        read.append(segment);
        ++segments;
    }));
    EXPECT_EQ(read, bytes);
    EXPECT_GT(segments, 1);
    // Column 1 is ID, an INTEGER, so readBlob throws db::Error.
    EXPECT_THROW(q.readBlob(1, [](QByteArrayView) {}), db::Error);
    ASSERT_TRUE(q.next());
    // For the null BLOB in row 2, readBlob returns false without calling the callback.
    EXPECT_FALSE(q.readBlob(0, [](QByteArrayView) { ADD_FAILURE() << "a null BLOB has no segment"; }));
}
