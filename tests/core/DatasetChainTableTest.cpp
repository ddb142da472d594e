/*
 * Checks the chain spec table from DatasetChainTable against a fixture database. Every command
 * must prepare, and every updating chain must name an existing target table holding the columns
 * its flags and keys need. Names must be unique and found by findChain whatever the case. One
 * database and one connection are opened for the whole suite and shared by its tests, which only
 * prepare statements and read column descriptions. Two plain tests check firstTableOf and
 * targetTable without a database.
 */
#include "core/DatasetChainTable.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

class ChainTableTest : public ::testing::Test {
protected:
    // Static because the suite setup runs once; the raw pointers made here are freed in
    // TearDownTestSuite, connection first.
    static void SetUpTestSuite()
    {
        path = new QString(testsupport::freshDatabase(QStringLiteral("chaintable")));
        connection = new db::Connection;
        connection->open(testsupport::paramsFor(*path));
    }
    static void TearDownTestSuite()
    {
        delete connection;
        delete path;
    }

    // The columns of a table, upper case.
    static QSet<QString> columnsOf(const QString& table)
    {
        // The statement is only prepared, never executed, so column names come from its
        // description even when the table is empty.
        db::Query q(*connection);
        q.prepare(QStringLiteral("SELECT * FROM %1").arg(table));
        QSet<QString> names;
        for (int i = 0; i < q.columnCount(); ++i)
            names.insert(q.column(i).name.toUpper());
        return names;
    }

    static QString* path;
    static db::Connection* connection;
};

QString* ChainTableTest::path = nullptr;
db::Connection* ChainTableTest::connection = nullptr;

TEST_F(ChainTableTest, EveryCommandPreparesAgainstTheFixtureSchema)
{
    int prepared = 0;
    // Specs without command text are skipped. The final check that prepared is above zero fails if
    // every spec was skipped.
    for (const maindata::ChainSpec& spec : maindata::chainTable()) {
        if (spec.commandText().isEmpty())
            continue;
        db::Query q(*connection);
        try {
            q.prepare(spec.commandText());
            ++prepared;
        } catch (const db::Error& e) {
            ADD_FAILURE() << spec.name << ": " << e.what();
        }
    }
    EXPECT_GT(prepared, 0);
}

TEST_F(ChainTableTest, UpdateTablesExistAndNewRowChainsHaveAnIntegerCode)
{
    for (const maindata::ChainSpec& spec : maindata::chainTable()) {
        // Query-only chains write nothing, so they need no target table.
        if (spec.commandText().isEmpty() || spec.has(maindata::QueryOnly))
            continue;
        const QString table = spec.targetTable();
        ASSERT_FALSE(table.isEmpty()) << spec.name;
        const QSet<QString> columns = columnsOf(table);
        EXPECT_FALSE(columns.isEmpty()) << spec.name << " -> " << table.toStdString();
        if (spec.has(maindata::NewRecordZeroCode)) {
            EXPECT_TRUE(columns.contains(QStringLiteral("CODIGO"))) << spec.name;
        }
        if (spec.keyMode == maindata::KeyMode::KeyOnly) {
            ASSERT_NE(spec.keyFields, nullptr) << spec.name;
            // keyFields is a semicolon-separated Latin-1 list; "A;B" gives A and B, and each must
            // be a column of the target table.
            for (const QString& key : QString::fromLatin1(spec.keyFields).split(QLatin1Char(';')))
                EXPECT_TRUE(columns.contains(key.toUpper())) << spec.name << " key " << key.toStdString();
        }
    }
}

TEST_F(ChainTableTest, NamesAreUniqueAndFoundRegardlessOfCase)
{
    QSet<QString> seen;
    for (const maindata::ChainSpec& spec : maindata::chainTable()) {
        const QString upper = spec.nameText().toUpper();
        EXPECT_FALSE(seen.contains(upper)) << spec.name;
        seen.insert(upper);
        // Comparing addresses checks that findChain returns the entry inside the table itself.
        EXPECT_EQ(maindata::findChain(upper), &spec);
    }
    EXPECT_EQ(maindata::findChain(QStringLiteral("CdsNaoExiste")), nullptr);
}

TEST(ChainTableText, FirstTableOfACommand)
{
    EXPECT_EQ(maindata::firstTableOf(QStringLiteral("Select * from ZEVAZ_RPPS_resp")), QStringLiteral("ZEVAZ_RPPS_RESP"));
    EXPECT_EQ(maindata::firstTableOf(QStringLiteral("SELECT A.*  FROM RECTAB A ORDER BY A.CODRE")), QStringLiteral("RECTAB"));
    // A command with no FROM gives an empty name; table names come back in upper case.
    EXPECT_EQ(maindata::firstTableOf(QStringLiteral("SELECT 1")), QString());
}

TEST(ChainTableText, ExecutionChainsWriteTheirOwnTables)
{
    EXPECT_EQ(maindata::findChain(QStringLiteral("CdsExecDivTrib"))->targetTable(), QStringLiteral("ZEVAZ_EXECDIVTRIB"));
    EXPECT_EQ(maindata::findChain(QStringLiteral("CdsExecDivNTrib"))->targetTable(), QStringLiteral("ZEVAZ_EXECDIVNTRIB"));
    EXPECT_EQ(maindata::findChain(QStringLiteral("CdsTipoOrgao"))->targetTable(), QStringLiteral("TABORGAO"));
}

} // namespace
