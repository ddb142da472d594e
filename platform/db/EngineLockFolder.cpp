#include "platform/db/EngineLockFolder.h"

#include "platform/db/Error.h"
#include "platform/db/FirebirdApi.h"
#include "platform/os/FolderAccess.h"

#include <QDir>
#include <QFile>

namespace db {
namespace {

const char* const LockVariable = "FIREBIRD_LOCK";

// The engine's folder when FIREBIRD_LOCK is not set; empty where the
// engine keeps its lock files in a folder of the system's own (Windows).
QString defaultLockFolder()
{
#ifdef Q_OS_WIN
    return {};
#else
    return QStringLiteral("/tmp/firebird");
#endif
}

// Whether the engine opens a database file for one process alone (the
// default ServerMode, Super), instead of sharing it among processes that
// meet in the lock folder. Asked once FIREBIRD_LOCK is set: the engine
// reads its configuration and its folders together.
bool engineOpensFilesForOneProcess()
{
    fb::Ref<Firebird::IFirebirdConf> conf(fb::master()->getConfigManager()->getFirebirdConf());
    if (!conf)
        return false;
    const unsigned key = conf->getKey("ServerMode");
    if (key == ~0u)
        return false;
    const char* value = conf->asString(key);
    const QString mode = QString::fromLatin1(value ? value : "").trimmed();
    return mode.isEmpty() || mode.compare(QLatin1String("Super"), Qt::CaseInsensitive) == 0
        || mode.compare(QLatin1String("ThreadedDedicated"), Qt::CaseInsensitive) == 0;
}

struct Preparation {
    QString refusal;   // why the embedded engine cannot be used; empty when it can
};

Preparation prepare()
{
    const QString own = defaultLockFolder() + QLatin1Char('-') + userNumber();
    const QString chosen = lockFolderToUse(qEnvironmentVariable(LockVariable), defaultLockFolder(), own);
    if (chosen.isEmpty())
        return {};
    qputenv(LockVariable, QFile::encodeName(chosen));
    if (!engineOpensFilesForOneProcess())
        return {lockFolderRefusal(defaultLockFolder())};
    return {};
}

} // namespace

QString engineLockFolder()
{
    const QString set = qEnvironmentVariable(LockVariable);
    return set.isEmpty() ? defaultLockFolder() : set;
}

QString lockFolderToUse(const QString& userSetting, const QString& defaultFolder, const QString& ownFolder)
{
    if (!userSetting.isEmpty() || defaultFolder.isEmpty() || folderUsableByThisUser(defaultFolder))
        return {};
    // A folder of one's own that cannot be had (another user's, a link):
    // the engine meets the default folder, and its refusal names it.
    return ownPrivateFolder(ownFolder).isEmpty() ? ownFolder : QString();
}

QString lockFolderRefusal(const QString& folder)
{
    return QStringLiteral(
               "O banco de dados local (sem servidor Firebird) precisa da pasta \"%1\", onde o Firebird guarda os "
               "arquivos de bloqueio dos bancos de dados abertos, e o sistema não permite a este usuário usá-la. Dê a "
               "este usuário acesso a essa pasta e aos arquivos dela (por exemplo, incluindo-o no grupo firebird) e "
               "volte a executar a rotina.")
        .arg(QDir::toNativeSeparators(folder));
}

void prepareEmbeddedEngine()
{
    static const Preparation preparation = prepare();
    if (!preparation.refusal.isEmpty())
        throw Error(preparation.refusal);
}

} // namespace db
