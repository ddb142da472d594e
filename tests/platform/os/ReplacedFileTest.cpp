// A file an atomic write replaces stays its owner's: the new file takes its
// owner, group and permissions where the writer may give them, and a file
// the writer may not write is refused with whose it is or that it is
// read-only, and what to do; the earlier file is kept then.

#include "platform/os/AtomicFile.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace replacedfiletest {

struct Attributes {
    uid_t owner = 0;
    gid_t group = 0;
    unsigned mode = 0;
    bool operator==(const Attributes&) const = default;
};

void PrintTo(const Attributes& a, std::ostream* out)
{
    *out << a.owner << ":" << a.group << " " << std::oct << a.mode << std::dec;
}

Attributes attributesOf(const QString& path)
{
    struct stat s {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return {uid_t(-1), gid_t(-1), 0};
    return {s.st_uid, s.st_gid, unsigned(s.st_mode & 07777)};
}

// A file of `bytes` with the given owner, group and mode.
void placeFile(const QString& path, const QByteArray& bytes, const Attributes& a)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), a.owner, a.group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), a.mode), 0);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const passwd* nobody()
{
    return ::getpwnam("nobody");
}

QString readOnlyRefusal(const QString& path)
{
    return "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(path)
        + "\". O arquivo já existe e é somente leitura. Para que ele seja substituído, retire dele a marca de somente "
          "leitura (dê ao dono permissão de gravação no arquivo) ou remova-o da pasta, e volte a executar a rotina.";
}

QString othersRefusal(const QString& path, const QString& owner, const QString& writer)
{
    return "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(path) + "\". O arquivo já existe, pertence ao usuário "
        + owner + " e este usuário (" + writer
        + ") não tem permissão de gravação nele. Para que ele seja substituído, peça ao administrador do computador "
          "que devolva o arquivo ao dono da pasta ou dê a este usuário permissão de gravação nele, ou remova-o da "
          "pasta, e volte a executar a rotina.";
}

// A group the writer run as `nobody` is given besides its own, and one it is not in.
constexpr gid_t SharedGroup = 42420;
constexpr gid_t ForeignGroup = 42421;

} // namespace replacedfiletest

using namespace replacedfiletest;

