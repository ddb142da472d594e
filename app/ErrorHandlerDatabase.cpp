/*
 * Database actions for the error handler: reconnecting the main connection, rolling back its open
 * transaction, and reading the lock fields through a separate short-lived connection. Each action
 * swallows db::Error where the failure means the state is already gone or unknown.
 */
#include "app/ErrorHandlerDatabase.h"

#include "platform/db/Query.h"

namespace errors {

DbMainConnection::DbMainConnection(db::Connection& connection, BeforeConnect beforeConnect)
    : connection_(connection)
    , beforeConnect_(std::move(beforeConnect))
{
}

void DbMainConnection::reconnect()
{
    // When beforeConnect is given, its parameters are used so the caller can supply fresh ones;
    // otherwise the connection's own parameters are reused.
    const db::ConnectionParams params = beforeConnect_ ? beforeConnect_() : connection_.params();
    try {
        connection_.close();
    } catch (const db::Error&) {
        // A lost attachment cannot be detached cleanly; it is gone either way.
    }
    connection_.open(params);
}

void DbMainConnection::rollbackOpenTransaction()
{
    if (!connection_.inTransaction())
        return;
    try {
        connection_.rollback();
    } catch (const db::Error&) {
        // The server has ended the transaction already.
    }
}

std::optional<LockState> readLockState(const db::ConnectionParams& params)
{
    try {
        // A separate probe connection, so the lock check leaves the main connection's state
        // untouched.
        db::Connection probe;
        probe.open(params);
        db::Query q(probe);
        q.prepare(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        q.execute();
        LockState state;
        // With no row in CADCLI the state stays default-constructed and is still returned.
        if (q.next()) {
            state.bloqBanco = q.value(0).asText();
            state.bloqNome = q.value(1).asText();
            state.bloqMsg = q.value(2).asText();
        }
        q.close();
        probe.close();
        return state;
    } catch (const db::Error&) {
        // Any database error, including a failure to connect, yields no state instead of an
        // exception.
        return std::nullopt;
    }
}

LockProbeFn databaseLockProbe(ConnectionSettings settings)
{
    return [settings = std::move(settings)]() -> std::optional<LockState> {
        // With no settings function, or one that returns nothing, no state is returned and no
        // connection is attempted.
        const std::optional<db::ConnectionParams> params = settings ? settings() : std::nullopt;
        if (!params)
            return std::nullopt;
        return readLockState(*params);
    };
}

} // namespace errors
