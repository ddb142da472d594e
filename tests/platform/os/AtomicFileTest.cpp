// The one way the program writes a file: whole, or not at all and with the
// system's reason, the earlier file kept and no temporary file left.

#include "platform/os/AtomicFile.h"
#include "platform/os/DiskSync.h"
#include "platform/os/LeftoverTemporaries.h"
#include "platform/os/TemporaryBeside.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void plainWrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList filesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

TEST(AtomicFile, GathersSmallWritesAndReplacesTheTargetOnlyAtTheCommit)
{
    const QString folder = testsupport::tempDir("atomic-file");
    const QString target = folder + "/EMPENHO.XML";
    plainWrite(target, "earlier");

    AtomicFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorMessage().toStdString();
    QByteArray expected;
    for (int i = 0; i < 5000; ++i) {   // gathered
        const QByteArray line = "linha " + QByteArray::number(i) + "\r\n";
        ASSERT_EQ(file.write(line), line.size());
        expected += line;
    }
    const QByteArray large(300 * 1024, 'x');   // straight through
    ASSERT_EQ(file.write(large), large.size());
    expected += large;
    EXPECT_EQ(bytesOf(target), "earlier");

    ASSERT_TRUE(file.commit()) << file.errorMessage().toStdString();
    EXPECT_EQ(bytesOf(target), expected);
    EXPECT_EQ(filesOf(folder), QStringList{"EMPENHO.XML"});
    EXPECT_FALSE(file.failed());
    EXPECT_TRUE(file.errorMessage().isEmpty());
    EXPECT_FALSE(file.isOpen());
}

// A disk that takes no more: a write refused part-way, and writes gathered
// whose final hand-over to the disk is refused (a write that "succeeded"
// is not a file written). Each keeps the earlier file whole (or leaves none
// where there was none) and removes its temporary file.
TEST(AtomicFile, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    if (!testsupport::FileSizeLimit::supported())
        GTEST_SKIP() << "no file-size limit on this system";
    struct Case {
        const char* name;
        qint64 limit;
        // Writes through the file (the limit on) and answers whether it said
        // so and how: the failure message, empty when it reported success.
        std::function<QString(const QString& target, AtomicFile& file)> write;
        const char* verb;   // the failure message: "Não foi possível <verb> o arquivo ..."
    };
    const QByteArray large(300 * 1024, 'x');
    const Case cases[] = {
        {"a write refused part-way", 100 * 1024,
         [&](const QString&, AtomicFile& file) {
             if (file.write(large) != -1)
                 ADD_FAILURE() << "the refused write was taken";
             return file.commit() ? QString() : file.errorMessage();
         },
         "gravar"},
        {"the final hand-over of gathered writes", 512,
         [](const QString&, AtomicFile& file) {
             for (int i = 0; i < 100; ++i)
                 if (file.write("0123456789abcdef\r\n") != 18)
                     ADD_FAILURE() << "a gathered write failed at once";
             return file.commit() ? QString() : file.errorMessage();
         },
         "gravar"},
        {"a copy", 100 * 1024,
         [&](const QString& target, AtomicFile&) {
             const QString source = target + ".origem";
             const FileOutcome copied = copyFileAtomically(source, target);
             QFile::remove(source);
             return copied ? QString() : copied.message();
         },
         "copiar"},
    };
    for (const Case& c : cases) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", over an earlier file" : ", no earlier file"));
            const QString folder = testsupport::tempDir("atomic-file-limit");
            const QString target = folder + "/ARQUIVO.PDF";
            if (earlier)
                plainWrite(target, "earlier");
            plainWrite(target + ".origem", large);
            AtomicFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QString failure;
            {
                const testsupport::FileSizeLimit limit(c.limit);
                failure = c.write(target, file);
            }
            const QString reason = "O arquivo passou do tamanho que o disco aceita.";
            EXPECT_TRUE(failure.startsWith(QString("Não foi possível %1 o arquivo ").arg(c.verb))) << failure.toStdString();
            EXPECT_TRUE(failure.contains(native(target))) << failure.toStdString();
            EXPECT_TRUE(failure.endsWith(reason)) << failure.toStdString();
            file.close();
            QFile::remove(target + ".origem");
            EXPECT_EQ(bytesOf(target), earlier ? QByteArray("earlier") : QByteArray("<missing>"));
            EXPECT_EQ(filesOf(folder), earlier ? QStringList{"ARQUIVO.PDF"} : QStringList{});
        }
    }
}

