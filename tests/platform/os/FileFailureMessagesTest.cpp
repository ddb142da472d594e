// Every reader of a file that is there but cannot be read says so in the one
// form, naming the file and the system's reason.

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileError.h"
#include "platform/os/WholeFile.h"
#include "platform/report/ReportTemplate.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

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

} // namespace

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
