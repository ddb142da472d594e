#pragma once

namespace db {

class Connection;
class Error;

// Starts the explicit transaction of the connection as the program's own
// (read committed, record version) but without waiting: a statement that
// meets a row another transaction holds fails at once with a lock conflict
// instead of waiting for that transaction to end. For work that waits on its
// own terms (and keeps the window answering meanwhile). Throws Error when a
// transaction is already open.
void startNoWaitTransaction(Connection& connection);

// True for the failure of a statement that met a row another transaction
// holds or changed (a lock conflict, an update conflict, a lock time-out):
// trying again once that transaction has ended can succeed.
bool isLockConflict(const Error& error);

} // namespace db
