#pragma once

#include "registers/engine/Environment.h"

#include <QHash>
#include <functional>
#include <memory>

class MainDataModule;
namespace db { class Connection; }

// The register windows' environment over the main data module: each
// register reads and saves through the module's chain that its description
// names (the chain's command with its order, its update table, its new-row
// key and its error hooks), so a register window and the data module share
// one definition and one save; small reads and pick rows run on the module's
// connection; the standard-files folder comes from the given step (the
// program's findStandardFilesFolder).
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
    ConnectionEnvironment(MainDataModule& dataModule, std::function<QString()> standardFilesFolder,
                          std::function<QString()> dataFolder = {});
    ~ConnectionEnvironment() override;

    // The register's chain of the data module. Throws AppError when the
    // description names a chain the data module does not have.
    RegisterData& dataFor(const RegisterDescription& description) override;
    QueryRunner& queries() override { return m_queries; }
    void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params = {}) override;
    QString standardFilesFolder() override { return m_folder ? m_folder() : QString(); }
    QString dataFolder() override { return m_dataFolder ? m_dataFolder() : QString(); }

private:
    class ChainData;

    MainDataModule& m_dataModule;
    std::function<QString()> m_folder;
    std::function<QString()> m_dataFolder;
    ConnectionQueryRunner m_queries;
    QHash<QString, std::shared_ptr<ChainData>> m_chains;
};

} // namespace reg
