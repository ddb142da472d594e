// A run of many files syncs each folder it wrote into once, at its end,
// instead of after every file; and the sync of a folder says when it failed.

#include "platform/os/AtomicFile.h"
#include "platform/os/DiskSync.h"
#include "platform/os/FolderSyncBatch.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Records the folders synced while it lives (their names below `root`);
// answers `refusal` for the folder named `refused`.
class RecordedFolderSyncs {
public:
    explicit RecordedFolderSyncs(QString root, QString refused = {}, std::error_code refusal = {})
    {
        m_previous = setFolderSync([this, root = QFileInfo(root).canonicalFilePath(), refused, refusal](const QString& folder) {
            const QString name = QDir(root).relativeFilePath(folder);
            m_synced << name;
            return name == refused ? refusal : std::error_code();
        });
    }
    ~RecordedFolderSyncs() { setFolderSync(m_previous); }
    const QStringList& synced() const { return m_synced; }

private:
    FolderSync m_previous;
    QStringList m_synced;
};

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// Writes, copies and renames into two folders: nothing is synced while the
// batch lives, each folder once at its finish (in the order first written
// into), and what is written after the finish syncs its folder at once. A
// file written on another thread is no part of the batch.
TEST(FolderSyncBatch, SyncsEachFolderOnceAtTheFinish)
{
    const QString root = testsupport::tempDir("folder-sync-batch");
    QDir(root).mkpath("a");
    QDir(root).mkpath("b");
    QDir(root).mkpath("c");
    const RecordedFolderSyncs recorded(root);
    {
        FolderSyncBatch batch;
        ASSERT_TRUE(writeFileAtomically(root + "/a/1.XML", "1"));
        ASSERT_TRUE(writeFileAtomically(root + "/b/2.XML", "2"));
        ASSERT_TRUE(copyFileAtomically(root + "/a/1.XML", root + "/a/3.XML"));
        ASSERT_TRUE(renameFile(root + "/b/2.XML", root + "/b/4.XML"));
        ASSERT_TRUE(writeFileAtomically(root + "/a/5.XML", "5"));
        std::thread other([&] { EXPECT_TRUE(writeFileAtomically(root + "/c/6.XML", "6")); });
        other.join();
        EXPECT_EQ(recorded.synced(), QStringList{"c"});

        EXPECT_TRUE(batch.finish());
        EXPECT_EQ(recorded.synced(), QStringList({"c", "a", "b"}));
        ASSERT_TRUE(writeFileAtomically(root + "/b/7.XML", "7"));
        EXPECT_EQ(recorded.synced(), QStringList({"c", "a", "b", "b"}));
    }
    EXPECT_EQ(recorded.synced(), QStringList({"c", "a", "b", "b"}));   // nothing more when it goes
    // A batch left without its finish (a run that failed) syncs its folders still.
    {
        FolderSyncBatch batch;
        ASSERT_TRUE(writeFileAtomically(root + "/c/8.XML", "8"));
    }
    EXPECT_EQ(recorded.synced(), QStringList({"c", "a", "b", "b", "c"}));
}

// A folder the disk does not confirm fails the finish, naming the last file
// written there (or the folder made there) and how many other files went
// with it: a file written again is one file; the other folders are synced all
// the same. Without a batch, a folder made is confirmed at once.
TEST(FolderSyncBatch, AFolderTheDiskDoesNotConfirmFailsTheFinish)
{
    const QString root = testsupport::tempDir("folder-sync-batch-refused");
    QDir(root).mkpath("a");
    QDir(root).mkpath("b");
    const QString a = QFileInfo(root + "/a").canonicalFilePath();
    const struct {
        QStringList written;   // in order; "/" ends a folder made
        QString done;
        QString loss;
    } cases[] = {
        {{"1.XML"}, "O arquivo \"" + nativePath(a + "/1.XML") + "\" foi gravado", "essa alteração pode se perder."},
        {{"1.XML", "2.XML"}, "O arquivo \"" + nativePath(a + "/2.XML") + "\" foi gravado com outro arquivo da mesma pasta",
         "essas alterações podem se perder."},
        {{"1.XML", "2.XML", "3.XML"},
         "O arquivo \"" + nativePath(a + "/3.XML") + "\" foi gravado com outros 2 arquivos da mesma pasta",
         "essas alterações podem se perder."},
        // One file written three times, as the settings are in a run.
        {{"TCEMTPARAM.INI", "TCEMTPARAM.INI", "TCEMTPARAM.INI"},
         "O arquivo \"" + nativePath(a + "/TCEMTPARAM.INI") + "\" foi gravado", "essa alteração pode se perder."},
        {{"1.XML", "2.XML", "1.XML"},
         "O arquivo \"" + nativePath(a + "/1.XML") + "\" foi gravado com outro arquivo da mesma pasta",
         "essas alterações podem se perder."},
        {{"MENSAL_05/"}, "A pasta \"" + nativePath(a + "/MENSAL_05") + "\" foi criada", "essa alteração pode se perder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.join(" ").toStdString());
        QDir(a).removeRecursively();
        QDir(root).mkpath("a");
        const RecordedFolderSyncs recorded(root, "a", std::make_error_code(std::errc::io_error));
        FolderSyncBatch batch;
        for (const QString& name : c.written) {
            if (name.endsWith('/')) {
                ASSERT_TRUE(QDir(a).mkdir(name));
                ASSERT_TRUE(syncFolderHolding(a + "/" + name));
            } else {
                ASSERT_TRUE(writeFileAtomically(a + "/" + name, "x"));
            }
        }
        ASSERT_TRUE(writeFileAtomically(root + "/b/B.XML", "b"));
        const FileOutcome finished = batch.finish();
        EXPECT_FALSE(finished);
        EXPECT_EQ(finished.message(), c.done + ", mas o disco não confirmou a gravação da pasta \"" + nativePath(a)
                                          + "\" (erro de leitura ou gravação no disco); se faltar energia, " + c.loss);
        EXPECT_EQ(recorded.synced(), QStringList({"a", "b"}));
    }

    const RecordedFolderSyncs recorded(root, "a", std::make_error_code(std::errc::io_error));
    ASSERT_TRUE(QDir(a).mkdir("ANUAL"));
    const FileOutcome made = syncFolderHolding(a + "/ANUAL/");
    EXPECT_EQ(made.message(), "A pasta \"" + nativePath(a + "/ANUAL") + "\" foi criada, mas o disco não confirmou a "
                              "gravação da pasta \"" + nativePath(a) + "\" (erro de leitura ou gravação no disco); se "
                              "faltar energia, essa alteração pode se perder.");
    EXPECT_EQ(recorded.synced(), QStringList{"a"});
}

// A folder that cannot be opened for its sync is a failure with the system's
// reason, but for one the user may not read (nothing the program can do).
TEST(FolderSyncBatch, TheSyncOfAFolderThatCannotBeOpenedSaysWhy)
{
    const QString root = testsupport::tempDir("folder-sync-open");
    QDir(root).mkpath("fechada");
    QFile file(root + "/arquivo");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(syncFolder(root), std::error_code());
    EXPECT_EQ(syncFolder(root + "/sumiu"), std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(syncFolder(root + "/arquivo"), std::make_error_code(std::errc::not_a_directory));

    const QString closed = root + "/fechada";
    ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    {
        const testsupport::EnforcedPermissions permissions;
        if (!permissions.active()) {
            QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        EXPECT_EQ(syncFolder(closed), std::error_code());
    }
    QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
