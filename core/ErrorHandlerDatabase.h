#pragma once

#include "core/ErrorHandler.h"
#include "platform/db/Connection.h"

#include <functional>
#include <optional>

// The error handling's side of the database: the main connection it reopens
// and rolls back, and the lock probe on a connection of its own.
namespace errors {

// The main connection's before-connect step: its settings read afresh (the
// database path from the user configuration).
using BeforeConnect = std::function<db::ConnectionParams()>;

// Settings of the year database for a connection of the error handling's own;
// none when they cannot be read (no configuration).
using ConnectionSettings = std::function<std::optional<db::ConnectionParams>()>;

class DbMainConnection final : public MainConnection {
public:
    // beforeConnect may be empty: the connection then reopens with the
    // settings it had.
    explicit DbMainConnection(db::Connection& connection, BeforeConnect beforeConnect = {});

    void reconnect() override;
    void rollbackOpenTransaction() override;

private:
    db::Connection& m_connection;
    BeforeConnect m_beforeConnect;
};

// Reads BLOQBANCO, BLOQNOME and BLOQMSG of the client record (CADCLI) on a
// temporary connection, closed before returning. An empty client table reads
// as not locked; none when the connection or the query fails.
std::optional<LockState> readLockState(const db::ConnectionParams& params);

// The lock probe of showDatabaseError over the settings of the year database.
LockProbeFn databaseLockProbe(ConnectionSettings settings);

} // namespace errors
