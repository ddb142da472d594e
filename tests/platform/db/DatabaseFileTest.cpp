#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Error.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// A database file is checked as every file the program reads before the
// embedded engine opens it: the engine takes a pipe or a folder for a disk
// error, a link to a device for a missing file, and follows a link to itself
// until the process dies. Each is said with the path instead.

#ifndef Q_OS_WIN

namespace {

// A socket file at `path`, bound and closed (the file stays).
bool makeSocketFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

TEST(DatabaseFile, WhatIsNoDatabaseFileIsSaidWithItsPathBeforeTheEngineOpensIt)
{
    const QString folder = testsupport::tempDir("database-file");
    const QString path = folder + "/KORV2015.FDB";
    const QString cannotOpen = "Não foi possível abrir o arquivo do banco de dados \"" + path + "\". ";
    const QString checkPath = " Verifique o caminho do banco de dados na configuração.";
    const struct {
        const char* what;
        std::function<bool()> make;   // puts it at `path`
        QString says;
        QString at = {};              // the database asked for, when not `path`
    } cases[] = {
        {"not there", [] { return true; },
         "O arquivo do banco de dados \"" + path + "\" não foi encontrado." + checkPath},
        {"its folder not there", [] { return true; },
         "O arquivo do banco de dados \"" + folder + "/ARQ2015/KORV2015.FDB\" não foi encontrado: a pasta \"" + folder
             + "/ARQ2015\" não existe." + checkPath,
         folder + "/ARQ2015/KORV2015.FDB"},
        {"a link to itself", [&] { return makeLink(path, path); },
         cannotOpen + "O caminho tem um ciclo de links simbólicos." + checkPath},
        {"a folder", [&] { return QDir().mkdir(path); }, cannotOpen + "Existe uma pasta com esse nome." + checkPath},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         cannotOpen + "Não é um arquivo comum: é um pipe (FIFO)." + checkPath},
        {"a socket", [&] { return makeSocketFile(path); },
         cannotOpen + "Não é um arquivo comum: é um socket." + checkPath},
        {"a link to a device", [&] { return makeLink("/dev/null", path); },
         cannotOpen + "Não é um arquivo comum: é um dispositivo." + checkPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        db::Connection connection;
        try {
            connection.open(testsupport::paramsFor(c.at.isEmpty() ? path : c.at));
            ADD_FAILURE() << "opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.says.toStdString());
        }
        EXPECT_FALSE(connection.isOpen());
        QFile::remove(path);
        QDir().rmdir(path);
    }
}

// A database file this user may not read at all is said so, with what to do;
// one it may read but not write is the engine's to refuse
// (DatabaseErrorText.ADatabaseFileThatCannotBeWrittenIsNamed).
TEST(DatabaseFile, ADatabaseFileThatCannotBeReadIsSaidWithItsPath)
{
    const QString path = testsupport::freshDatabase("unreadable-database");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QString message;
    {
        const testsupport::EnforcedPermissions permissions;
        if (!permissions.active()) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        db::Connection connection;
        try {
            connection.open(testsupport::paramsFor(path));
        } catch (const db::Error& e) {
            message = e.message();
        }
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(message.toStdString(),
              ("Não foi possível abrir o arquivo do banco de dados \"" + path
               + "\". Permissão negada. Dê a este usuário permissão de leitura e gravação no arquivo e acesso às pastas "
                 "do caminho.")
                  .toStdString());
}

#endif

// Only a database file is checked here: a name the client sends to a server
// is the server's to judge.
TEST(DatabaseFile, ANameWithAServerIsNoFileOfThisMachine)
{
    const struct {
        const char* name;
        bool server;
    } cases[] = {
        {"srv:/dados/ARQ2015/KORV2015.FDB", true},
        {"srv:C:\\DADOS\\KORV2015.FDB", true},
        {"localhost/3051:/dados/KORV2015.FDB", true},
        {"inet://srv/dados/KORV2015.FDB", true},
        {"/dados/ARQ2015/KORV2015.FDB", false},
        {"KORV2015.FDB", false},
#ifdef Q_OS_WIN
        {"C:\\DADOS\\KORV2015.FDB", false},
        {"\\\\srv\\dados\\KORV2015.FDB", true},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::namesServer(c.name), c.server) << c.name;
}
