/*
 * Opens no-wait transactions and recognises the errors a statement reports when it meets a row
 * that another transaction holds.
 */
#include "platform/db/LockConflict.h"

#include "platform/db/ConnectionState.h"

using namespace Firebird;

namespace db {

namespace {

// These ask for write access, read committed with record versions, and nowait, so a held row fails
// the statement at once.
constexpr unsigned char kNoWaitParameters[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
};

} // namespace

void startNoWaitTransaction(Connection& connection)
{
    ConnectionState& s = connection.state();
    if (s.transaction)
        throw Error(QStringLiteral("Já existe uma transação aberta nesta conexão com o banco de dados."));
    fb::Status status;
    ITransaction* t = s.requireAttachment()->startTransaction(status.get(), sizeof kNoWaitParameters, kNoWaitParameters);
    status.check();
    // The state takes the transaction only after the start has succeeded.
    s.transaction.reset(t);
}

bool isLockConflict(const Error& error)
{
    switch (error.gdsCode()) {
    case isc_lock_conflict:
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

} // namespace db
