/*
 * Tests for SourceRows covering entity filtering, how values are rendered as text under the
 * regional settings, reading back values kept in encoded form, column lookup by name, and rows
 * fetched from a real database checked against a plain query. The rows() helper builds a
 * two-column table of entities plus a row number. The kept() helper reads those numbers back, so a
 * test can see which of the original rows a filter left.
 */
#include "generator/SourceRows.h"
#include "platform/text/Regional.h"
#include "tests/platform/db/DbTestFixture.h"

#include <gtest/gtest.h>

using gen::SourceRows;
using gen::sourceText;

namespace {

// Each entity gets a 1-based row number in column N. For example, entities {1, 5, null, 5} give N
// = 1, 2, 3, 4.
SourceRows rows(const QString& entityColumn, std::vector<Value> entities)
{
    std::vector<std::vector<Value>> data;
    // Incremented before use, so the first row gets 1, not 0.
    int n = 0;
    for (const Value& e : entities)
        data.push_back({e, Value(++n)});
    return SourceRows({entityColumn, "N"}, std::move(data));
}

// Returns the N of every row still counted, in order, which names the surviving original rows.
std::vector<int> kept(const SourceRows& r)
{
    std::vector<int> out;
    for (int i = 0; i < r.count(); ++i)
        out.push_back(int(r.value(i, 1).asInt()));
    return out;
}

// The suite of the rows fetched from a real database.
using FetchedSourceRows = DbTest;

} // namespace

// On a numeric entity column, "5" keeps rows 2 and 4 and drops the null row. The later "0" brings
// the count back to 4, so each call filters all the fetched rows rather than the rows left by the
// previous filter.
TEST(SourceRows, EntityFilterComparesByTheColumnsKind)
{
    SourceRows numbers = rows("EMPRESA", {Value(1), Value(5), Value(), Value(5)});
    numbers.filterByEntity("5");
    EXPECT_EQ(kept(numbers), (std::vector<int>{2, 4}));
    numbers.filterByEntity("0");   // every entity
    EXPECT_EQ(numbers.count(), 4);
    numbers.filterByEntity("");
    EXPECT_EQ(numbers.count(), 4);

    // The column is still found under a lowercase name, but a text entity must match exactly, so
    // "05" and "5 " (with a trailing blank) are dropped.
    SourceRows texts = rows("empresa", {Value("5"), Value("05"), Value("5 ")});
    texts.filterByEntity("5");
    EXPECT_EQ(kept(texts), (std::vector<int>{1}));

    // Without an entity column, "0" (meaning every entity) keeps all rows, while asking for any
    // single entity throws.
    SourceRows noEntity = rows("ORGAO", {Value(1)});
    noEntity.filterByEntity("0");
    EXPECT_EQ(noEntity.count(), 1);
    EXPECT_THROW(noEntity.filterByEntity("1"), std::runtime_error);
}

// The expectations assume a comma decimal separator, so other settings skip the test.
// Decimal(123450, 2) is 1234.50 and shows as "1234,5", with trailing zeros dropped. A datetime at
// midnight shows as its date alone, text keeps its trailing blanks, and null shows as empty.
TEST(SourceRows, ValuesShowAsTheProducersReadThem)
{
    if (regional().decimalSeparator() != QLatin1Char(','))
        GTEST_SKIP() << "the program's settings are not the Brazilian ones";
    EXPECT_EQ(sourceText(Value(Decimal(123450, 2))), "1234,5");
    EXPECT_EQ(sourceText(Value(Decimal(10000, 2))), "100");
    EXPECT_EQ(sourceText(Value(Decimal(-5, 2))), "-0,05");
    EXPECT_EQ(sourceText(Value(std::int64_t(42))), "42");
    EXPECT_EQ(sourceText(Value(QDate(2015, 3, 5))), "05/03/2015");
    EXPECT_EQ(sourceText(Value(QDateTime(QDate(2015, 3, 5), QTime(0, 0)))), "05/03/2015");
    EXPECT_EQ(sourceText(Value(QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7)))), "05/03/2015 14:05:07");
    EXPECT_EQ(sourceText(Value("AB  ")), "AB  ");
    EXPECT_EQ(sourceText(Value()), "");
}

