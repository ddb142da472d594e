/*
 * Adapts the start-up sequence's Database and StandardFiles interfaces to the program's main
 * connection and its data packets. ConnectionDatabase reopens the connection with settings fetched
 * fresh on each connect. It reads the first row of the client and version tables, runs an optional
 * revenue-levels step, and hands statements to the quiet executor. PacketStandardFiles defers the
 * folder to a supplied lookup and reads a version by loading a packet into a shared record set.
 * Both classes keep references, so the connection and the record set must outlive them.
 */
#include "shell/StartupServices.h"

#include "core/MainConnection.h"
#include "core/SqlRoutines.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace startup {

ConnectionDatabase::ConnectionDatabase(db::Connection& connection, Settings settings, Step revenueLevels)
    : m_connection(connection)
    , m_settings(std::move(settings))
    , m_revenueLevels(std::move(revenueLevels))
{
}

void ConnectionDatabase::connect()
{
    // An open connection is closed first, so connect also serves as a reconnect.
    if (m_connection.isOpen())
        m_connection.close();
    // The settings function is called on every connect, so a changed configuration takes effect on
    // the next connect.
    openMainConnection(m_connection, m_settings());
}

ClientRecord ConnectionDatabase::reopenClientRecord()
{
    db::Query q(m_connection);
    q.prepare(QStringLiteral("SELECT * FROM CADCLI"));
    q.execute();
    ClientRecord client;
    // Only the first row is read; an empty table yields a default ClientRecord with empty fields.
    if (q.next()) {
        client.fiscalYear = q.value(QStringLiteral("MEXER")).asText();
        client.clientName = q.value(QStringLiteral("CLNT1")).asText();
    }
    q.close();
    return client;
}

int ConnectionDatabase::tableDefinitionVersion()
{
    db::Query q(m_connection);
    q.prepare(QStringLiteral("SELECT * FROM VERSAO"));
    q.execute();
    // A table with no row reports version 0.
    const int version = q.next() ? int(q.value(QStringLiteral("NROSCRIPT")).asInt()) : 0;
    q.close();
    return version;
}

void ConnectionDatabase::fixRevenueLevels()
{
    // An empty std::function means there is no fix-up to run; calling it unchecked would throw
    // std::bad_function_call.
    if (m_revenueLevels)
        m_revenueLevels();
}

bool ConnectionDatabase::executeSilently(const QString& statement)
{
    return execSqlQuietly(m_connection, statement);
}

PacketStandardFiles::PacketStandardFiles(std::function<QString()> folderLookup, data::RecordSet& versions)
    : m_folderLookup(std::move(folderLookup))
    , m_versions(versions)
{
}

QString PacketStandardFiles::folder()
{
    return m_folderLookup();
}

QString PacketStandardFiles::readVersion(const QString& path)
{
    // The shared record set receives the packet, and the version is read from its first row's
    // VERSAO field.
    data::Packet::load(path, m_versions);
    m_versions.first();
    return m_versions.value(QStringLiteral("VERSAO")).asText();
}

} // namespace startup
