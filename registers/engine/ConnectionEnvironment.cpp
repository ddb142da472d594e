/*
 * Adapts the main data module to the register engine: each register description maps to one of the
 * module's chains, wrapped in ChainData. Small reads and pick rows run on the module's connection.
 * ChainData forwards edits to the chain's record set, saves through the module, and runs
 * transactions on that single connection, so all registers share one transaction state. dataFor
 * keeps one ChainData per upper-cased chain name, so repeated requests for the same chain return
 * the same object.
 */
#include "registers/engine/ConnectionEnvironment.h"

#include "core/MainDataModule.h"
#include "platform/data/QueryLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "registers/engine/RecordSetRegisterData.h"

namespace reg {

// Prepares and runs the statement, then reads only the first row, copying each column's value in
// order. A statement yielding no rows gives nullopt.
std::optional<QList<Value>> ConnectionQueryRunner::firstRow(const QString& sql, const QList<Value>& params)
{
    db::Query query(m_connection);
    query.prepare(sql);
    query.execute(params);
    if (!query.next())
        return std::nullopt;
    QList<Value> row;
    for (int i = 0; i < query.columnCount(); ++i)
        row.append(query.value(i));
    return row;
}

// A register's chain of the data module as the register engine sees it.
class ConnectionEnvironment::ChainData final : public RegisterData {
public:
    ChainData(MainDataModule& dataModule, maindata::Chain& chain, QString keyField)
        : m_dataModule(dataModule), m_chain(chain), m_keyField(std::move(keyField))
    {
    }

    data::RecordSet& recordSet() override { return m_chain.records(); }
    void reopen() override
    {
        m_chain.close();
        m_chain.open();
        // A chain that finds its rows by their values finds them by the
        // register's code instead, which the database assigns on insert and
        // the provider reads back: a row saved in this window can be changed
        // again before the rows are fetched anew.
        const data::RecordSet& rs = m_chain.records();
        // Only a chain in AllFields key mode is switched, and only when the register names a key
        // field that the reopened rows actually have.
        if (m_chain.spec().keyMode == maindata::KeyMode::AllFields && !m_keyField.isEmpty()
            && rs.fieldIndex(m_keyField) >= 0)
            m_chain.provider().setKeyFields(m_keyField);
    }
    int recordCount() const override { return m_chain.records().recordCount(); }
    data::EditState state() const override { return m_chain.records().state(); }
    void append() override { m_chain.records().append(); }
    void edit() override { m_chain.edit(); }
    void cancel() override { m_chain.records().cancel(); }
    void post() override { m_chain.post(); }
    void remove() override { m_chain.remove(); }
    Value value(const QString& field) const override { return currentValue(m_chain.records(), field); }
    void setValue(const QString& field, const Value& value) override { m_chain.records().setValue(field, value); }
    int changeCount() const override { return m_chain.records().changeCount(); }
    // Saving goes through the data module with this chain, and the module's result is returned
    // unchanged.
    int save() override { return m_dataModule.save(m_chain); }
    void cancelUpdates() override { m_chain.records().cancelUpdates(); }
    // Transactions belong to the module's one connection, so a transaction started here spans
    // every chain, not just this register's.
    bool inTransaction() const override { return m_dataModule.connection.inTransaction(); }
    void startTransaction() override { m_dataModule.connection.startTransaction(); }
    void commit() override { m_dataModule.connection.commit(); }
    void rollback() override { m_dataModule.connection.rollback(); }

private:
    MainDataModule& m_dataModule;
    maindata::Chain& m_chain;
    QString m_keyField;
};

// Either folder callback may be empty, in which case the header's accessors answer "". The query
// runner is bound to the same connection the chains use.
ConnectionEnvironment::ConnectionEnvironment(MainDataModule& dataModule, std::function<QString()> standardFilesFolder,
                                             std::function<QString()> dataFolder)
    : m_dataModule(dataModule), m_folder(std::move(standardFilesFolder)), m_dataFolder(std::move(dataFolder)),
      m_queries(dataModule.connection)
{
}

ConnectionEnvironment::~ConnectionEnvironment() = default;

RegisterData& ConnectionEnvironment::dataFor(const RegisterDescription& description)
{
    // Chain names are keyed upper-cased, so "Notas" and "NOTAS" share one ChainData. The first
    // description seen for a name fixes the key field that reopen uses.
    const QString name = description.chain.toUpper();
    auto it = m_chains.find(name);
    if (it == m_chains.end()) {
        // The data module is asked only on the first request for a name. If it throws, the insert
        // below never runs and nothing is cached.
        maindata::Chain& chain = m_dataModule.chain(description.chain);
        it = m_chains.insert(name, std::make_shared<ChainData>(m_dataModule, chain, description.keyField));
    }
    // The shared pointer stays in the hash for the environment's life, so the returned reference
    // stays valid until the environment is destroyed.
    return **it;
}

void ConnectionEnvironment::loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params)
{
    data::openQuery(rows, m_dataModule.connection, sql, params);
}

} // namespace reg
