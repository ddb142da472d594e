/*
 * Tests IniFile on real files in temporary folders: reading values by section and key without
 * regard to case, writing values while other lines stay where they were, and refusing every change
 * to a file that could not be read. Files are written as Windows-1252 bytes and checked byte for
 * byte, so line endings and encoding are part of each expectation. Failures are staged with a
 * filling disk, enforced permissions, a Unix socket or a folder of the file's name. Each IniFile
 * keeps lastRead and lastWrite results whose messages name the file with native separators.
 */
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// An ASSERT here returns only from this helper, not from the calling test. The bytes reach the
// disk when f is destroyed, before the caller reads the file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as no bytes, the same as an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(IniFile, ReadsLikeTheProfileFunctions)
{
    const QDir dir(testsupport::tempDir("ini-file"));
    const QString path = dir.filePath("KORV.INI");
    writeBytes(path, cp1252::encode(QStringLiteral(
        "; configuração\r\n"
        "[KORV]\r\n"
        "Ano=2015\r\n"
        "  Caminho_Base_Dados = C:\\KORV_8\\DADOS\\ \r\n"
        "Servidor=\r\n"
        "Cidade=Mirassol d'Oeste\r\n"
        "Aspas=\"  entre aspas  \"\r\n"
        "Nome=São Félix do Araguaia\r\n"
        "Hex=$1F\r\n"
        "Sim=True\r\n"
        "[Outra]\r\n"
        "Ano=1999\r\n")));

    const IniFile ini(path);
    // Section and key names match without regard to case: "korv" and "ANO" find Ano=2015 under
    // [KORV].
    EXPECT_EQ(ini.readString("korv", "ANO"), "2015");
    // Spaces around the key and the value are trimmed, but the value's trailing backslash is kept.
    EXPECT_EQ(ini.readString("KORV", "caminho_base_dados"), "C:\\KORV_8\\DADOS\\");
    // An empty value still counts as present, so the default "x" is not used.
    EXPECT_EQ(ini.readString("KORV", "Servidor", "x"), "");
    EXPECT_EQ(ini.readString("KORV", "Falta", "padrão"), QStringLiteral("padrão"));
    EXPECT_EQ(ini.readString("KORV", "Cidade"), "Mirassol d'Oeste");
    // Enclosing double quotes are dropped and the spaces inside them kept.
    EXPECT_EQ(ini.readString("KORV", "Aspas"), "  entre aspas  ");
    EXPECT_EQ(ini.readString("KORV", "Nome"), QStringLiteral("São Félix do Araguaia"));
    EXPECT_EQ(ini.readString("OUTRA", "Ano"), "1999");
    EXPECT_EQ(ini.readInteger("KORV", "Ano", 0), 2015);
    // A value starting with $ is read as hexadecimal: $1F is 31.
    EXPECT_EQ(ini.readInteger("KORV", "Hex", 0), 31);
    EXPECT_EQ(ini.readInteger("KORV", "Nome", -1), -1);
    // readBool reads the value as a number: 2015 is nonzero, so true. "True" is not a number, so
    // the default is given.
    EXPECT_TRUE(ini.readBool("KORV", "Ano", false));
    EXPECT_FALSE(ini.readBool("KORV", "Sim", false));   // not a number: the default
    EXPECT_TRUE(ini.readBool("KORV", "Falta", true));
    EXPECT_TRUE(ini.valueExists("korv", "servidor"));
    // A comment line is never taken as a key.
    EXPECT_FALSE(ini.valueExists("KORV", "configuração"));
    // Sections are listed with the case they have in the file, in file order.
    EXPECT_EQ(ini.sections(), QStringList({"KORV", "Outra"}));
    EXPECT_EQ(ini.keys("Outra"), QStringList({"Ano"}));
}

TEST(IniFile, WritesKeepOtherLinesInPlace)
{
    const QDir dir(testsupport::tempDir("ini-file"));
    const QString path = dir.filePath("TCEMTPARAM.INI");
    writeBytes(path, "; comment\r\n[ZEVAZ]\r\nCAMINHO=C:\\APLIC\\\r\nOUTRO=1\r\n\r\n[VIDIZ]\r\nCOMBOMES=3\r\n");

    IniFile ini(path);
    // A changed key keeps its line. A new key goes after the last key of its section, ahead of the
    // blank line. A new section is added at the end after a blank line. A bool is written as 1.
    ASSERT_TRUE(ini.writeString("zevaz", "caminho", "D:\\NOVO\\"));
    ASSERT_TRUE(ini.writeString("ZEVAZ", "ENTIDADE", "2"));
    ASSERT_TRUE(ini.writeInteger("VIDIZ", "COMBOTIPOENT", 4));
    ASSERT_TRUE(ini.writeBool("NOVA", "CHECK", true));
    EXPECT_EQ(readBytes(path),
              "; comment\r\n[ZEVAZ]\r\nCAMINHO=D:\\NOVO\\\r\nOUTRO=1\r\nENTIDADE=2\r\n\r\n"
              "[VIDIZ]\r\nCOMBOMES=3\r\nCOMBOTIPOENT=4\r\n\r\n[NOVA]\r\nCHECK=1\r\n");

    ASSERT_TRUE(ini.deleteKey("ZEVAZ", "OUTRO"));
    // Erasing a section takes its header and keys, and one blank line still separates the sections
    // that remain.
    ASSERT_TRUE(ini.eraseSection("vidiz"));
    EXPECT_EQ(readBytes(path), "; comment\r\n[ZEVAZ]\r\nCAMINHO=D:\\NOVO\\\r\nENTIDADE=2\r\n\r\n[NOVA]\r\nCHECK=1\r\n");
    EXPECT_EQ(IniFile(path).readString("ZEVAZ", "CAMINHO"), "D:\\NOVO\\");
}