// The administrator replacing a user's files (a run as root over the user's
// program folder) leaves them the user's: owner, group and permissions.
TEST(ReplacedFile, TheAdministratorLeavesTheFileItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the administrator gives files away";
    const passwd* user = nobody();
    if (!user)
        GTEST_SKIP() << "no user nobody";
    const QString folder = testsupport::tempDir("replaced-file-by-root");
    const struct {
        const char* name;
        Attributes attributes;
    } cases[] = {
        {"TCEMTPARAM.INI", {user->pw_uid, user->pw_gid, 0640}},
        {"LOG_ERROS.XML", {user->pw_uid, SharedGroup, 0664}},
        {"SETGID.XML", {user->pw_uid, user->pw_gid, 02644}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.name;
        placeFile(path, "earlier", c.attributes);
        const FileOutcome written = writeFileAtomically(path, "new");
        EXPECT_TRUE(written.ok()) << written.message().toStdString();
        EXPECT_EQ(contentOf(path), "new");
        EXPECT_EQ(attributesOf(path), c.attributes);
    }
    // A new file is the writer's.
    ASSERT_TRUE(writeFileAtomically(folder + "/NOVO.XML", "new").ok());
    EXPECT_EQ(attributesOf(folder + "/NOVO.XML").owner, 0u);
}

// Files this user may not write: one of its own made read-only, one of
// another user. Refused, said with the cause and the way on (never
// "criar": the file is there); the file stays as it was.
TEST(ReplacedFile, AFileThisUserMayNotWriteIsSaidWithItsCause)
{
    const passwd* user = nobody();
    if (::geteuid() != 0 || !user)
        GTEST_SKIP() << "needs the administrator, to give a file to another user";
    const QString folder = testsupport::tempDir("replaced-file-refused");
    const struct {
        const char* name;
        Attributes attributes;
        QString says;
    } cases[] = {
        {"LOA.XML", {0, 0, 0444}, readOnlyRefusal(folder + "/LOA.XML")},
        {"TCEMTPARAM.INI", {user->pw_uid, user->pw_gid, 0644}, othersRefusal(folder + "/TCEMTPARAM.INI", "nobody", "root")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder + "/" + c.name;
        placeFile(path, "earlier", c.attributes);
        FileOutcome written;
        {
            const testsupport::EnforcedPermissions enforced;
            if (!enforced.active())
                GTEST_SKIP() << "permissions cannot be enforced here";
            written = writeFileAtomically(path, "new");
        }
        EXPECT_EQ(written.message().toStdString(), c.says.toStdString());
        EXPECT_EQ(contentOf(path), "earlier");
        EXPECT_EQ(attributesOf(path), c.attributes);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no temporary file left
}

// A writer that is no administrator (this binary run again as nobody, in a
// folder of its own): a file it may write keeps the group the writer belongs
// to and its permissions; a group the writer is not in cannot be kept, and
// the file is still replaced, being the writer's to write; the
// administrator's file and a read-only one are refused with their causes.
TEST(ReplacedFile, AWriterThatIsNoAdministratorKeepsWhatItMayGive)
{
    const passwd* user = nobody();
    if (::geteuid() != 0 || !user)
        GTEST_SKIP() << "needs the administrator, to run a writer as nobody";
    // The writer's folder, and the test folders of the binary run as nobody.
    const QString base = testsupport::tempDir("replaced-file-by-user");
    const QString folder = base + "/pasta";
    const QString writersTemp = base + "/tmp";
    for (const QString& own : {folder, writersTemp}) {
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_EQ(::chown(QFile::encodeName(own).constData(), user->pw_uid, user->pw_gid), 0);
    }
    const QString shared = folder + "/LOG_ERROS.XML";
    const QString foreign = folder + "/GRUPO.XML";
    const QString readOnly = folder + "/LOA.XML";
    const QString administrators = folder + "/TCEMTPARAM.INI";
    placeFile(shared, "earlier", {user->pw_uid, SharedGroup, 0660});
    placeFile(foreign, "earlier", {user->pw_uid, ForeignGroup, 0640});
    placeFile(readOnly, "earlier", {user->pw_uid, user->pw_gid, 0444});
    placeFile(administrators, "earlier", {0, 0, 0644});

    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZEVAZ_REPLACE_IN", folder);
    environment.insert("ZEVAZ_TEST_TMP", writersTemp);
    writer.setProcessEnvironment(environment);
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    writer.setChildProcessModifier([uid, gid] {
        const gid_t groups[] = {SharedGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(97);
    });
    writer.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=ReplacedFile.DISABLED_WriteAsThisUser"});
    ASSERT_TRUE(writer.waitForFinished(60000));
    const QString said = QString::fromUtf8(writer.readAllStandardOutput() + writer.readAllStandardError());
    if (writer.exitCode() == 97 || said.contains("cannot run here"))
        GTEST_SKIP() << "the test binary cannot run as nobody here";
    EXPECT_EQ(writer.exitCode(), 0) << said.toStdString();

    EXPECT_EQ(contentOf(shared), "new");
    EXPECT_EQ(attributesOf(shared), (Attributes{user->pw_uid, SharedGroup, 0660}));
    EXPECT_EQ(contentOf(foreign), "new");
    EXPECT_EQ(attributesOf(foreign), (Attributes{user->pw_uid, user->pw_gid, 0640}));
    EXPECT_EQ(contentOf(readOnly), "earlier");
    EXPECT_EQ(contentOf(administrators), "earlier");
    EXPECT_TRUE(said.contains("LOA.XML => " + readOnlyRefusal(readOnly) + "\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("TCEMTPARAM.INI => " + othersRefusal(administrators, "root", "nobody") + "\n"))
        << said.toStdString();
}

// The writer of the test above, run as nobody: writes each file of the folder
// and prints what came of it.
TEST(ReplacedFile, DISABLED_WriteAsThisUser)
{
    const QString folder = qEnvironmentVariable("ZEVAZ_REPLACE_IN");
    if (folder.isEmpty()) {
        std::printf("cannot run here\n");
        return;
    }
    for (const char* name : {"LOG_ERROS.XML", "GRUPO.XML", "LOA.XML", "TCEMTPARAM.INI"}) {
        const FileOutcome written = writeFileAtomically(folder + "/" + name, "new");
        std::printf("%s => %s\n", name, written.ok() ? "ok" : qPrintable(written.message()));
    }
    std::fflush(stdout);
}
