/*
 * Checks how mainConnectionParams reads the Servidor key of KORV.INI from the program folder. A
 * host followed by a colon and a port is refused with an AppError that quotes the value and
 * proposes the slash form, falling back to 3050 when no port follows the colon. A slash-separated
 * port and a bracketed IPv6 address without a colon port are accepted and start the database path.
 */
#include "core/AppError.h"
#include "core/MainConnection.h"
#include "tests/core/RoutinesTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using routinestest::ScopedEnv;

// A port written after a colon in Servidor is refused before any connection,
// naming the key and the same server with its port after a slash; the
// colons of an IPv6 address between brackets are the address's own.
TEST(MainConnection, APortAfterAColonIsRefusedNamingTheFormThatWorks)
{
    const QString folder = testsupport::tempDir("main-connection-server") + QLatin1Char('/');
    // The program folder is pointed at the test's own temporary folder, so KORV.INI is read from
    // there.
    const ScopedEnv program("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(folder));
    const struct {
        const char* server;
        const char* says;   // empty: taken
    } cases[] = {
        {"localhost:3050", "Informe Servidor=localhost/3050 (ou só Servidor=localhost quando"},
        {"contabil-srv:3051", "Informe Servidor=contabil-srv/3051 "},
        {"[::1]:3051", "Informe Servidor=[::1]/3051 "},
        {"[fe80::1%eth0]:3051", "Informe Servidor=[fe80::1%eth0]/3051 "},
        {"contabil-srv:", "Informe Servidor=contabil-srv/3050 "},
        {"[::1]/3051", ""},
        {"[::1]", ""},
        {"contabil-srv/3051", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        QFile ini(folder + QStringLiteral("KORV.INI"));
        // Truncate rewrites the file for each case, so no text from the previous server remains.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[KORV]\r\nAno=2015\r\nServidor=") + c.server
                  + "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n");
        ini.close();
        QString said;
        try {
            const db::ConnectionParams params = mainConnectionParams();
            // An accepted value is copied as it stands, followed by ':' and the Caminho_Base_Dados
            // folder.
            EXPECT_TRUE(params.database.startsWith(QString::fromLatin1(c.server) + QStringLiteral(":/dados/")))
                << params.database.toStdString();
        } catch (const AppError& e) {
            said = e.message();
        }
        // An empty expectation marks a value that must be taken, so any AppError fails the case.
        if (*c.says == 0) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            continue;
        }
        // The message quotes the raw value exactly as written in the file.
        EXPECT_TRUE(said.contains(QStringLiteral("informa na chave Servidor \"%1\"").arg(QString::fromLatin1(c.server))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
    }
}