// The rows are kept encoded: every kind of value reads back as it was
// fetched, CHAR blanks and texts beyond one byte a character included, in
// any order, and a value read stays valid while a few other rows are read.
TEST(SourceRows, RowsReadBackAsFetched)
{
    // 4 letters plus 96 blanks, 100 characters in all, like a blank-padded CHAR value.
    const QString padded = QStringLiteral("JOSÉ") + QString(96, QLatin1Char(' '));
    const QString wide = QStringLiteral("Σ ação €  ");
    // The int64 is -(2^53 + 1), which a double cannot hold exactly, so a round trip through double
    // would change it. The list also sets an invalid date beside valid ones, blank-only text
    // beside a null string, and bytes holding a zero byte.
    const std::vector<Value> kinds{Value(),
                                   Value(true),
                                   Value(false),
                                   Value(std::int64_t(-9007199254740993)),
                                   Value(0.1),
                                   Value(Decimal(-123456789012345, 4)),
                                   Value(QDate(2015, 12, 31)),
                                   Value(QDate()),
                                   Value(QTime(23, 59, 58, 7)),
                                   Value(QDateTime(QDate(2015, 5, 1), QTime(8, 0), Qt::UTC)),
                                   Value(padded),
                                   Value(QStringLiteral("   ")),
                                   Value(QString()),
                                   Value(wide),
                                   Value(QByteArray("\x00\xff", 2))};
    std::vector<std::vector<Value>> data;
    // 20 identical rows, each with its row index appended as the last column.
    for (int r = 0; r < 20; ++r) {
        std::vector<Value> row(kinds);
        row.push_back(Value(r));
        data.push_back(std::move(row));
    }
    QStringList columns;
    // The "<=" gives one more column name than there are kinds, for the appended index.
    for (size_t c = 0; c <= kinds.size(); ++c)
        columns.append(QStringLiteral("C%1").arg(c));
    const SourceRows rows(columns, data);
    ASSERT_EQ(rows.count(), 20);
    for (int r = 0; r < rows.count(); ++r) {
        for (size_t c = 0; c < kinds.size(); ++c) {
            EXPECT_EQ(rows.value(r, int(c)).kind(), kinds[c].kind()) << r << ' ' << c;
            EXPECT_EQ(rows.value(r, int(c)), kinds[c]) << r << ' ' << c;
        }
        EXPECT_EQ(rows.value(r, int(kinds.size())).asInt(), r);
    }
    EXPECT_EQ(rows.value(3, 10).asText(), padded);
    EXPECT_EQ(rows.value(3, 13).asText(), wide);

    // A reference to row 0's value, kept while the next DecodedRows - 1 rows are read. It must
    // still read 0 afterwards.
    const Value& held = rows.value(0, int(kinds.size()));
    for (int r = 1; r < SourceRows::DecodedRows; ++r)
        EXPECT_EQ(rows.value(r, int(kinds.size())).asInt(), r);
    EXPECT_EQ(held.asInt(), 0);

    // Values are decoded one at a time: read in any order, a column skipped,
    // each reads as fetched, and a value read stays valid while the row's
    // other values are read.
    for (int r = rows.count() - 1; r >= 0; r -= 3) {
        const Value& last = rows.value(r, int(kinds.size()));
        // Columns are read from last to first. Those with c % 4 == 1 (1, 5, 9, 13) are skipped, so
        // decoding cannot depend on reading every column in order.
        for (size_t c = kinds.size(); c-- > 0;) {
            if (c % 4 != 1) {
                EXPECT_EQ(rows.value(r, int(c)), kinds[c]) << r << ' ' << c;
            }
        }
        EXPECT_EQ(last.asInt(), r);
    }

    // A copy shares the rows and reads the same.
    const SourceRows copy = rows;
    // Row 19 is read through the copy, far from the rows read last through the original.
    EXPECT_EQ(copy.value(19, 10).asText(), padded);
    EXPECT_EQ(copy.fetchedCount(), 20);
}

// Names are found without regard to case, the first column of a name wins,
// and a name that is no column stays missing however often it is asked.
TEST(SourceRows, ColumnsFoundByNameRowAfterRow)
{
    // Two columns whose names differ only in case.
    const SourceRows rows({"Codigo", "NOME", "codigo"}, {{Value(1), Value("A"), Value(2)}});
    const QString upper = QStringLiteral("CODIGO");
    for (int i = 0; i < 3; ++i) {
        // "Codigo" and "CODIGO" give 0 but "codigo" gives 2. An exactly spelled name finds its own
        // column; otherwise the first match ignoring case wins. Repeating the lookups three times
        // shows that repeated lookups return the same results.
        EXPECT_EQ(rows.indexOf(QStringLiteral("Codigo")), 0);
        EXPECT_EQ(rows.indexOf(QStringLiteral("codigo")), 2);
        EXPECT_EQ(rows.indexOf(upper), 0);
        EXPECT_EQ(rows.indexOf(QStringLiteral("nome")), 1);
        EXPECT_EQ(rows.indexOf(QStringLiteral("VALOR")), -1);
    }
    // After the first character of the same string object is changed in place, the lookup must
    // answer for the new text, not reuse the earlier result.
    QString changing = QStringLiteral("NOME");
    EXPECT_EQ(rows.indexOf(changing), 1);
    changing[0] = QLatin1Char('X');
    EXPECT_EQ(rows.indexOf(changing), -1);
}

