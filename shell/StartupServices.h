#pragma once

#include "shell/StartupSequence.h"

#include <functional>

namespace db { class Connection; struct ConnectionParams; }
namespace data { class RecordSet; }

// The start-up's collaborators over the program's own parts.
namespace startup {

// The main data module's side of the start-up over the main connection.
class ConnectionDatabase final : public Database {
public:
    using Settings = std::function<db::ConnectionParams()>;
    using Step = std::function<void()>;

    // settings: read before each connection (the user configuration);
    // revenueLevels: the revenue-code fix-up (none: nothing to do).
    ConnectionDatabase(db::Connection& connection, Settings settings, Step revenueLevels = {});

    void connect() override;
    ClientRecord reopenClientRecord() override;
    int tableDefinitionVersion() override;
    void fixRevenueLevels() override;
    bool executeSilently(const QString& statement) override;

private:
    db::Connection& m_connection;
    Settings m_settings;
    Step m_revenueLevels;
};

// The standard files through the data packets. The folder lookup is given
// (the standard-files folder lookup of the program); the version file is
// loaded into `versions`.
class PacketStandardFiles final : public StandardFiles {
public:
    PacketStandardFiles(std::function<QString()> folderLookup, data::RecordSet& versions);

    QString folder() override;
    QString readVersion(const QString& path) override;

private:
    std::function<QString()> m_folderLookup;
    data::RecordSet& m_versions;
};

} // namespace startup
