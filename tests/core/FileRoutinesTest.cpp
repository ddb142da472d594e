/*
 * Tests the file routines that delete by mask, copy or move attachments, compare files byte by
 * byte, compute MD5 digests and read version numbers from PE executables. Each test builds its
 * files in a folder from testsupport::tempDir and checks the result on disk: names left, bytes,
 * modes and link status. Failures are checked through FileOutcome's reason and message and
 * FileError's message, Portuguese texts that give paths with native separators. The small helpers
 * keep the setup short; readFile yields an empty array for a file it cannot open, so a missing
 * file shows up as a failed comparison.
 */
#include "core/HashList.h"
#include "core/SharedRoutines.h"
#include "fixtures/generator/PeStub.h"
#include "platform/os/FileError.h"
#include "platform/os/PeVersion.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <utility>

namespace {

// A failed ASSERT here returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// An empty result stands both for an empty file and for one that cannot be opened.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Includes hidden files and sorts by name case-sensitively, so ".hidden.xml" sorts before
// "LOG.TXT", which sorts before "a.txt", as the expected lists assume.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Seven files cover case, brackets, a single-letter name and a hidden file; each deletion is
// checked against the names that remain.
TEST(DeleteFiles, DeletesWhatTheMaskMatches)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString base = dir.path() + "/";
    for (const char* name : {"EMPENHO.XML", "lei.xml", "LEI_ALTERADA.XML", "a[1].txt", "a.txt", "LOG.TXT", ".hidden.xml"})
        writeFile(base + name, "x");

    // A mask that matches nothing removes nothing and raises no error.
    deleteFiles(base + "*.NADA");
    EXPECT_EQ(filesIn(base).size(), 7);

    // The extension matches regardless of case (EMPENHO.XML, lei.xml, LEI_ALTERADA.XML go), but
    // the hidden ".hidden.xml" is kept.
    deleteFiles(base + "*.xml");
    EXPECT_EQ(filesIn(base), QStringList({".hidden.xml", "LOG.TXT", "a.txt", "a[1].txt"}));

    // Brackets are taken literally: only "a[1].txt" goes, and "a.txt" stays.
    deleteFiles(base + "a[1].txt");
    EXPECT_EQ(filesIn(base), QStringList({".hidden.xml", "LOG.TXT", "a.txt"}));

    // "?" stands for exactly one character and "TXT" matches "txt", so "a.txt" goes while
    // "LOG.TXT" stays.
    deleteFiles(base + "?.TXT");
    EXPECT_EQ(filesIn(base), QStringList({".hidden.xml", "LOG.TXT"}));

    // Even "*.*" leaves the hidden file.
    deleteFiles(base + "*.*");
    EXPECT_EQ(filesIn(base), QStringList({".hidden.xml"}));
}

TEST(CopyOrMoveFile, ReplacesAReadOnlyTargetAndMoves)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString source = dir.filePath("origem.pdf");
    const QString target = dir.filePath("NOTAS_2015_01_00001.PDF");
    writeFile(source, "new content");
    writeFile(target, "old");
    // Only the owner may read the target, so the copy has to get past a read-only file.
    QFile::setPermissions(target, QFileDevice::ReadOwner);

    EXPECT_TRUE(copyOrMoveFile(source, target, false));
    EXPECT_EQ(readFile(target), "new content");
    // A copy leaves the source; the move below removes it.
    EXPECT_TRUE(QFile::exists(source));

    writeFile(source, "moved");
    EXPECT_TRUE(copyOrMoveFile(source, target, true));
    EXPECT_EQ(readFile(target), "moved");
    EXPECT_FALSE(QFile::exists(source));
}

// sameContent must be true only for two readable files with the same bytes, and must give the same
// answer in both argument orders.
TEST(SameContent, OnlyReadableFilesOfTheSameBytes)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString a = dir.filePath("a.pdf");
    writeFile(a, "%PDF um");
    const struct {
        const char* name;
        QByteArray content;   // empty: no such file
        bool same;
    } cases[] = {
        {"igual.pdf", "%PDF um", true},
        {"mesmo_tamanho.pdf", "%PDF un", false},
        {"maior.pdf", "%PDF um!", false},
        {"vazio.pdf", QByteArray(), false},
    };
    for (const auto& c : cases) {
        const QString b = dir.filePath(QString::fromLatin1(c.name));
        // No file is written for the empty case, so "vazio.pdf" stands for a missing file.
        if (!c.content.isEmpty())
            writeFile(b, c.content);
        EXPECT_EQ(sameContent(a, b), c.same) << c.name;
        EXPECT_EQ(sameContent(b, a), c.same) << c.name;
    }
    EXPECT_TRUE(sameContent(a, a));
}

// Source and target that are the same file, even when spelled through "/./", must not be truncated
// or deleted.
TEST(CopyOrMoveFile, SameFileAsSourceAndTargetIsKept)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString file = dir.filePath("anexo.pdf");
    writeFile(file, "precious");
    EXPECT_TRUE(copyOrMoveFile(file, file, false));
    EXPECT_EQ(readFile(file), "precious");
    EXPECT_TRUE(copyOrMoveFile(file, dir.path() + "/./anexo.pdf", true));
    EXPECT_EQ(readFile(file), "precious");
}

