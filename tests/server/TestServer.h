#pragma once

#include "fixtures/generator/FixtureDatabase.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace servertest {

// The Firebird server that ctest starts for these tests
// (tests/server/firebird-test-server), found through ZEVAZ_TEST_FIREBIRD_SERVER.
struct TestServer {
    QString name;      // as KORV.INI's Servidor names it: "localhost/<port>"
    QString folder;    // the server's folder; its aliases are in conf/databases.conf
    QString missing;   // why there is no server; empty when there is one
};
TestServer testServer();

// A test on the test server: skipped, saying why, where there is none; under
// CI (CI=true, CI=1: set, and not false, 0, no or off) it fails instead.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    TestServer server;
};

// KORV.INI's keys in server mode.
struct ServerSettings {
    QString server;         // Servidor
    QString databasePath;   // Caminho_Base_Dados: the folder of the year folders as the server sees it
    QString serverFolder;   // Diretorio_Servidor: the same folder as this machine sees it
    QString serverSystem = QStringLiteral("LINUX");   // SO_Servidor; left out when empty
};

// A workstation's program folder `folder`: KORV.INI in server mode (the
// demo's year) and the demo's parameter file.
QString workstationFolder(const QString& folder, const fixture::DemoFolder& demo, const ServerSettings& settings);

// The demo's database file made the server's: owned by the firebird user, as
// an administrator leaves the databases of a server.
void handToServer(const fixture::DemoFolder& demo);

// A monthly load (May, entity 1) of the unattended tool with that program
// folder into `out`, which it creates; the tool's arguments.
QStringList monthlyRun(const QString& programFolder, const QString& out);

// Every file below `folder`: its path from there and its MD5, in order.
QStringList filesBelow(const QString& folder);

} // namespace servertest
