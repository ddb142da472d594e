#pragma once

#include "core/DatasetChainTable.h"
#include "platform/data/Provider.h"
#include "platform/data/RecordSet.h"

#include <functional>

namespace db { class Connection; }

namespace maindata {

// One dataset chain of the main data module made real: the client dataset
// (`records`) that windows browse and edit, filled by the provider (`provider`) from
// the chain's SQL text on the main connection and applied back to its
// table. The chain's row in the chain table says what it adds: new rows with
// CODIGO 0, refused inserts, read-only browsing, an order, a looked-up column.
class Chain {
public:
    // `lookupSource` gives the record set of another chain (for a looked-up column).
    Chain(db::Connection& connection, const ChainSpec& spec,
          std::function<data::RecordSet&(const QString&)> lookupSource = {});

    const ChainSpec& spec() const { return m_spec; }
    data::RecordSet& records() { return m_records; }
    data::Provider& provider() { return m_provider; }

    // The text the next open() runs: the chain's own unless a caller set one
    // (the general-purpose chains have none).
    void setCommandText(const QString& sql);
    QString commandText() const { return m_provider.sql(); }

    // Runs the command and fills the client dataset (the change log emptied).
    void open(const QList<Value>& params = {});
    // Sets the command text and opens.
    void open(const QString& sql, const QList<Value>& params = {});
    void close();
    bool isOpen() const { return m_records.isActive(); }

    // The client dataset's post, edit and delete under the chain's error
    // hook: a refused operation is shown as the hook says (showDatabaseError, or
    // the ledger's message for a refused post) and then goes on to the caller
    // as it would without the hook.
    void post();
    void edit();
    void remove();

    // The save pattern of every saving window and of the data module: post
    // the pending edit; start a transaction on the connection when none is
    // open; apply the change log and keep the count of refused changes;
    // commit when it is 0, roll back otherwise (the change log then stays
    // whole and the chain's apply hook shows each refusal). Returns the count.
    int save();

private:
    enum class Operation { Post, Edit, Delete };
    template <typename Step>
    void guarded(Operation operation, Step step);
    void reportOperationError(Operation operation, const QString& message);
    void reportApplyErrors();

    db::Connection& m_connection;
    const ChainSpec& m_spec;
    std::function<data::RecordSet&(const QString&)> m_lookupSource;
    data::RecordSet m_records;
    data::Provider m_provider;
};

} // namespace maindata
