#include "platform/db/Connection.h"

#include "platform/db/ClientLibrary.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/EngineLockFolder.h"
#include "platform/db/Query.h"
#include "platform/os/AddressSpaceFault.h"

#include <QFile>
#include <algorithm>

using namespace Firebird;

namespace db {
namespace {

// What the embedded engine is told for each attachment (see attachParameters).
constexpr char EmbeddedEngineConfig[] = "Providers=Engine12\nGCPolicy=cooperative";

constexpr unsigned char kTransactionParameters[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
};

// The shared transaction of the reads in a ReadScope.
constexpr unsigned char kReadTransactionParameters[] = {
    isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait,
};

QByteArray pathBytes(const QString& database)
{
    return QFile::encodeName(database);
}

// The attachment parameters shared by attach and create: credentials and
// dialect 3. No lc_ctype: text arrives as the database's raw bytes.
//
// A database file of this machine (`database` names no server) goes to the
// embedded engine alone: when that engine cannot be loaded (as when memory
// runs out), the client would hand the file to a server on this machine
// instead, and answer for the engine with that server's refusal (no server, a
// login or a file it may not open); with the engine alone it answers that the
// database is unavailable. Its old record versions are collected by the
// reads that meet them (cooperative), as one process on its own file needs,
// without the engine's collector thread: a collector that found too little
// memory as it started has left the attach waiting for it for ever.
fb::Ref<IXpbBuilder> attachParameters(fb::Status& status, const ConnectionParams& params, const QString& database)
{
    fb::Ref<IXpbBuilder> dpb(fb::master()->getUtilInterface()->getXpbBuilder(status.get(), IXpbBuilder::DPB, nullptr, 0));
    status.check();
    dpb->insertString(status.get(), isc_dpb_user_name, params.user.toUtf8().constData());
    dpb->insertString(status.get(), isc_dpb_password, params.password.toUtf8().constData());
    dpb->insertInt(status.get(), isc_dpb_sql_dialect, 3);
    if (!namesServer(database))
        dpb->insertString(status.get(), isc_dpb_config, EmbeddedEngineConfig);
    status.check();
    return dpb;
}

} // namespace

IAttachment* ConnectionState::requireAttachment() const
{
    if (!attachment)
        throw Error(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return attachment.get();
}

ITransaction* ConnectionState::beginTransaction(fb::Status& status) const
{
    ITransaction* t = requireAttachment()->startTransaction(status.get(), sizeof kTransactionParameters, kTransactionParameters);
    status.check();
    return t;
}

ITransaction* ConnectionState::sharedReadTransaction(fb::Status& status)
{
    if (readScopes == 0)
        return nullptr;
    if (!readTransaction) {
        ITransaction* t = requireAttachment()->startTransaction(status.get(), sizeof kReadTransactionParameters,
                                                                kReadTransactionParameters);
        status.check();
        readTransaction.reset(t);
    }
    return readTransaction.get();
}

void ConnectionState::endReadTransaction()
{
    if (!readTransaction)
        return;
    notifyTransactionEnding(readTransaction.get());
    fb::Status status;
    readTransaction->commit(status.get());
    if (!status.failed()) {
        readTransaction.take();   // commit released the handle
        return;
    }
    fb::Status ignored;
    readTransaction->rollback(ignored.get());
    if (!ignored.failed())
        readTransaction.take();
    readTransaction.reset();
}

void ConnectionState::notifyTransactionEnding(ITransaction* t)
{
    const auto copy = clients;
    for (ConnectionClient* c : copy)
        c->transactionEnding(t);
}

void ConnectionState::removeClient(ConnectionClient* client)
{
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
}

Connection::Connection() : m_state(std::make_unique<ConnectionState>()) {}

Connection::~Connection()
{
    try {
        close();
    } catch (const Error&) {
        // Nothing sensible is left to do with a failed detach at this point.
    }
    const auto clients = m_state->clients;
    for (ConnectionClient* c : clients)
        c->connectionDestroyed();
}

void Connection::open(const ConnectionParams& params)
{
    close();
    // A database file is checked as every file read is before the embedded
    // engine opens it; a server judges its own paths.
    if (!namesServer(params.database)) {
        if (const QString refusal = databaseFileRefusal(params.database); !refusal.isEmpty())
            throw Error(refusal);
        prepareEmbeddedEngine();
    }
    fb::Status status;
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    auto dpb = attachParameters(status, params, params.database);
    const QByteArray path = pathBytes(params.database);
    IAttachment* attachment = nullptr;
    {
        // The engine that starts its threads with too little memory may
        // fault on what a thread of its own never got.
        const AddressSpaceFaultGuard engineStart;
        attachment = provider->attachDatabase(status.get(), path.constData(), dpb->getBufferLength(status.get()),
                                              dpb->getBuffer(status.get()));
    }
    onDatabase(params.database, [&] { status.check(); });
    m_state->provider = std::move(provider);
    m_state->attachment.reset(attachment);
    m_state->params = params;
}

void Connection::close()
{
    ConnectionState& s = *m_state;
    if (s.engineOutOfMemory) {
        abandon();
        return;
    }
    const auto clients = s.clients;
    for (ConnectionClient* c : clients)
        c->connectionClosing();
    s.endReadTransaction();
    if (s.transaction) {
        fb::Status status;
        s.transaction->rollback(status.get());
        if (!status.failed())
            s.transaction.take();
        s.transaction.reset();
    }
    if (s.attachment) {
        fb::Status status;
        s.attachment->detach(status.get());
        if (status.failed()) {
            // The attachment is unusable either way; free the handle.
            s.attachment.reset();
            s.provider.reset();
            status.check();
        }
        s.attachment.take();
    }
    s.provider.reset();
}

// After the engine found no memory for a call on the attachment, what it
// holds of it may be half made: detaching it there has ended the process
// (and waited for ever). Its handles are let go without a call to the engine,
// which frees them with the process; the queries are told that their handles
// are gone, and the connection is closed.
void Connection::abandon()
{
    ConnectionState& s = *m_state;
    const auto clients = s.clients;
    for (ConnectionClient* c : clients)
        c->connectionAbandoned();
    s.readTransaction.take();
    s.transaction.take();
    s.attachment.take();
    s.provider.take();
    s.engineOutOfMemory = false;
    noteAbandonedAttachment();
}

Connection::ReadScope::ReadScope(Connection& connection) : m_connection(connection)
{
    ++m_connection.m_state->readScopes;
}

Connection::ReadScope::~ReadScope()
{
    ConnectionState& s = *m_connection.m_state;
    if (--s.readScopes == 0)
        s.endReadTransaction();
}

bool Connection::isOpen() const
{
    return bool(m_state->attachment);
}

const ConnectionParams& Connection::params() const
{
    return m_state->params;
}

void Connection::startTransaction()
{
    if (m_state->transaction)
        throw Error(QStringLiteral("Já existe uma transação aberta nesta conexão com o banco de dados."));
    fb::Status status;
    m_state->guarded([&] { m_state->transaction.reset(m_state->beginTransaction(status)); });
}

void Connection::commit()
{
    ConnectionState& s = *m_state;
    if (!s.transaction)
        throw Error(QStringLiteral("Não há transação aberta nesta conexão com o banco de dados."));
    s.notifyTransactionEnding(s.transaction.get());
    fb::Status status;
    s.transaction->commit(status.get());
    s.guarded([&] { status.check(); });
    s.transaction.take();   // commit released the handle
}

void Connection::rollback()
{
    ConnectionState& s = *m_state;
    if (!s.transaction)
        throw Error(QStringLiteral("Não há transação aberta nesta conexão com o banco de dados."));
    s.notifyTransactionEnding(s.transaction.get());
    fb::Status status;
    s.transaction->rollback(status.get());
    if (status.failed()) {
        s.transaction.reset();
        s.guarded([&] { status.check(); });
    }
    s.transaction.take();
}

bool Connection::inTransaction() const
{
    return bool(m_state->transaction);
}

qint64 Connection::execute(const QString& sql, const QList<Value>& params)
{
    Query query(*this);
    query.prepare(sql);
    query.execute(params);
    const qint64 rows = query.rowsAffected();
    query.close();
    return rows;
}

void Connection::createDatabase(const QString& path, const ConnectionParams& credentials)
{
    if (!namesServer(path))
        prepareEmbeddedEngine();
    fb::Status status;
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    auto dpb = attachParameters(status, credentials, path);
    dpb->insertInt(status.get(), isc_dpb_page_size, 8192);
    dpb->insertString(status.get(), isc_dpb_set_db_charset, "WIN1252");
    dpb->insertInt(status.get(), isc_dpb_force_write, 0);
    status.check();
    const QByteArray file = pathBytes(path);
    fb::Ref<IAttachment> attachment(provider->createDatabase(status.get(), file.constData(),
                                                             dpb->getBufferLength(status.get()), dpb->getBuffer(status.get())));
    status.check();
    attachment->detach(status.get());
    status.check();
    attachment.take();
}

} // namespace db
