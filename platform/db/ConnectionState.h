#pragma once

// Private to the database layer: what a Connection shares with its queries.

#include "platform/db/Connection.h"
#include "platform/db/FirebirdApi.h"

#include <vector>

namespace db {

// A query that holds handles of a connection; told when they go away.
class ConnectionClient {
public:
    virtual void transactionEnding(Firebird::ITransaction* transaction) = 0;
    virtual void connectionClosing() = 0;
    virtual void connectionDestroyed() = 0;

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
};

} // namespace db