TEST(AtomicFile, AFileThatCannotBeCreatedSaysWhy)
{
    const QString folder = testsupport::tempDir("atomic-file-create");
    ASSERT_TRUE(QDir().mkpath(folder + "/LOG_ERROS.XML"));
    const struct {
        QString target;
        QString reason;
    } cases[] = {
        {folder + "/nao-existe/LOG_ERROS.XML", "A pasta onde ele seria criado não existe."},
        {folder + "/LOG_ERROS.XML", "Existe uma pasta com esse nome."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        AtomicFile file(c.target);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.errorMessage(), "Não foi possível criar o arquivo \"" + native(c.target) + "\". " + c.reason);
        EXPECT_EQ(file.reason(), c.reason);
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(filesOf(folder), QStringList{"LOG_ERROS.XML"});
}

// A folder that takes no new file: a file that is there cannot be written
// either, since its replacement is made beside it; the message says so,
// naming the folder, not that the file could not be created. A new file is
// refused for the permission alone. A copy says the same.
TEST(AtomicFile, AFolderThatTakesNoNewFileIsNamed)
{
    const QString folder = testsupport::tempDir("atomic-file-closed-folder");
    const QString target = folder + "/TCEMTPARAM.INI";
    plainWrite(target, "earlier");
    const QString source = testsupport::tempDir("atomic-file-closed-source") + "/ORIGEM.INI";
    plainWrite(source, "source");
    const QFileDevice::Permissions open = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    {
        const testsupport::EnforcedPermissions permissions;
        if (!permissions.active()) {
            QFile::setPermissions(folder, open);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        const QString refused = "A pasta \"" + native(folder)
            + "\" não aceita arquivos novos (permissão negada), e o arquivo é gravado por meio de um novo ao lado dele.";
        AtomicFile file(target);
        EXPECT_FALSE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.reason(), refused);
        EXPECT_EQ(file.errorMessage(), "Não foi possível gravar o arquivo \"" + native(target) + "\". " + refused);
        EXPECT_EQ(copyFileAtomically(source, target).reason(), refused);

        AtomicFile fresh(folder + "/NOVO.INI");
        EXPECT_FALSE(fresh.open(QIODevice::WriteOnly));
        EXPECT_EQ(fresh.errorMessage(),
                  "Não foi possível criar o arquivo \"" + native(folder + "/NOVO.INI") + "\". Permissão negada.");
    }
    QFile::setPermissions(folder, open);
    EXPECT_EQ(bytesOf(target), "earlier");
    EXPECT_EQ(filesOf(folder), QStringList{"TCEMTPARAM.INI"});
}

// A file closed or dropped before its commit was never written.
TEST(AtomicFile, AFileNotCommittedIsDiscarded)
{
    const QString folder = testsupport::tempDir("atomic-file-discard");
    const QString target = folder + "/TCEMTPARAM.INI";
    plainWrite(target, "earlier");
    {
        AtomicFile dropped(target);
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        ASSERT_EQ(dropped.write(QByteArray(200 * 1024, 'y')), 200 * 1024);
    }
    AtomicFile closed(target);
    ASSERT_TRUE(closed.open(QIODevice::WriteOnly));
    ASSERT_EQ(closed.write("later"), 5);
    closed.close();
    EXPECT_FALSE(closed.commit());
    EXPECT_EQ(bytesOf(target), "earlier");
    EXPECT_EQ(filesOf(folder), QStringList{"TCEMTPARAM.INI"});
}

TEST(AtomicFile, RenameReplacesInOneStepOrSaysWhy)
{
    const QString folder = testsupport::tempDir("atomic-file-rename");
    plainWrite(folder + "/A.RTM", "new");
    plainWrite(folder + "/_IMPORTADO_A.RTM", "imported before");
    EXPECT_TRUE(renameFile(folder + "/A.RTM", folder + "/_IMPORTADO_A.RTM"));
    EXPECT_EQ(filesOf(folder), QStringList{"_IMPORTADO_A.RTM"});
    EXPECT_EQ(bytesOf(folder + "/_IMPORTADO_A.RTM"), "new");

    const FileOutcome missing = renameFile(folder + "/A.RTM", folder + "/B.RTM");
    EXPECT_EQ(missing.message(), "Não foi possível renomear o arquivo \"" + native(folder + "/A.RTM") + "\" para \""
                                     + native(folder + "/B.RTM") + "\". Arquivo não encontrado.");
}

namespace {

// Records the folders synced while it lives, with the bytes the target had
// at that moment; `refusal` is the error it answers.
class SeenFolderSyncs {
public:
    SeenFolderSyncs(QString target, std::error_code refusal = {})
    {
        m_previous = setFolderSync([this, target = std::move(target), refusal](const QString& folder) {
            m_syncs << QFileInfo(folder).canonicalFilePath() + " <- " + QString::fromLatin1(bytesOf(target));
            return refusal;
        });
    }
    ~SeenFolderSyncs() { setFolderSync(m_previous); }
    const QStringList& syncs() const { return m_syncs; }

private:
    FolderSync m_previous;
    QStringList m_syncs;
};

} // namespace

// After the rename that puts a file in its place, the folder is synced too:
// the new name is on the disk, not only the data. A disk that refuses it
// fails the write, saying that the file is in its place but may not survive
// a power cut (not that it could not be written: a retry of a rename would
// not find its file).
TEST(AtomicFile, TheFolderIsSyncedAfterTheReplacement)
{
    const QString folder = testsupport::tempDir("atomic-file-folder-sync");
    const QString target = folder + "/EMPENHO.XML";
    const QString absolute = QFileInfo(folder).canonicalFilePath();
    {
        const SeenFolderSyncs seen(target);
        ASSERT_TRUE(writeFileAtomically(target, "escrito"));
        EXPECT_EQ(seen.syncs(), QStringList{absolute + " <- escrito"});
    }
    {
        plainWrite(folder + "/origem", "copiado");
        const SeenFolderSyncs seen(target);
        ASSERT_TRUE(copyFileAtomically(folder + "/origem", target));
        EXPECT_EQ(seen.syncs(), QStringList{absolute + " <- copiado"});
    }
    {
        QDir().mkpath(folder + "/outra");
        plainWrite(folder + "/outra/novo", "renomeado");
        const SeenFolderSyncs seen(target);
        ASSERT_TRUE(renameFile(folder + "/outra/novo", target));
        // The folder of the new name, then the one the name left.
        EXPECT_EQ(seen.syncs(), QStringList({absolute + " <- renomeado", absolute + "/outra <- renomeado"}));
    }
    {
        const SeenFolderSyncs refused(target, std::make_error_code(std::errc::io_error));
        const QString unconfirmed = ", mas o disco não confirmou a gravação da pasta \"" + native(absolute)
            + "\" (erro de leitura ou gravação no disco); se faltar energia, essa alteração pode se perder.";
        const FileOutcome written = writeFileAtomically(target, "gravado");
        EXPECT_EQ(written.message(), "O arquivo \"" + native(target) + "\" foi gravado" + unconfirmed);
        EXPECT_EQ(bytesOf(target), "gravado");
        const FileOutcome copied = copyFileAtomically(folder + "/origem", target);
        EXPECT_EQ(copied.message(), "O arquivo \"" + native(folder + "/origem") + "\" foi copiado para \"" + native(target)
                                        + "\"" + unconfirmed);
        EXPECT_EQ(bytesOf(target), "copiado");
        plainWrite(folder + "/outro", "renomeado");
        const FileOutcome renamed = renameFile(folder + "/outro", target);
        EXPECT_EQ(renamed.message(), "O arquivo \"" + native(folder + "/outro") + "\" foi renomeado para \""
                                         + native(target) + "\"" + unconfirmed);
        EXPECT_EQ(bytesOf(target), "renomeado");
        EXPECT_FALSE(written || copied || renamed);   // still no success
    }
    EXPECT_EQ(filesOf(folder), QStringList({"EMPENHO.XML", "origem", "outra"}));
}

// A source that is no regular file is refused before it is opened: a pipe
// would hold the copy until something writes into it, a device might never
// end. The target stays.
TEST(AtomicFile, ACopyRefusesASourceThatIsNoRegularFile)
{
    const QString folder = testsupport::tempDir("atomic-file-not-a-file");
    const QString target = folder + "/NOTAS_2015_01_00001.PDF";
    plainWrite(target, "earlier");
    const QString pipe = folder + "/origem.pdf";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QDir().mkpath(folder + "/pasta.pdf");
    const struct {
        QString source;
        QString reason;
    } cases[] = {
        {pipe, "A origem não é um arquivo comum: é um pipe (FIFO)."},
        {"/dev/null", "A origem não é um arquivo comum: é um dispositivo."},
        {folder + "/pasta.pdf", "A origem não é um arquivo comum: é uma pasta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        FileOutcome copied;
        {
            const testsupport::PipeUnblocker unblocker(pipe);
            copied = copyFileAtomically(c.source, target);
        }
        EXPECT_EQ(copied.message(), "Não foi possível copiar o arquivo \"" + native(c.source) + "\" para \""
                                        + native(target) + "\". " + c.reason);
        EXPECT_EQ(bytesOf(target), "earlier");
    }
    // No temporary file is left (the pipe is no entry the listing shows).
    EXPECT_EQ(filesOf(folder), QStringList({"NOTAS_2015_01_00001.PDF", "pasta.pdf"}));
    EXPECT_TRUE(QFileInfo::exists(pipe));
}

// A write or a copy replaces the name it is given, as a rename does: a
// symbolic link standing there is replaced by the new file and never written
// through. What it pointed to (another file of the user, a pipe, nothing, a
// folder) stays as it was; no temporary file is left.
TEST(AtomicFile, ALinkAtTheNameIsReplacedAndItsTargetLeftAlone)
{
    const QString outside = testsupport::tempDir("atomic-file-link-targets");
    const QString userFile = outside + "/documento-do-usuario.txt";
    plainWrite(userFile, "do usuário");
    const QString pipe = outside + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString userFolder = outside + "/pasta";
    ASSERT_TRUE(QDir().mkpath(userFolder));
    plainWrite(userFolder + "/dentro.pdf", "dentro");
    const QString missing = outside + "/nao-existe/ADIANTAMENTO.XML";

    const QString sourceFolder = testsupport::tempDir("atomic-file-link-source");
    plainWrite(sourceFolder + "/CONTAC_1.PDF", "copiado");

    const struct {
        const char* name;
        QString pointsTo;
    } links[] = {{"a file", userFile}, {"a pipe", pipe}, {"nothing (dangling)", missing}, {"a folder", userFolder}};
    const struct {
        const char* name;
        QByteArray expected;
        std::function<FileOutcome(const QString& target)> write;
    } ways[] = {
        {"write", "novo", [](const QString& target) { return writeFileAtomically(target, "novo"); }},
        {"copy", "copiado",
         [&](const QString& target) { return copyFileAtomically(sourceFolder + "/CONTAC_1.PDF", target); }},
    };
    for (const auto& way : ways) {
        for (const auto& link : links) {
            SCOPED_TRACE(std::string(way.name) + " over a link to " + link.name);
            const QString folder = testsupport::tempDir("atomic-file-link");
            const QString target = folder + "/ADIANTAMENTO.XML";
            ASSERT_EQ(::symlink(QFile::encodeName(link.pointsTo).constData(), QFile::encodeName(target).constData()), 0);
            FileOutcome written;
            {
                const testsupport::PipeUnblocker unblocker(pipe);   // a write into the pipe would wait for a reader
                written = way.write(target);
            }
            EXPECT_TRUE(written) << written.message().toStdString();
            EXPECT_FALSE(QFileInfo(target).isSymLink());
            EXPECT_EQ(bytesOf(target), way.expected);
            EXPECT_EQ(filesOf(folder), QStringList{"ADIANTAMENTO.XML"});
            QDir(folder).removeRecursively();
        }
    }
    EXPECT_EQ(bytesOf(userFile), "do usuário");
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(filesOf(userFolder), QStringList{"dentro.pdf"});
    EXPECT_EQ(bytesOf(userFolder + "/dentro.pdf"), "dentro");
    EXPECT_EQ(filesOf(outside), QStringList({"documento-do-usuario.txt", "pasta"}));   // the pipe is no entry listed
}

// A link to a device is replaced the same way: the device is neither
// opened nor replaced. The device is one of the test's own (a node of the
// system's "full" device, which refuses every write), where it may be made.
TEST(AtomicFile, ALinkToADeviceIsReplacedWithoutOpeningIt)
{
    const QString folder = testsupport::tempDir("atomic-file-link-device");
    const QString device = testsupport::tempDir("atomic-file-device") + "/cheio";
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    const QString target = folder + "/TCEMTPARAM.INI";
    ASSERT_EQ(::symlink(QFile::encodeName(device).constData(), QFile::encodeName(target).constData()), 0);
    const FileOutcome written = writeFileAtomically(target, "[GERAL]\r\n");
    EXPECT_TRUE(written) << written.message().toStdString();
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(bytesOf(target), "[GERAL]\r\n");
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    QFile::remove(device);
}

// The temporary file has no name in the folder while it is written where
// the file system allows it, and one only the writer's temporaries have just
// before the rename (what a run killed there leaves); the earlier file and
// its permissions are the target's until then.
TEST(AtomicFile, TheTemporaryFileCarriesTheWritersOwnNameOnly)
{
    const QString folder = testsupport::tempDir("atomic-file-temporary-name");
    const QString target = folder + "/EMPENHO.XML";
    plainWrite(target, "earlier");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    AtomicFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(200 * 1024, 'z')), 200 * 1024);
    const QStringList whileWritten = filesOf(folder);
    for (const QString& name : whileWritten)
        EXPECT_TRUE(name == "EMPENHO.XML" || isTemporaryName(name)) << name.toStdString();

    QStringList beforeRename;
    const BeforeReplace previous = setBeforeReplace([&](const QString&) { beforeRename = filesOf(folder); });
    const bool committed = file.commit();
    setBeforeReplace(previous);
    ASSERT_TRUE(committed) << file.errorMessage().toStdString();
    ASSERT_EQ(beforeRename.size(), 2) << beforeRename.join(", ").toStdString();
    EXPECT_EQ(beforeRename[1], "EMPENHO.XML");
    EXPECT_TRUE(isTemporaryName(beforeRename[0])) << beforeRename[0].toStdString();
    EXPECT_EQ(filesOf(folder), QStringList{"EMPENHO.XML"});
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    for (const char* name : {"EMPENHO.XML", ".zevaz-tmp-", ".zevaz-tmp-0123456789abcdeF", "x.zevaz-tmp-0123456789abcdef"})
        EXPECT_FALSE(isTemporaryName(name)) << name;
}

