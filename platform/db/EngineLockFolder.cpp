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

// The refusal of the folder of this user alone (`ownFolder`) that cannot be
// had, the default one being out of this user's reach.
QString ownLockFolderRefusal(const QString& defaultFolder, const QString& ownFolder, const QString& why)
{
    return QStringLiteral(
               "O banco de dados local (sem servidor Firebird) não tem onde guardar os arquivos de bloqueio dos "
               "bancos de dados abertos: o sistema não permite a este usuário usar a pasta \"%2\", e a pasta \"%1\", "
               "reservada a este usuário, não pode ser usada. %3 Remova \"%1\" (se pertencer a outro usuário, peça "
               "ao administrador do sistema que a remova) e volte a executar a rotina; o sistema cria a pasta de novo.")
        .arg(QDir::toNativeSeparators(ownFolder), QDir::toNativeSeparators(defaultFolder), why);
}

} // namespace

QString engineLockFolder()
{
    const QString set = qEnvironmentVariable(LockVariable);
    return set.isEmpty() ? defaultLockFolder() : set;
}

LockFolderChoice chooseLockFolder(const QString& userSetting, const QString& defaultFolder, const QString& ownFolder)
{
    if (!userSetting.isEmpty() || defaultFolder.isEmpty() || folderUsableByThisUser(defaultFolder))
        return {};
    // Another user's folder or a link in its place would give the engine's
    // files to whoever laid it there: it is named, not taken.
    if (const QString why = ownPrivateFolder(ownFolder); !why.isEmpty())
        return {{}, ownLockFolderRefusal(defaultFolder, ownFolder, why)};
    return {ownFolder, {}};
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

EmbeddedEngineLockFolder::EmbeddedEngineLockFolder(QString defaultFolder) : m_defaultFolder(std::move(defaultFolder)) {}

void EmbeddedEngineLockFolder::prepare()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_chosen) {
        const QString own = m_defaultFolder + QLatin1Char('-') + userNumber();
        const LockFolderChoice choice = chooseLockFolder(qEnvironmentVariable(LockVariable), m_defaultFolder, own);
        if (!choice.refusal.isEmpty())
            throw Error(choice.refusal);
        if (!choice.folder.isEmpty()) {
            qputenv(LockVariable, QFile::encodeName(choice.folder));
            if (!engineOpensFilesForOneProcess())
                m_refusal = lockFolderRefusal(m_defaultFolder);
        }
        m_chosen = true;
    }
    if (!m_refusal.isEmpty())
        throw Error(m_refusal);
}

void prepareEmbeddedEngine()
{
    static EmbeddedEngineLockFolder machine(defaultLockFolder());
    machine.prepare();
}

} // namespace db
