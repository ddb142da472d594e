// The leftovers of killed writes that a run removes: only the user's own,
// and in a folder no lock guards, only those nobody has touched for long.

#include "platform/os/LeftoverTemporaries.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Own = QStringLiteral(".zevaz-tmp-0000000000000own");
const QString Others = QStringLiteral(".zevaz-tmp-000000000000other");

void writeOwnedBy(const QString& path, uid_t user)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("restos");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user, user), 0);
}

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The removal made by a process of the other user: its count of files
// removed, or -1.
int removedAsOtherUser(const QString& folder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(testsupport::OtherUserId) != 0 || ::setuid(testsupport::OtherUserId) != 0)
            ::_exit(100);
        const LeftoverRemoval removal = removeLeftoverTemporaries(folder);
        ::_exit(removal.refused.isEmpty() ? removal.removed : 101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) < 100 ? WEXITSTATUS(status) : -1;
}

} // namespace

// In a folder of either user, each removes its own leftover and leaves the
// other's, which it could remove (the administrator; the folder's owner).
TEST(LeftoverTemporaries, OnlyTheRunningUsersOwnAreRemoved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the files of two users are made by the administrator only";
    const QString base = testsupport::tempDir("leftovers-users");
    const struct {
        const char* runAs;
        uid_t folderOwner;
        uid_t runner;
    } cases[] = {{"administrador", 0, 0}, {"outro usuário", testsupport::OtherUserId, testsupport::OtherUserId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runAs);
        const QString folder = base + "/" + QString::number(c.runner);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), c.folderOwner, c.folderOwner), 0);
        const uid_t other = c.runner == 0 ? testsupport::OtherUserId : 0;
        writeOwnedBy(folder + "/" + Own, c.runner);
        writeOwnedBy(folder + "/" + Others, other);
        const int removed = c.runner == 0 ? removeLeftoverTemporaries(folder).removed : removedAsOtherUser(folder);
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(namesIn(folder), QStringList{Others});
    }
}

// In a folder no lock guards, a leftover goes only once nobody has touched
// it since the time given; in a folder the run holds, at once.
TEST(LeftoverTemporaries, InAnUnguardedFolderOnlyThoseUntouchedSinceTheTimeGiven)
{
    const QString folder = testsupport::tempDir("leftovers-unguarded");
    const struct {
        const char* name;
        qint64 untouchedSinceSecondsFromNow;
        int removed;
    } cases[] = {{"escrito agora", -UnguardedLeftoverAgeSeconds, 0}, {"escrito antes", 60, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeOwnedBy(folder + "/" + Own, ::geteuid());
        const LeftoverRemoval removal = removeLeftoverTemporaries(
            folder, QDateTime::currentDateTime().addSecs(c.untouchedSinceSecondsFromNow));
        EXPECT_EQ(removal.removed, c.removed);
        EXPECT_TRUE(removal.refused.isEmpty());
        EXPECT_EQ(namesIn(folder).size(), 1 - c.removed);
    }
    writeOwnedBy(folder + "/" + Own, ::geteuid());
    EXPECT_EQ(removeLeftoverTemporaries(folder).removed, 1);
}