TEST(IniFile, WritesWindows1252AndSeesOtherWriters)
{
    const QDir dir(testsupport::tempDir("ini-file"));
    const QString path = dir.filePath("novo.ini");
    // A missing file reads as empty, and the first write creates it.
    IniFile ini(path);
    EXPECT_EQ(ini.readString("A", "B", "vazio"), "vazio");
    ASSERT_TRUE(ini.writeString("A", "Cidade", QStringLiteral("Várzea Grande")));
    // á is stored as the single byte E1, and lines end in CR LF.
    EXPECT_EQ(readBytes(path), "[A]\r\nCidade=V\xE1rzea Grande\r\n");

    // another program adds a key; our next write keeps it
    writeBytes(path, readBytes(path) + "Outro=x\r\n");
    // Each write reads the file again before changing it, so the key another program added
    // survives.
    ASSERT_TRUE(ini.writeString("A", "Cidade", "Cuiaba"));
    EXPECT_EQ(readBytes(path), "[A]\r\nCidade=Cuiaba\r\nOutro=x\r\n");
}

TEST(IniFile, FindsTheFileWithoutRegardToCase)
{
    const QDir dir(testsupport::tempDir("ini-file"));
    writeBytes(dir.filePath("KORV.INI"), "[KORV]\nAno=2016\n");   // LF only is read too
    const IniFile ini(dir.filePath("korv.ini"));
    // fileName gives the name as it is on disk, not as it was asked for.
    EXPECT_EQ(ini.fileName(), dir.filePath("KORV.INI"));
    EXPECT_EQ(ini.readString("KORV", "Ano"), "2016");
}

TEST(IniFile, AFailedWriteReportsFalse)
{
    // A write into a folder that does not exist returns false instead of throwing.
    IniFile ini("/nonexistent-folder-zevaz/x.ini");
    EXPECT_FALSE(ini.writeString("A", "B", "C"));
}

// A write the disk has no room for keeps the file, names it and the reason,
// and the object reads what the file still holds.
TEST(IniFile, AWriteThatCannotBeSavedLeavesTheFileAndItsValues)
{
    const QDir dir(testsupport::tempDir("ini-file"));
    const QString path = dir.filePath("KORV.INI");
    const QByteArray before = "[KORV]\r\nCaminho_Base_Dados=C:\\KORV_8\\DADOS\\\r\n";
    writeBytes(path, before);
    IniFile ini(path);
    {
        // While this helper holds for KORV.INI, a write to that file finds no room on the disk.
        const testsupport::FillingDisk disk("KORV.INI", 10);
        EXPECT_FALSE(ini.writeString("KORV", "Caminho_Base_Dados", "D:\\OUTRO\\"));
    }
    EXPECT_EQ(ini.lastWrite().message(),
              "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(path) + "\". Não há espaço no disco.");
    // The failed write leaves the in-memory value as well as the file unchanged.
    EXPECT_EQ(ini.readString("KORV", "Caminho_Base_Dados"), "C:\\KORV_8\\DADOS\\");
    EXPECT_EQ(readBytes(path), before);
    // Once the helper is gone, the next write succeeds and lastWrite is ok again.
    EXPECT_TRUE(ini.writeString("KORV", "Ano", "2015"));
    EXPECT_TRUE(ini.lastWrite().ok());
}

// A file that is there but cannot be read (no permission, a read error; a
// socket stands for it here) is never written over by one that holds only
// the key written: the write is refused, naming the file and the reason.
TEST(IniFile, AFileThatCannotBeReadIsNotWrittenOver)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "a socket stands for an unreadable file on this system only";
#else
    const QDir dir(testsupport::tempDir("ini-file"));
    const QString path = dir.filePath("TCEMTPARAM.INI");
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // sun_path has a fixed size and needs room for the terminating zero, so a path that does not
    // fit skips the test.
    if (name.size() >= qsizetype(sizeof address.sun_path))
        GTEST_SKIP() << "the test folder's name is too long for a socket";
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Binding puts a socket at the ini path: something exists there, but it cannot be read as a
    // file.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    IniFile ini(path);
    EXPECT_FALSE(ini.writeString("ZEVAZ", "CAMINHO", "C:\\APLIC\\"));
    EXPECT_TRUE(ini.lastWrite().message().startsWith("Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(path)
                                                     + "\". "))
        << ini.lastWrite().message().toStdString();
    // The socket is still there; no regular file took its place.
    EXPECT_FALSE(QFileInfo(path).isFile());
    ::close(socket);
