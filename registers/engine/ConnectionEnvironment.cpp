#include "registers/engine/ConnectionEnvironment.h"

#include "platform/data/Provider.h"
#include "platform/data/QueryLoader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "registers/engine/RecordSetRegisterData.h"

namespace reg {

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

struct ConnectionEnvironment::Chain {
    data::RecordSet rs;
    data::Provider provider;
    std::unique_ptr<RecordSetRegisterData> data;

    Chain(db::Connection& connection, const RegisterDescription& spec)
        : provider(connection, QStringLiteral("SELECT * FROM ") + spec.table, spec.table)
    {
        const QString keyField = spec.keyField;
        auto& prov = provider;
        ChainSteps steps{
            .reopen = [&prov, keyField](data::RecordSet& r) {
                prov.open(r);
                // Rows without a primary key are found again by their code, which
                // the database assigns on insert and the provider reads back.
                if (!keyField.isEmpty() && r.fieldIndex(keyField) >= 0)
                    prov.setKeyFields(keyField);
            },
            .apply = [&prov](data::RecordSet& r) { return prov.applyUpdates(r); },
            .inTransaction = [&connection] { return connection.inTransaction(); },
            .startTransaction = [&connection] { connection.startTransaction(); },
            .commit = [&connection] { connection.commit(); },
            .rollback = [&connection] { connection.rollback(); },
        };
        const bool zeroKey = spec.key != KeyRule::None;
        data = std::make_unique<RecordSetRegisterData>(rs, std::move(steps), zeroKey ? spec.keyField : QString());
    }
};

ConnectionEnvironment::ConnectionEnvironment(db::Connection& connection, std::function<QString()> standardFilesFolder)
    : m_connection(connection), m_folder(std::move(standardFilesFolder)), m_queries(connection)
{
}

ConnectionEnvironment::~ConnectionEnvironment() = default;

RegisterData& ConnectionEnvironment::dataFor(const RegisterDescription& spec)
{
    auto it = m_chains.find(spec.chain);
    if (it == m_chains.end())
        it = m_chains.insert(spec.chain, std::make_shared<Chain>(m_connection, spec));
    return *(*it)->data;
}

void ConnectionEnvironment::loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params)
{
    data::openQuery(rows, m_connection, sql, params);
}

} // namespace reg
