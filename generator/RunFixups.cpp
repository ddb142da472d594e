#include "generator/RunFixups.h"

#include "core/SqlRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/LockConflict.h"
#include "platform/messages/MessageService.h"

#include <QStringList>

namespace gen {

namespace {

// Runs `body` in a transaction that does not wait for other users' locks;
// when it meets one, everything it did is undone and it is tried again after
// `wait`. False when `wait` gave up.
template <typename Body>
bool withoutBlocking(db::Connection& connection, const LockWait& wait, Body body)
{
    for (;;) {
        db::startNoWaitTransaction(connection);
        try {
            body();
            connection.commit();
            return true;
        } catch (const db::Error& e) {
            connection.rollback();
            if (!db::isLockConflict(e))
                throw;
        } catch (...) {
            // Whatever failed, the fix-up is rolled back; the error goes on.
            connection.rollback();
            throw;
        }
        if (!wait || !wait())
            return false;
    }
}

} // namespace

FixupResult applyRunFixups(db::Connection& connection, msg::MessageService& messages, const LockWait& wait)
{
    static const QStringList statements{
        QStringLiteral("UPDATE CADCLI A SET A.ZEVAZ_CONTA = 'C' WHERE A.ZEVAZ_CONTA <> 'C' "),
        QStringLiteral("UPDATE TABORGAO D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) WHERE CHAR_LENGTH(D.ORGAO) > 2"),
        QStringLiteral("UPDATE TABUNIDADE D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) "
                       "WHERE CHAR_LENGTH(D.ORGAO) > 2"),
    };
    bool failed = false;
    const bool done = withoutBlocking(connection, wait, [&] {
        failed = false;
        // A statement that fails is undone alone; the others still run.
        for (const QString& statement : statements) {
            try {
                connection.execute(statement);
            } catch (const db::Error& e) {
                if (db::isLockConflict(e))
                    throw;
                failed = true;
            } catch (const std::exception&) {
                failed = true;
            }
        }
    });
    if (!done)
        return FixupResult::Cancelled;
    if (failed) {
        messages.show(writeFailedRequest());
        return FixupResult::Failed;
    }
    return FixupResult::Done;
}

FixupResult removeDuplicateDocuments(db::Connection& connection, const LockWait& wait)
{
    const bool done = withoutBlocking(connection, wait, [&] {
        connection.execute(QStringLiteral(
            "DELETE FROM ZEVAZ_DOCDIVERSOS A WHERE EXISTS (SELECT 1 FROM ZEVAZ_DOCDIVERSOS B "
            "WHERE B.DD_NUMERO = A.DD_NUMERO AND B.DD_EXERCICIO = A.DD_EXERCICIO "
            "AND B.DD_MESCOMPETENCIA = A.DD_MESCOMPETENCIA AND B.CODIGO < A.CODIGO)"));
    });
    return done ? FixupResult::Done : FixupResult::Cancelled;
}

} // namespace gen