// The leftovers of a killed write are removed, and nothing else: a file of
// the user, a folder or a link that merely looks like one stay.
TEST(AtomicFile, LeftoverTemporaryFilesAreRemovedAndNothingElse)
{
    const QString folder = testsupport::tempDir("atomic-file-leftovers");
    const QString leftover = ".zevaz-tmp-0123456789abcdef";
    plainWrite(folder + "/" + leftover, "restos");
    plainWrite(folder + "/.zevaz-tmp-abcdefghij012345", "restos");
    plainWrite(folder + "/CONTAC_1.PDF", "do usuário");
    plainWrite(folder + "/BAIXA_DIV_ATIVA_TRIBUT.XML.CnGDEp", "outro programa");
    ASSERT_TRUE(QDir().mkpath(folder + "/.zevaz-tmp-pasta0123456789a"));
    ASSERT_EQ(::symlink(QFile::encodeName(folder + "/CONTAC_1.PDF").constData(),
                        QFile::encodeName(folder + "/.zevaz-tmp-link0123456789ab").constData()),
              0);
    const LeftoverRemoval removal = removeLeftoverTemporaries(folder);
    EXPECT_EQ(removal.removed, 2);
    EXPECT_TRUE(removal.refused.isEmpty());
    EXPECT_EQ(filesOf(folder), QStringList({".zevaz-tmp-link0123456789ab", ".zevaz-tmp-pasta0123456789a",
                                            "BAIXA_DIV_ATIVA_TRIBUT.XML.CnGDEp", "CONTAC_1.PDF"}));
    EXPECT_EQ(bytesOf(folder + "/CONTAC_1.PDF"), "do usuário");
}
