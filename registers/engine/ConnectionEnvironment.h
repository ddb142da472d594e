#pragma once

#include "registers/engine/Environment.h"

#include <QHash>
#include <functional>
#include <memory>

namespace db { class Connection; }

// The register windows' environment over one connection: each register's
// chain is a record set filled by "SELECT * FROM" its table and applied back
// to it by a provider; the standard-files folder comes from the given step
// (the program's VerSeTemProgAplic).
namespace reg {

class ConnectionQueryRunner final : public QueryRunner {
public:
    explicit ConnectionQueryRunner(db::Connection& connection) : m_connection(connection) {}
    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>& params = {}) override;

private:
    db::Connection& m_connection;
};

class ConnectionEnvironment final : public Environment {
public:
    ConnectionEnvironment(db::Connection& connection, std::function<QString()> standardFilesFolder);
    ~ConnectionEnvironment() override;

    RegisterData& dataFor(const RegisterDescription& spec) override;
    QueryRunner& queries() override { return m_queries; }
    void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params = {}) override;
    QString standardFilesFolder() override { return m_folder ? m_folder() : QString(); }

private:
    struct Chain;

    db::Connection& m_connection;
    std::function<QString()> m_folder;
    ConnectionQueryRunner m_queries;
    QHash<QString, std::shared_ptr<Chain>> m_chains;
};

} // namespace reg