#endif
}

// A file that is there but cannot be read (no permission; a folder of its
// name) reads as empty but says so, naming the file and the system's reason,
// and every change is refused with that reason, removals included: the file
// stays as it was.
TEST(IniFile, AFileThatCannotBeReadSaysWhyAndRefusesEveryChange)
{
    const QDir dir(testsupport::tempDir("ini-file-unreadable"));
    const QString path = dir.filePath("KORV.INI");
    const QByteArray held = "[KORV]\r\nAno=2015\r\n";
    const struct {
        const char* what;
        bool folder;
        QString reason;
    } cases[] = {
        {"no permission", false, "Permissão negada."},
        {"a folder of its name", true, "Existe uma pasta com esse nome."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear whatever the previous case left at the path, file or folder.
        QFile::remove(path);
        QDir(path).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            writeBytes(path, held);
            // With no permissions at all, the file exists but cannot be opened.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        }
        const testsupport::EnforcedPermissions permissions;
        // Where permissions are not enforced, the file would be readable and the case would prove
        // nothing.
        if (!permissions.active())
            GTEST_SKIP() << "the file permissions cannot be applied here";
        const QString failure = "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(path) + "\". " + c.reason;

        IniFile ini(path);
        // The read failure is known from construction, with the system's reason in Portuguese.
        EXPECT_EQ(ini.lastRead().message(), failure);
        EXPECT_EQ(ini.readString("KORV", "Ano", "nenhum"), "nenhum");
        // Removing a key or section that is not there is refused too, because nothing can be known
        // about the file's contents.
        const std::pair<const char*, std::function<bool()>> changes[] = {
            {"write", [&] { return ini.writeString("KORV", "Ano", "2016"); }},
            {"delete a key", [&] { return ini.deleteKey("KORV", "Ano"); }},
            {"delete a missing key", [&] { return ini.deleteKey("KORV", "Falta"); }},
            {"erase a section", [&] { return ini.eraseSection("KORV"); }},
            {"erase a missing section", [&] { return ini.eraseSection("Falta"); }},
        };
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(change());
            EXPECT_EQ(ini.lastWrite().message(), failure);
        }
        EXPECT_EQ(QFileInfo(path).isDir(), c.folder);
        if (!c.folder) {
            // Owner permissions are restored only to check that the bytes were left untouched.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(readBytes(path), held);
        }
    }
    // A file that is not there is no read failure.
    EXPECT_TRUE(IniFile(dir.filePath("FALTA.INI")).lastRead().ok());   // a missing file is read, as empty
}

// A file far larger than any ini file (its text followed by hundreds of
// megabytes of zero bytes) is refused before it is read, with its size, and
// never written over. The file is sparse: it takes no room on the disk.
TEST(IniFile, AFileLargerThanAnyIniFileIsRefusedUnread)
{
    const QDir dir(testsupport::tempDir("ini-file-huge"));
    const QString path = dir.filePath("KORV.INI");
    writeBytes(path, "[KORV]\r\nAno=2015\r\n");
    // Growing the file to 256 MiB, 268,435,456 bytes, fills the end with zeros without allocating
    // room on the disk.
    ASSERT_TRUE(QFile::resize(path, qint64(256) << 20));
    IniFile ini(path);
    // The message gives both sizes with dots as thousands separators, against a limit of 1 MiB.
    EXPECT_EQ(ini.lastRead().message(), "Não foi possível ler o arquivo \"" + QDir::toNativeSeparators(path)
                                            + "\". O arquivo tem 268.435.456 bytes; um arquivo deste tipo não passa "
                                              "de 1.048.576 bytes.");
    EXPECT_EQ(ini.readString("KORV", "Ano", "nenhum"), "nenhum");
    EXPECT_FALSE(ini.writeString("KORV", "Ano", "2016"));
    EXPECT_EQ(QFileInfo(path).size(), qint64(256) << 20);

    // The largest file taken is read as any other.
    QFile::remove(path);
    QByteArray text = "[KORV]\r\nAno=2015\r\n;";
    // 19 bytes of text plus 1,048,557 of 'x' give exactly 1,048,576. The ';' makes the padding a
    // comment line.
    text += QByteArray((qint64(1) << 20) - text.size(), 'x');
    writeBytes(path, text);
    EXPECT_EQ(IniFile(path).readString("KORV", "Ano"), "2015");
}
