/*
 * Adapts the database connection and the standard-file folder to the start-up sequence's services.
 * ConnectionDatabase reopens the connection with settings read fresh on each connect, reads the
 * first client row and the first script version, runs statements through ExecutaSQL and calls an
 * optional revenue-level step. PacketStandardFiles finds its folder through a callback and reads a
 * version into a shared record set. Both hold references, so the connection and the record set
 * must outlive them.
 */
#include "app/StartupServices.h"

#include "app/SqlRoutines.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace startup {

ConnectionDatabase::ConnectionDatabase(db::Connection& connection, Settings settings, Step revenueLevels)
    : connection_(connection)
    , settings_(std::move(settings))
    , revenueLevels_(std::move(revenueLevels))
{
}

void ConnectionDatabase::connect()
{
    // Closing first makes every connect start a new session with the current settings, even when
    // one is already open.
    if (connection_.isOpen())
        connection_.close();
    connection_.open(settings_());
}

ClientRecord ConnectionDatabase::reopenClientRecord()
{
    db::Query q(connection_);
    q.prepare(QStringLiteral("SELECT * FROM CADCLI"));
    q.execute();
    ClientRecord client;
    if (q.next()) {
        client.mexer = q.value(QStringLiteral("MEXER")).asText();
        client.clnt1 = q.value(QStringLiteral("CLNT1")).asText();
    }
    q.close();
    return client;
}

int ConnectionDatabase::tableDefinitionVersion()
{
    db::Query q(connection_);
    q.prepare(QStringLiteral("SELECT * FROM VERSAO"));
    q.execute();
    // An empty VERSAO table reads as version 0.
    const int version = q.next() ? int(q.value(QStringLiteral("NROSCRIPT")).asInt()) : 0;
    q.close();
    return version;
}

void ConnectionDatabase::fixRevenueLevels()
{
    if (revenueLevels_)
        revenueLevels_();
}

bool ConnectionDatabase::executeSilently(const QString& statement)
{
    return ExecutaSQL(connection_, statement);
}

PacketStandardFiles::PacketStandardFiles(std::function<QString()> folderLookup, data::RecordSet& versions)
    : folderLookup_(std::move(folderLookup))
    , versions_(versions)
{
}

QString PacketStandardFiles::folder()
{
    return folderLookup_();
}

QString PacketStandardFiles::readVersion(const QString& path)
{
    data::Packet::load(path, versions_);
    versions_.first();
    return versions_.value(QStringLiteral("VERSAO")).asText();
}

} // namespace startup
