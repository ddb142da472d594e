#pragma once

#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"

#include <QStringList>

namespace data {

// One change that the database refused while applying.
struct ApplyError {
    UpdateStatus change;     // Inserted, Modified or Deleted
    QString message;         // the database's error text, or why the row was not found
};

// Fills record sets from a statement and writes their change logs back to
// one table of the database: appended rows as INSERT (the columns that hold
// a value), changed rows as UPDATE of the changed columns, deleted rows as
// DELETE. Rows are found by the key columns (given, or the table's primary
// key) holding their original values, or, for a table without a key, by
// every original value (IS NULL for nulls; memo and binary columns left out).
// Values always travel as bound parameters.
//
// Applying is all-or-nothing: every change runs in one transaction (the
// connection's open one, inside a savepoint, or one of the provider's own);
// when any change fails, everything is rolled back and the whole change log
// stays in the record set, so no edit is lost. On success the provider's
// own transaction is committed, key values that the database assigned to
// appended rows (triggers) are read back into them, and the log is merged.
class Provider {
public:
    explicit Provider(db::Connection& connection, const QString& sql = {}, const QString& table = {});

    void setSql(const QString& sql) { m_sql = sql; }
    const QString& sql() const { return m_sql; }
    // The table that changes are written to; empty: the one table that the
    // statement's columns come from.
    void setTableName(const QString& table) { m_table = table; }
    QString tableName() const { return m_table; }
    // Key columns joined by ";"; empty: the table's primary key.
    void setKeyFields(const QString& fields) { m_keyFields = fields; }
    // A changed record stands for every row its key finds (the rows of a
    // DISTINCT selection): its UPDATE may then change several rows.
    void setChangesMayMatchManyRows(bool many) { m_manyRows = many; }

    // Runs the statement and fills `rs` (editable, no change log). The record
    // set then refuses a text the database cannot hold (UnencodableText).
    void open(RecordSet& rs, const QList<Value>& params = {});

    // Posts a pending edit, then applies the change log. Returns the number of
    // changes that failed (0: all applied); details in errors().
    int applyUpdates(RecordSet& rs);
    const QList<ApplyError>& errors() const { return m_errors; }

    struct Target;   // the table and columns that changes are written to

private:
    Target describeTarget(const RecordSet& rs);

    db::Connection& m_connection;
    QString m_sql;
    QString m_table;
    QString m_keyFields;
    bool m_manyRows = false;
    QList<ApplyError> m_errors;
};

} // namespace data
