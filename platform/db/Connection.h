#pragma once

#include "platform/data/Value.h"
#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <memory>

namespace db {

struct ConnectionParams {
    QString database;                    // "server:path" through a server, a plain file path for the embedded engine
    QString user = QStringLiteral("ZANKORV8");
    QString password = QStringLiteral("hobe");
};

struct ConnectionState;

// One attachment to a Firebird database. Dialect 3 and no connection
// character set: text travels as the database's Windows-1252 bytes.
// Transactions are read committed, record version, wait, never retaining.
// A statement run while no explicit transaction is open runs in one of its
// own, which commits when the statement is done (for a query: when its last
// row has been fetched or it is closed).
class Connection {
public:
    Connection();
    ~Connection();                        // rolls back an open explicit transaction
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws Error; a database file that is not there or cannot be read as a
    // file (databaseFileRefusal) is refused before the engine is asked.
    void open(const ConnectionParams& params);
    // An attachment on which the engine found no memory for a call is not
    // detached (that has ended the process by a crash, or waited for ever):
    // its handles are let go, for the process's end to free them.
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const;

    void startTransaction();              // throws Error when one is already open
    void commit();
    void rollback();
    bool inTransaction() const;

    // While a ReadScope is open, the queries with a cursor (and the preparing of
    // statements) that run outside an explicit transaction share one read-only
    // read-committed transaction, begun at the first of them and committed when
    // the outermost scope ends, instead of beginning and committing one of
    // their own each time: for a run of many small reads (one per source row).
    // Read committed, they see what other transactions committed meanwhile, as
    // their own transactions would; statements that write keep theirs.
    //
    //     db::Connection::ReadScope reads(connection);
    //     for (...) { lookup.execute({key}); ... lookup.close(); }
    class ReadScope {
    public:
        explicit ReadScope(Connection& connection);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        Connection& m_connection;
    };

    // Runs one statement with positional '?' parameters; returns the rows affected.
    qint64 execute(const QString& sql, const QList<Value>& params = {});

    // A new database file: character set WIN1252, dialect 3, page size 8192.
    // Forced writes are off: such files are built by the fixture tools and tests,
    // where a crash means building them again.
    static void createDatabase(const QString& path, const ConnectionParams& credentials);

    ConnectionState& state() const { return *m_state; }   // for Query

private:
    void abandon();

    std::unique_ptr<ConnectionState> m_state;
};

} // namespace db
