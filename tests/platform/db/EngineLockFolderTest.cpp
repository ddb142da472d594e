#include "platform/db/EngineLockFolder.h"
#include "platform/os/FolderAccess.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>

// The embedded engine keeps the machine's lock folder while this user may
// use it, and else a folder of the user's own beside it; never a folder
// another user holds or a link laid in its place. The folders are played
// here: a folder that belongs to another user, as the server package's
// /tmp/firebird (firebird:firebird, 0770), is one this user may not use.
TEST(EngineLockFolder, TheMachinesFolderIsKeptWhileThisUserMayUseItElseOneOfTheUsersOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folders of another user are made by the administrator";
    const QString root = testsupport::tempDir("engine-lock-folder");
    const QString machine = root + "/firebird";
    const QString own = root + "/firebird-" + userNumber();
    constexpr uid_t Other = 65534;
    const auto make = [](const QString& path, mode_t mode, uid_t owner) {
        const QByteArray name = QFile::encodeName(path);
        return ::mkdir(name.constData(), mode) == 0 && ::chmod(name.constData(), mode) == 0
            && ::chown(name.constData(), owner, owner) == 0;
    };
    const auto file = [](const QString& path, mode_t mode, uid_t owner) {
        QFile f(path);
        const QByteArray name = QFile::encodeName(path);
        return f.open(QIODevice::WriteOnly) && ::chmod(name.constData(), mode) == 0
            && ::chown(name.constData(), owner, owner) == 0;
    };
    const struct {
        const char* what;
        std::function<bool()> setUp;
        QString userSetting;
        bool ownFolder;   // the engine is to use `own`; else it keeps what it has
    } cases[] = {
        {"not there: the engine makes it", [] { return true; }, {}, false},
        {"this user's", [&] { return make(machine, 0770, 0) && file(machine + "/fb_init", 0660, 0); }, {}, false},
        {"the server package's", [&] { return make(machine, 0770, Other) && file(machine + "/fb_init", 0660, Other); },
         {}, true},
        {"open to all, with a file of another user",
         [&] { return make(machine, 0777, 0) && file(machine + "/fb_init", 0660, Other); }, {}, true},
        {"named by the user", [&] { return make(machine, 0770, Other); }, root + "/minha", false},
        {"the user's own folder another user's",
         [&] { return make(machine, 0770, Other) && make(own, 0777, Other); }, {}, false},
        {"a link in place of the user's own folder",
         [&] {
             return make(machine, 0770, Other) && make(root + "/alheia", 0700, 0)
                 && ::symlink(QFile::encodeName(root + "/alheia").constData(), QFile::encodeName(own).constData()) == 0;
         },
         {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.setUp());
        QString chosen;
        {
            const testsupport::EnforcedPermissions permissions;
            ASSERT_TRUE(permissions.active());
            chosen = db::lockFolderToUse(c.userSetting, machine, own);
        }
        EXPECT_EQ(chosen, c.ownFolder ? own : QString());
        if (c.ownFolder) {
            struct stat status {};
            ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
        for (const QString& path : {machine, own, root + "/alheia"}) {
            QFile::remove(path);   // a link
            QDir(path).removeRecursively();
        }
    }
}

#endif
