// On SIGINT and SIGTERM the Firebird client shuts itself down from a thread of
// its own, with fb_shutdown and the signal as reason; while a refusal lives,
// that shutdown is refused and the connections of the process go on.

#include "platform/db/ClientLibrary.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>

TEST(ClientSignalShutdown, IsRefusedWhileARefusalLivesAndTheConnectionGoesOn)
{
    db::Connection connection;
    connection.open(testsupport::paramsFor(testsupport::freshDatabase(QStringLiteral("signal-shutdown"))));
    db::SignalShutdownRefusal refusal;

    // What the client's own signal handling calls.
    EXPECT_NE(fb_shutdown(1000, fb_shutrsn_signal), 0);
    EXPECT_EQ(refusal.refusals(), 1);

    connection.execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    connection.execute(QStringLiteral("INSERT INTO T VALUES (7)"));
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT ID FROM T"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).asInt(), 7);
    q.close();
}
