/*
 * Finds the Firebird test server and prepares what the server tests run against it. testServer
 * reads the server's folder from ZEVAZ_TEST_FIREBIRD_SERVER and then its skip and port files;
 * ServerTest::SetUp turns a missing server into a skip, or into a failure under CI. A test then
 * builds a workstation folder whose KORV.INI points at that server, gives the demo's database to
 * the firebird user, starts the tool with monthlyRun's arguments and compares outputs as
 * filesBelow's sorted lists of relative paths and MD5 digests.
 */
#include "tests/server/TestServer.h"

#include "fixtures/generator/Municipality.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace servertest {
namespace {

// Callers treat an empty result as absent, so a file that cannot be opened, is blank or starts
// with a blank line all count the same.
QString firstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// CI set to anything but a "no" (CI=true, CI=1).
bool underCi()
{
    // Case and surrounding spaces are ignored, so " Off " reads as off, while "yes" or any other
    // word counts as CI.
    const QString value = qEnvironmentVariable("CI").trimmed().toLower();
    return !value.isEmpty() && value != u"false" && value != u"0" && value != u"no" && value != u"off";
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write fails like a failed open, so a half-written KORV.INI never reaches a run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

TestServer testServer()
{
    TestServer server;
    server.folder = qEnvironmentVariable("ZEVAZ_TEST_FIREBIRD_SERVER");
    // With no variable there is no folder to look in, so the reason names the ctest step that sets
    // it.
    if (server.folder.isEmpty()) {
        server.missing = QStringLiteral("ZEVAZ_TEST_FIREBIRD_SERVER não está definida: o servidor de teste é iniciado "
                                        "pelo ctest (teste firebird_server_start)");
        return server;
    }
    const QString skipped = firstLineOf(server.folder + QStringLiteral("/skip"));
    const QString port = firstLineOf(server.folder + QStringLiteral("/port"));
    // A skip file wins even when a port was written; otherwise the name follows KORV.INI's
    // Servidor form, e.g. port 3051 gives "localhost/3051".
    if (!skipped.isEmpty())
        server.missing = skipped;
    else if (port.isEmpty())
        server.missing = QStringLiteral("o servidor de teste não está em execução (%1/port não existe)").arg(server.folder);
    else
        server.name = QStringLiteral("localhost/") + port;
    return server;
}

void ServerTest::SetUp()
{
    server = testServer();
    if (server.missing.isEmpty())
        return;
    // FAIL() and GTEST_SKIP() each return from SetUp, and in either case gtest does not run the
    // test body.
    if (underCi())
        FAIL() << "sem servidor Firebird de teste: " << server.missing.toStdString();
    GTEST_SKIP() << "sem servidor Firebird de teste: " << server.missing.toStdString();
}

QString workstationFolder(const QString& folder, const fixture::DemoFolder& demo, const ServerSettings& settings)
{
    // Made absolute with a trailing slash because the result is joined directly to file names and
    // compared with demo.root.
    const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(root))
        throw std::runtime_error("cannot create " + root.toStdString());
    // An empty serverSystem leaves the SO_Servidor key out of KORV.INI altogether.
    const QString system =
        settings.serverSystem.isEmpty() ? QString() : QStringLiteral("SO_Servidor=%1\r\n").arg(settings.serverSystem);
    // Lines end in CRLF and the text is written as Latin-1; an empty serverFolder still writes
    // Diretorio_Servidor, with nothing after the equals sign.
    const QString ini = QStringLiteral("[KORV]\r\nAno=%1\r\nServidor=%2\r\n%3Caminho_Base_Dados=%4\r\n"
                                       "Diretorio_Servidor=%5\r\nTERMINAL_SERVICES=N\r\n")
                            .arg(fixture::Municipality::demo().year)
                            .arg(settings.server, system, settings.databasePath, settings.serverFolder);
    writeBytes(root + QStringLiteral("KORV.INI"), ini.toLatin1());
    const QString parameters = QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first.
    QFile::remove(root + parameters);
    if (root != demo.root && !QFile::copy(demo.root + parameters, root + parameters))
        throw std::runtime_error("cannot copy the parameter file to " + root.toStdString());
    return root;
}

void handToServer(const fixture::DemoFolder& demo)
{
    const passwd* user = ::getpwnam("firebird");
    if (!user)
        throw std::runtime_error("no firebird user");
    // Both the data folder and the database file take the firebird account's user and group; the
    // first failure throws.
    for (const QString& path : {demo.dataFolder, demo.database}) {
        if (::chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot give " + path.toStdString() + " to the firebird user");
    }
    // Read and write for owner and group only; other users get no access.
    QFile::setPermissions(demo.database, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

QStringList monthlyRun(const QString& programFolder, const QString& out)
{
    if (!QDir().mkpath(out))
        throw std::runtime_error("cannot create " + out.toStdString());
    // Load, month and entity are fixed, so every run is compared with the same embedded reference.
    return {QStringLiteral("--program-folder"), programFolder, QStringLiteral("--load"), QStringLiteral("2"),
            QStringLiteral("--month"), QStringLiteral("05"), QStringLiteral("--entity"), QStringLiteral("1"),
            QStringLiteral("--out"), out};
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    const QDir base(folder);
    // Hidden and system files are included and subfolders walked; a file that cannot be opened
    // gets "ilegível" instead of a digest rather than stopping the listing.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QByteArray md5 = file.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()
            : QByteArray("ilegível");
        files << base.relativeFilePath(path) + QLatin1Char(' ') + QString::fromLatin1(md5);
    }
    // Sorting removes the iterator's order, so two listings can be compared as joined strings.
    files.sort();
    return files;
}

} // namespace servertest
