#pragma once

// Private to the database layer: what a Connection shares with its queries.

#include "platform/db/Connection.h"
#include "platform/db/FirebirdApi.h"

#include <utility>
#include <vector>

namespace db {

// A query that holds handles of a connection; told when they go away.
class ConnectionClient {
public:
    virtual void transactionEnding(Firebird::ITransaction* transaction) = 0;
    virtual void connectionClosing() = 0;
    virtual void connectionDestroyed() = 0;
    // The connection lets its handles go without a call to the engine (see
    // ConnectionState::engineOutOfMemory): the client lets its own go too.
    virtual void connectionAbandoned() = 0;

protected:
    ~ConnectionClient() = default;
};

struct ConnectionState {
    ConnectionParams params;
    fb::Ref<Firebird::IProvider> provider;
    fb::Ref<Firebird::IAttachment> attachment;
    fb::Ref<Firebird::ITransaction> transaction;   // the explicit one
    std::vector<ConnectionClient*> clients;
    int readScopes = 0;                             // open Connection::ReadScope objects
    fb::Ref<Firebird::ITransaction> readTransaction;   // theirs, begun on first use
    // The engine found no memory for a call on this attachment: what it holds
    // of it may be half made, and the attachment is not detached (close()
    // leaves it to the end of the process).
    bool engineOutOfMemory = false;

    Firebird::IAttachment* requireAttachment() const;
    // Starts a transaction with the program's parameters (read committed,
    // record version, wait).
    Firebird::ITransaction* beginTransaction(fb::Status& status) const;
    // The shared read transaction of an open ReadScope (begun now if need
    // be); null when no scope is open.
    Firebird::ITransaction* sharedReadTransaction(fb::Status& status);
    // Commits the shared read transaction, if any (its cursors end).
    void endReadTransaction();
    void notifyTransactionEnding(Firebird::ITransaction* transaction);
    void addClient(ConnectionClient* client) { clients.push_back(client); }
    void removeClient(ConnectionClient* client);
    // Runs `call` on this connection's database: a database error it raises
    // is raised again naming the database, and an engine that found no
    // memory is noted.
    template <typename Call>
    decltype(auto) guarded(Call&& call)
    {
        try {
            return std::forward<Call>(call)();
        } catch (const Error& e) {
            if (e.outOfMemory())
                engineOutOfMemory = true;
            throw e.inDatabase(params.database);
        }
    }
};

} // namespace db