TEST(CopyOrMoveFile, FailuresSayWhichSideAndWhyAndLeaveTheTarget)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString target = dir.filePath("alvo.pdf");
    writeFile(target, "old");
    const FileOutcome unread = copyOrMoveFile(dir.filePath("missing.pdf"), target, true);
    // The reason names the source's folder, and the message wraps that reason with both full
    // paths.
    EXPECT_EQ(unread.reason(), "O arquivo de origem não pôde ser lido. Arquivo não encontrado na pasta \""
                                   + QDir::toNativeSeparators(dir.path()) + "\".");
    EXPECT_EQ(unread.message(), "Não foi possível copiar o arquivo \"" + QDir::toNativeSeparators(dir.filePath("missing.pdf"))
                                    + "\" para \"" + QDir::toNativeSeparators(target) + "\". " + unread.reason());
    EXPECT_EQ(readFile(target), "old");
    // A read-only target made writable for the copy is read-only again when
    // the copy fails.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // A failed outcome converts to false.
    EXPECT_FALSE(copyOrMoveFile(dir.filePath("missing.pdf"), target, false));
    // The current user's bits are masked out so that only the owner and group bits set above are
    // compared.
    const QFileDevice::Permissions mode = QFile::permissions(target)
        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);   // this user's, not the file's
    EXPECT_EQ(mode, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(readFile(target), "old");
    // When the target folder is missing, the reason says so instead of naming the source.
    EXPECT_EQ(copyOrMoveFile(target, dir.filePath("no/such/folder/x.pdf"), false).reason(),
              "A pasta onde ele seria criado não existe.");
}

// An attachment copied over a link that stands at the target's name (to a
// read-only file of the user) replaces the link: the user's file keeps its
// bytes and its mode.
TEST(CopyOrMoveFile, ALinkAtTheTargetIsReplacedAndWhatItPointsToKept)
{
    const QDir dir(testsupport::tempDir("file-routines-link"));
    const QString userFile = dir.filePath("do-usuario.txt");
    writeFile(userFile, "do usuário");
    ASSERT_TRUE(QFile::setPermissions(userFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString source = dir.filePath("origem.pdf");
    writeFile(source, "anexo");
    const QString target = dir.filePath("CONTAC_201505_00023.PDF");
    // The target name is a symbolic link to a read-only file of the user.
    ASSERT_TRUE(QFile::link(userFile, target));
    EXPECT_TRUE(copyOrMoveFile(source, target, false));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readFile(target), "anexo");
    EXPECT_EQ(readFile(userFile), "do usuário");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(userFile).constData(), &status), 0);
    // 0440 is the ReadOwner|ReadGroup mode set above, so the copy neither wrote through the link
    // nor changed its mode.
    EXPECT_EQ(status.st_mode & 0777, 0440u);
}

// An attachment copy is open to no one its source is closed to: a new copy
// takes the source's permissions (as far as the mask of new files allows);
// one over an earlier file takes them within that file's.
TEST(CopyOrMoveFile, TheCopyKeepsTheSourcesPermissions)
{
    const QDir dir(testsupport::tempDir("file-routines-mode"));
    // A fixed umask of 022 makes the expectations hold: source 0666 yields a copy of 0644. The old
    // mask is restored at the end.
    const mode_t mask = ::umask(022);
    const struct {
        mode_t source;
        int earlierTarget;   // -1: no file there
        mode_t copy;
    } cases[] = {
        {0600, -1, 0600}, {0640, -1, 0640}, {0644, -1, 0644}, {0666, -1, 0644},
        {0755, -1, 0755}, {0600, 0644, 0600}, {0644, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.source, 8).toStdString() + " sobre " + QString::number(c.earlierTarget, 8).toStdString());
        const QString source = dir.filePath("origem.pdf");
        const QString target = dir.filePath("CONTAC_201505_00023.PDF");
        // The target is removed each time, so -1 really means no earlier file.
        QFile::remove(target);
        writeFile(source, "anexo");
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), c.source), 0);
        if (c.earlierTarget >= 0) {
            writeFile(target, "anterior");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.earlierTarget)), 0);
        }
        EXPECT_TRUE(copyOrMoveFile(source, target, false));
        EXPECT_EQ(readFile(target), "anexo");
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.copy);
    }
    ::umask(mask);
}

