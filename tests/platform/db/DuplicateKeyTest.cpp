#include "platform/db/DuplicateKey.h"
#include "platform/db/Error.h"
#include "tests/platform/db/DbTestFixture.h"

#include <string>
#include <utility>
#include <vector>

// The key of a refused row read from the engine's own refusal. The engine
// writes a text value between single quotes without doubling the quotes it
// holds, so the values that carry an apostrophe (municipal and personal
// names), a comma, an equals sign or double quotes are read from the texts it
// really sends.

namespace {

// Column and value of each part, in UTF-8 for a readable failure.
using KeyParts = std::vector<std::pair<std::string, std::string>>;

KeyParts partsOf(const db::DuplicateKey& key)
{
    KeyParts parts;
    for (const db::DuplicateKey::Part& p : key.parts)
        parts.emplace_back(p.column.toStdString(), p.value.toStdString());
    return parts;
}

} // namespace

TEST_F(DbTest, TheRefusedKeyIsReadFromTheEnginesOwnText)
{
    connection.execute("CREATE TABLE CIDADE (NOME VARCHAR(60) NOT NULL PRIMARY KEY)");
    connection.execute("CREATE TABLE PESSOA (EMPRESA INTEGER NOT NULL, NOME VARCHAR(60) NOT NULL, "
                       "CODIGO INTEGER NOT NULL, CONSTRAINT UNQ_PESSOA UNIQUE (EMPRESA, NOME, CODIGO))");
    const struct {
        const char* what;
        const char* table;
        QList<Value> row;
        KeyParts key;
    } cases[] = {
        {"apostrophe", "CIDADE", {Value(QStringLiteral("Mirassol d'Oeste"))}, {{"NOME", "Mirassol d'Oeste"}}},
        {"apostrophe, comma, equals and double quotes", "CIDADE", {Value(QStringLiteral("D'Avila, \"x\" = 1"))},
         {{"NOME", "D'Avila, \"x\" = 1"}}},
        {"a value that looks like the end of another", "CIDADE", {Value(QStringLiteral("a', \"B\" = 'b"))},
         // Read as the engine's text reads most plausibly: two columns. The
         // key has one; the text alone cannot tell.
         {{"NOME", "a"}, {"B", "b"}}},
        {"apostrophes only", "CIDADE", {Value(QStringLiteral("''"))}, {{"NOME", "''"}}},
        {"composite key", "PESSOA", {Value(1), Value(QStringLiteral("D'Ávila, Ana")), Value(7)},
         {{"EMPRESA", "1"}, {"NOME", "D'Ávila, Ana"}, {"CODIGO", "7"}}},
        {"composite key with a column's name in a value", "PESSOA",
         {Value(2), Value(QStringLiteral("O'Hara', \"CODIGO\" = 9")), Value(3)},
         {{"EMPRESA", "2"}, {"NOME", "O'Hara', \"CODIGO\" = 9"}, {"CODIGO", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(QString::fromLatin1(c.table),
                                        c.row.size() == 1 ? QStringLiteral("?") : QStringLiteral("?, ?, ?"));
        connection.execute(insert, c.row);
        try {
            connection.execute(insert, c.row);
            ADD_FAILURE() << "the duplicate was accepted";
        } catch (const db::Error& e) {
            const std::optional<db::DuplicateKey> key = db::duplicateKeyIn(e.message());
            ASSERT_TRUE(key) << e.what();
            EXPECT_EQ(key->table, QString::fromLatin1(c.table));
            EXPECT_EQ(partsOf(*key), c.key) << e.what();
        }
    }

    // A long value the engine cuts, ending in "..." without its closing quote.
    connection.execute("CREATE TABLE LONGO (TEXTO VARCHAR(900) NOT NULL, N INTEGER NOT NULL, "
                       "CONSTRAINT UNQ_LONGO UNIQUE (TEXTO, N))");
    const QList<Value> row{Value(QStringLiteral("d'Oeste ").repeated(100)), Value(5)};
    connection.execute("INSERT INTO LONGO VALUES (?, ?)", row);
    try {
        connection.execute("INSERT INTO LONGO VALUES (?, ?)", row);
        ADD_FAILURE() << "the duplicate was accepted";
    } catch (const db::Error& e) {
        const std::optional<db::DuplicateKey> key = db::duplicateKeyIn(e.message());
        ASSERT_TRUE(key) << e.what();
        ASSERT_EQ(key->parts.size(), 2) << e.what();
        EXPECT_TRUE(key->parts[0].value.startsWith(QStringLiteral("d'Oeste d'Oeste"))) << e.what();
        EXPECT_TRUE(key->parts[0].value.endsWith(QStringLiteral("..."))) << e.what();
        EXPECT_EQ(key->parts[1].column, QStringLiteral("N"));
        EXPECT_EQ(key->parts[1].value, QStringLiteral("5"));
    }
}
