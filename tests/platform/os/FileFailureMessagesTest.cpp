// Every reader of a file that is there but cannot be read says so in the one
// form, naming the file and the system's reason.

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileError.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/WholeFile.h"
#include "platform/report/ReportTemplate.h"
#include "platform/sheet/XlsWorkbook.h"
#include "platform/text/IniFile.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <system_error>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct UnreadableFileReader {
    const char* what;
    const char* verb;
    std::function<QString(const QString& path)> read;   // the failure's message; empty when read
};

QString failureMessageOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

const UnreadableFileReader unreadableFileReaders[] = {
    {"whole file", "ler",
     [](const QString& path) {
         QByteArray bytes;
         return readWholeFile(path, bytes).message();
     }},
    {"data packet", "abrir",
     [](const QString& path) {
         data::RecordSet rows;
         return failureMessageOf([&] { data::Packet::load(path, rows); });
     }},
    {"report template", "ler",
     [](const QString& path) {
         rpt::ReportDefinition definition;
         return failureMessageOf([&] { layoutmanager::loadTemplateFile(path, definition); });
     }},
};

// Every reader, through the one read path: the message names the file and
// ends with the reason. `missingReadsEmpty`: a file that is not there is no
// failure of the reader (a settings file reads as empty).
struct PathReader {
    const char* what;
    bool missingReadsEmpty;
    std::function<QString(const QString& path)> read;
};

const PathReader pathReaders[] = {
    {"whole file", false, unreadableFileReaders[0].read},
    {"data packet", false, unreadableFileReaders[1].read},
    {"report template", false, unreadableFileReaders[2].read},
    {"settings file", true, [](const QString& path) { return IniFile(path).lastRead().message(); }},
    {"spreadsheet", false,
     [](const QString& path) { return failureMessageOf([&] { XlsWorkbook workbook(path); }); }},
};

// A socket bound at `path` (a file of the disk that cannot even be opened);
// closed and removed with the object.
class BoundSocket {
public:
    explicit BoundSocket(const QString& path) : m_path(path), m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || std::size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~BoundSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        QFile::remove(m_path);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return m_bound; }

private:
    QString m_path;
    int m_fd;
    bool m_bound = false;
};

} // namespace

// What is no regular file is refused without a wait on it (a pipe's opening
// waits for a writer, a device's reading never ends), and a file that is not
// there is said as not found, with the folder it was looked for in, never as
// a folder missing for a file to be created.
TEST(FileFailureMessages, WhatIsNoRegularFileOrNotThereIsSaidAsSuch)
{
    const QString folder = testsupport::tempDir("file-failure-kinds");
    const QString pipe = folder + "/TABELA.XML";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const BoundSocket socket(folder + "/SOQUETE.XML");
    ASSERT_TRUE(socket.bound());
    const QString native = QDir::toNativeSeparators(folder);
    const struct {
        QString path;
        QString reason;
        bool missing;
    } cases[] = {
        {pipe, "Não é um arquivo comum: é um pipe (FIFO).", false},
        {folder + "/SOQUETE.XML", "Não é um arquivo comum: é um socket.", false},
        {"/dev/zero", "Não é um arquivo comum: é um dispositivo.", false},
        {folder + "/FALTA.XML", "Arquivo não encontrado na pasta \"" + native + "\".", true},
        {folder + "/NAO_HA/FALTA.XML",
         "A pasta \"" + QDir::toNativeSeparators(folder + "/NAO_HA") + "\" não existe.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (const PathReader& reader : pathReaders) {
            SCOPED_TRACE(reader.what);
            if (c.missing && reader.missingReadsEmpty)
                continue;
            QString message;
            {
                // Without the read path a reader would wait on the pipe: it
                // gets a byte and an end instead, and the test fails.
                const testsupport::PipeUnblocker unblocker(pipe);
                message = reader.read(c.path);
            }
            EXPECT_TRUE(message.contains("\"" + QDir::toNativeSeparators(c.path) + "\"")) << message.toStdString();
            EXPECT_TRUE(message.endsWith(c.reason)) << message.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(pipe).exists());
    QFile::remove(pipe);
}

TEST(FileFailureMessages, AFileThatCannotBeReadIsNamedWithTheReason)
{
    const QString folder = testsupport::tempDir("file-failure-messages");
    const QString path = folder + "/TABELA.XML";
    for (const bool isFolder : {false, true}) {
        SCOPED_TRACE(isFolder ? "a folder of its name" : "no permission");
        QFile::remove(path);
        if (isFolder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<?xml version=\"1.0\"?>");
            file.close();
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        const testsupport::EnforcedPermissions permissions;
        if (!permissions.active())
            GTEST_SKIP() << "the file permissions cannot be applied here";
        const QString reason = isFolder ? "Existe uma pasta com esse nome." : "Permissão negada.";
        for (const UnreadableFileReader& reader : unreadableFileReaders) {
            SCOPED_TRACE(reader.what);
            EXPECT_EQ(reader.read(path), QString("Não foi possível %1 o arquivo \"%2\". %3")
                                             .arg(reader.verb, QDir::toNativeSeparators(path), reason));
        }
        if (!isFolder)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A path that is not there is the file itself for a call that uses a file,
// and the folder the new file would go in for one that creates or writes it;
// every reason of the system is said in Portuguese, one without words of its
// own by its number, never in the system's English.
TEST(FileFailureMessages, EveryReasonOfTheSystemIsSaidInPortuguese)
{
    const auto sentence = [](int error, FileAccess access) {
        return systemErrorSentence(std::error_code(error, std::generic_category()), access).toStdString();
    };
    EXPECT_EQ(sentence(ENOENT, FileAccess::UseExisting), "Arquivo não encontrado.");
    EXPECT_EQ(sentence(ENOENT, FileAccess::CreateOrWrite), "A pasta onde ele seria criado não existe.");
    EXPECT_EQ(sentence(ELOOP, FileAccess::UseExisting), "O caminho tem um ciclo de links simbólicos.");
    EXPECT_EQ(sentence(ENAMETOOLONG, FileAccess::CreateOrWrite), "O nome é longo demais.");
    EXPECT_EQ(sentence(4000, FileAccess::UseExisting), "Erro do sistema nº 4000.");
    for (int error = 1; error < 134; ++error) {
        for (const FileAccess access : {FileAccess::UseExisting, FileAccess::CreateOrWrite}) {
            const QString reason = systemErrorReason(std::error_code(error, std::generic_category()), access);
            const QString english = QString::fromLocal8Bit(std::strerror(error));
            EXPECT_FALSE(reason.contains(english, Qt::CaseInsensitive)) << error << " " << reason.toStdString();
        }
    }
}

// A file that is not there is said so by its readers, not taken for a
// missing folder.
TEST(FileFailureMessages, AFileThatIsNotThereIsSaidSo)
{
    const QString folder = testsupport::tempDir("file-failure-missing");
    const QString path = folder + "/TABELA.XML";
    for (const UnreadableFileReader& reader : unreadableFileReaders) {
        SCOPED_TRACE(reader.what);
        EXPECT_EQ(reader.read(path).toStdString(),
                  QString("Não foi possível %1 o arquivo \"%2\". Arquivo não encontrado na pasta \"%3\".")
                      .arg(reader.verb, QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder))
                      .toStdString());
    }
}
