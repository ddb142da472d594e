/*
 * Checks that splitScript cuts a Firebird script into statements at the current terminator.
 * Terminators inside quoted strings and comments are ignored, SET TERM changes are followed, and
 * the SET TERM lines themselves are dropped. runScript executes the pieces so a trigger body with
 * inner semicolons compiles, and a failing statement's text ends up as the last line of the thrown
 * error.
 */
#include "tests/platform/db/DbTestFixture.h"

#include "fixtures/generator/SqlScript.h"

TEST(SqlScript, SplitsOnTerminatorOutsideQuotesAndComments)
{
    // Each trap is a ';' that must not split: inside a default string, a line comment, a block
    // comment, a string with a doubled quote, and a trigger body while '^' is the terminator.
    const QString script = "CREATE TABLE A (X VARCHAR(5) DEFAULT ';'); -- a ; comment\n"
                           "/* block ; comment */ INSERT INTO A VALUES ('it''s;');\n"
                           "SET TERM ^ ;\n"
                           "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a'; END^\n"
                           "SET TERM ; ^\n"
                           "COMMIT;\n";
    const QStringList statements = fixture::splitScript(script);
    // Four statements: the SET TERM lines yield none, and the terminator and surrounding comments
    // are stripped from each piece.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], "CREATE TABLE A (X VARCHAR(5) DEFAULT ';')");
    EXPECT_EQ(statements[1], "INSERT INTO A VALUES ('it''s;')");
    EXPECT_EQ(statements[2], "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a'; END");
    EXPECT_EQ(statements[3], "COMMIT");
}

TEST_F(DbTest, ScriptCreatesTriggers)
{
    // The trigger body's own ';' needs the SET TERM switch, or the trigger would be cut in half.
    fixture::runScript(connection, "CREATE TABLE A (CODIGO INTEGER, NOME VARCHAR(10));\n"
                                   "CREATE GENERATOR GEN_A;\n"
                                   "SET TERM ^ ;\n"
                                   "CREATE TRIGGER A_BI FOR A BEFORE INSERT AS BEGIN\n"
                                   "  IF (NEW.CODIGO = 0) THEN NEW.CODIGO = GEN_ID(GEN_A, 1);\n"
                                   "END^\n"
                                   "SET TERM ; ^\n");
    connection.execute("INSERT INTO A VALUES (0, 'x')");
    connection.execute("INSERT INTO A VALUES (0, 'y')");
    EXPECT_EQ(scalar("SELECT LIST(CODIGO) FROM (SELECT CODIGO FROM A ORDER BY CODIGO)").asText(), "1,2");
    try {
        // The second CREATE TABLE B fails because B already exists; the first one was executed
        // before it.
        fixture::runScript(connection, "CREATE TABLE B (X INTEGER);\nCREATE TABLE B (X INTEGER);\n");
        // Reached only if runScript returned without throwing.
        FAIL();
    } catch (const db::Error& e) {
        // The error's last line quotes the failing statement without its terminator.
        EXPECT_EQ(e.lines().last(), "Statement: CREATE TABLE B (X INTEGER)");
    }
}