// Rows fetched from the database are stored straight from the fetch buffer:
// each value reads back as the query itself gives it, for every column type,
// character set and null, and for texts that are not plain Latin-1.
TEST_F(FetchedSourceRows, FetchedRowsReadAsTheQueryGivesThem)
{
    // One column of each type, including OCTETS and UTF8 character sets, text and binary blobs,
    // and BOOLEAN.
    connection.execute(
        "CREATE TABLE T (ID INTEGER, PEQUENO SMALLINT, GRANDE BIGINT, VALOR NUMERIC(18,2), TAXA NUMERIC(9,4),"
        " CURTO NUMERIC(4,1), REAL_ DOUBLE PRECISION, SIMPLES FLOAT, DIA DATE, HORA TIME, MOMENTO TIMESTAMP,"
        " CODIGO CHAR(12), NOME VARCHAR(40), LONGO CHAR(3), BYTES VARCHAR(8) CHARACTER SET OCTETS,"
        " UNI VARCHAR(20) CHARACTER SET UTF8, TEXTO BLOB SUB_TYPE TEXT, BINARIO BLOB SUB_TYPE BINARY, FLAG BOOLEAN)");
    // Row 1 holds typical and extreme values, row 2 zeros and empty values, and row 3 nulls in
    // every column but ID.
    const QList<QList<Value>> rows = {
        {1, 7, std::int64_t(-9007199254740993), Decimal(-123456789012345, 2), Decimal(15, 4), Decimal(-5, 1), 0.1, 2.5,
         QDate(2015, 12, 31), QTime(23, 59, 58, 7), QDateTime(QDate(2015, 5, 1), QTime(8, 0), Qt::UTC),
         QStringLiteral("01"), QString::fromUtf8("Município “Exemplo” – € ação  "), QStringLiteral("A"),
         QByteArray("\x00\xff", 2), QStringLiteral("sigma"), QString::fromUtf8("São José ") + QString(200, 'x'),
         QByteArray("\x01\x02\x03"), true},
        {2, 0, std::int64_t(0), Decimal(0, 2), Decimal(0, 4), Decimal(0, 1), 0.0, 0.0, QDate(1900, 1, 1), QTime(0, 0),
         QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC), QString(), QString::fromUtf8("    "), QString(), QByteArray(),
         QString(), QString(), QByteArray(), false},
        {3, Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(),
         Value(), Value(), Value(), Value(), Value(), Value()},
    };
    for (const QList<Value>& row : rows)
        connection.execute("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row);

    // The computed columns add types the table lacks: a product of two NUMERIC scales, a cast to a
    // wider VARCHAR, and an integer plus a decimal.
    const QString sql = QStringLiteral("SELECT T.*, VALOR * TAXA AS PRODUTO, CAST(NOME AS VARCHAR(60)) AS CONVERTIDO,"
                                       " ID + 0.5 AS METADE FROM T ORDER BY ID");
    const gen::SourceRows fetched = gen::SourceRows::fetch(connection, sql);
    // The same SQL run through a plain db::Query gives the expected value and kind for every cell.
    db::Query q(connection);
    q.prepare(sql);
    q.execute();
    ASSERT_EQ(fetched.columnCount(), q.columnCount());
    int r = 0;
    for (; q.next(); ++r) {
        ASSERT_LT(r, fetched.count());
        for (int c = 0; c < q.columnCount(); ++c) {
            const Value expected = q.value(c);
            EXPECT_EQ(fetched.value(r, c).kind(), expected.kind()) << r << ' ' << q.column(c).name.toStdString();
            EXPECT_EQ(fetched.value(r, c), expected) << r << ' ' << q.column(c).name.toStdString();
        }
    }
    EXPECT_EQ(r, 3);
    EXPECT_EQ(fetched.count(), 3);
    // Text outside Latin-1, with its trailing blanks, reads back unchanged.
    EXPECT_EQ(fetched.value(0, fetched.indexOf("NOME")).asText(), QString::fromUtf8("Município “Exemplo” – € ação  "));
    // The CHAR(12) value "01" comes back padded with 10 blanks to 12 characters.
    EXPECT_EQ(fetched.value(0, fetched.indexOf("CODIGO")).asText(), QStringLiteral("01") + QString(10, ' '));
}