// Digests are 32 upper-case hex digits; an empty file is still hashed, and a missing one throws
// FileError.
TEST(Md5OfFile, UpperCaseHexDigest)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    writeFile(dir.filePath("empty"), "");
    writeFile(dir.filePath("abc"), "abc");
    EXPECT_EQ(md5OfFile(dir.filePath("empty")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5OfFile(dir.filePath("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_THROW(md5OfFile(dir.filePath("missing")), FileError);
}

// The digest and the comparison of files read through the one read path: a
// pipe is not waited on, a device is not read forever; each is refused.
TEST(Md5OfFile, APipeOrADeviceIsRefusedNotRead)
{
    const QDir dir(testsupport::tempDir("file-routines-not-a-file"));
    const QString pipe = dir.filePath("EMPENHO.XML");
    // A named pipe with no writer; opening it to read could block without the unblocker made in
    // the loop.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString file = dir.filePath("x");
    writeFile(file, "x");
    // /dev/zero never ends, so reading it to the end would not return.
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        const testsupport::PipeUnblocker unblocker(pipe);
        try {
            md5OfFile(path);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            // The message says the path is not a regular file instead of hashing it.
            EXPECT_TRUE(e.message().contains("\". Não é um arquivo comum: é um")) << e.message().toStdString();
        }
        // sameContent gives false, not an exception, in both argument orders.
        EXPECT_FALSE(sameContent(path, file));
        EXPECT_FALSE(sameContent(file, path));
    }
    QFile::remove(pipe);
}

// A file whose digest cannot be read is named with the system's reason, by
// the digest itself and by the run's hash list.
TEST(Md5OfFile, AFileThatCannotBeReadIsNamedWithTheReason)
{
    const QDir dir(testsupport::tempDir("file-routines-unreadable"));
    const QString path = dir.filePath("EMPENHO.XML");
    writeFile(path, "<DATAPACKET/>");
    // Every permission is removed, so opening the file must fail.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const QString says = "Não foi possível abrir o arquivo \"" + QDir::toNativeSeparators(path) + "\". Permissão negada.";
    // Two readers, the digest and the hash list, must both report the same opening text with the
    // system's reason.
    const std::pair<const char*, std::function<QString()>> readers[] = {
        {"digest", [&] {
             try {
                 md5OfFile(path);
             } catch (const FileError& e) {
                 return e.message();
             }
             return QStringLiteral("no error");
         }},
        {"hash list", [&] {
             try {
                 gen::HashList().addFile("EMPENHO.XML", path);
             } catch (const gen::HashListError& e) {
                 return e.message();
             }
             return QStringLiteral("no error");
         }},
    };
    {
        const testsupport::EnforcedPermissions permissions;
        // The test is skipped where removed permissions do not stop the read.
        if (!permissions.active())
            GTEST_SKIP() << "the file permissions cannot be applied here";
        for (const auto& [what, read] : readers) {
            SCOPED_TRACE(what);
            const QString message = read();
            EXPECT_TRUE(message.startsWith(says)) << message.toStdString();
        }
    }
    // Gives the owner read and write access back after the checks.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(PeVersion, ReadsTheVersionOfTheStub)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    const QString current = dir.filePath("brental8.exe");
    const QString older = dir.filePath("old.exe");
    ASSERT_TRUE(fixture::writePeStub(current, 8, 0, 0, 192));
    ASSERT_TRUE(fixture::writePeStub(older, 8, 0, 0, 191));

    const auto v = readPeFileVersion(current);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (PeFileVersion{8, 0, 0, 192}));
    EXPECT_EQ(v->dotted(), "8.0.0.192");
    EXPECT_EQ(fileVersionDigits(current), "800192");
    EXPECT_EQ(fileVersionDigits(older), "800191");
    EXPECT_GE(fileVersionDigits(current).toLongLong(), 800192);
    EXPECT_LT(fileVersionDigits(older).toLongLong(), 800192);

    // Rewriting the same path with another version is read back anew.
    ASSERT_TRUE(fixture::writePeStub(current, 8, 21, 16, 697));
    EXPECT_EQ(readPeFileVersion(current)->dotted(), "8.21.16.697");
    EXPECT_EQ(fileVersionDigits(current), "82116697");
}

// A missing file, a text file starting with "MZ" and an empty file all give "0", never an error.
TEST(PeVersion, FilesWithoutAVersionGiveZero)
{
    const QDir dir(testsupport::tempDir("file-routines"));
    writeFile(dir.filePath("text.exe"), "MZ this is no executable");
    writeFile(dir.filePath("empty.exe"), "");
    EXPECT_EQ(fileVersionDigits(dir.filePath("missing.exe")), "0");
    EXPECT_EQ(fileVersionDigits(dir.filePath("text.exe")), "0");
    EXPECT_EQ(fileVersionDigits(dir.filePath("empty.exe")), "0");

    // Every truncation of a real stub is refused without reading past the end.
    ASSERT_TRUE(fixture::writePeStub(dir.filePath("full.exe"), 8, 0, 0, 192));
    const QByteArray full = readFile(dir.filePath("full.exe"));
    // Every seventh prefix length below 0x2B0 is tried; each must give "0".
    for (int size = 0; size < 0x2B0; size += 7) {
        writeFile(dir.filePath("cut.exe"), full.left(size));
        EXPECT_EQ(fileVersionDigits(dir.filePath("cut.exe")), "0") << size;
    }
}
