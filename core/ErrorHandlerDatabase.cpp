/*
 * Gives the error handling its own access to the database. DbMainConnection reopens the main
 * connection and rolls back its open transaction, ignoring db::Error where the server has already
 * dropped that state. readLockState reads the lock columns of the client record on a temporary
 * connection. databaseLockProbe wraps it as a LockProbeFn that yields none when no settings can be
 * had.
 */
#include "core/ErrorHandlerDatabase.h"

#include "platform/db/Query.h"

namespace errors {

DbMainConnection::DbMainConnection(db::Connection& connection, BeforeConnect beforeConnect)
    : m_connection(connection)
    , m_beforeConnect(std::move(beforeConnect))
{
}

void DbMainConnection::reconnect()
{
    // The settings are read before closing, so a throwing beforeConnect leaves the connection
    // untouched.
    const db::ConnectionParams params = m_beforeConnect ? m_beforeConnect() : m_connection.params();
    try {
        m_connection.close();
    } catch (const db::Error&) {
        // A lost attachment cannot be detached cleanly; it is gone either way.
    }
    // Outside the try: a failed open propagates to the caller, which shows it.
    m_connection.open(params);
}

void DbMainConnection::rollbackOpenTransaction()
{
    if (!m_connection.inTransaction())
        return;
    try {
        m_connection.rollback();
    } catch (const db::Error&) {
        // The server has ended the transaction already.
    }
}

std::optional<LockState> readLockState(const db::ConnectionParams& params)
{
    try {
        db::Connection probe;
        probe.open(params);
        db::Query q(probe);
        q.prepare(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        q.execute();
        LockState state;
        // Only the first row counts; with no row all three fields stay empty, which reads as not
        // locked.
        if (q.next()) {
            state.databaseLocked = q.value(0).asText();
            state.lockedBy = q.value(1).asText();
            state.lockMessage = q.value(2).asText();
        }
        q.close();
        probe.close();
        return state;
    } catch (const db::Error&) {
        return std::nullopt;
    }
}

LockProbeFn databaseLockProbe(ConnectionSettings settings)
{
    return [settings = std::move(settings)]() -> std::optional<LockState> {
        std::optional<db::ConnectionParams> params;
        try {
            // A throwing settings function is treated like a missing one.
            params = settings ? settings() : std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;   // no configuration: the probe does not match
        }
        if (!params)
            return std::nullopt;
        return readLockState(*params);
    };
}

} // namespace errors
