#pragma once

#include "platform/data/RecordSet.h"
#include "platform/data/Value.h"

#include <QList>
#include <QString>
#include <optional>

// What the register engine needs of a register's dataset chain and of the one
// connection: the client dataset it edits, the chain's save and the
// connection's transaction. The engine knows nothing more of the database.
namespace reg {

class RegisterData {
public:
    virtual ~RegisterData() = default;

    // The client dataset (the grid shows it).
    virtual data::RecordSet& recordSet() = 0;

    // Closes and reopens the client dataset (fresh rows).
    virtual void reopen() = 0;
    virtual int recordCount() const = 0;
    virtual data::EditState state() const = 0;

    virtual void append() = 0;
    virtual void edit() = 0;
    virtual void cancel() = 0;
    virtual void post() = 0;
    virtual void remove() = 0;

    virtual Value value(const QString& field) const = 0;
    virtual void setValue(const QString& field, const Value& value) = 0;

    // Changes waiting in the change log.
    virtual int changeCount() const = 0;
    // The chain's save: posts the pending edit, starts a transaction when
    // none is open, applies the change log, and commits when the database
    // refused nothing or rolls back otherwise (the log then stays whole).
    // Returns the number of refused changes (0 with nothing to apply).
    virtual int save() = 0;
    // Undoes every change still in the log.
    virtual void cancelUpdates() = 0;

    // The connection's one transaction.
    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

// Small reads the windows make on the connection (checks, keys, lookups).
// Values always travel as bound parameters.
class QueryRunner {
public:
    virtual ~QueryRunner() = default;
    // The first row's values; nullopt when the statement yields no row.
    virtual std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& params = {}) = 0;
};

} // namespace reg
