/*
 * Gives tests database files and temporary folders under one root. Two template databases, one
 * with the schema only and one with demo data, are built once per process through call_once.
 * Across processes, a lock file and a final rename make sure each template is built only once.
 * Each template's name holds a hash, so a change to the DDL or to the test program yields a new
 * file. Every test gets its own copy. Every folder tempDir makes is recorded in one shared list,
 * which is removed at exit and used to find stray entries beside those folders.
 */
#include "tests/support/TestDatabase.h"

#include "tests/support/BesideTempDirs.h"
#include "fixtures/generator/Municipality.h"
#include "fixtures/generator/SqlScript.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <algorithm>
#include <mutex>

namespace testsupport {
namespace {

// Folders made by this process, removed at exit.
struct CreatedFolders {
    std::mutex mutex;
    QStringList paths;
    int counter = 0;
    ~CreatedFolders()
    {
        // Any value, even an empty one, keeps the folders.
        if (qEnvironmentVariableIsSet("ZEVAZ_KEEP_TEST_TMP"))
            return;
        for (const QString& p : paths)
            QDir(p).removeRecursively();
    }
};

CreatedFolders& createdFolders()
{
    static CreatedFolders folders;
    return folders;
}

QString schemaKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& path : fixture::ddlFiles()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(QFileInfo(path).fileName().toUtf8());
            hash.addData(f.readAll());
        }
    }
    // The first 16 hex digits of a SHA-1 over each DDL file's name and content, in ddlFiles order.
    // Renaming or editing any file changes the key.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// The demo data come from the generator compiled into this program.
QString programKey()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The test binary's modification time in milliseconds and its size; a rebuild that changes
    // either gives a new demo key.
    return QStringLiteral("%1-%2").arg(program.lastModified().toMSecsSinceEpoch()).arg(program.size());
}

// Templates of earlier builds are dropped once they are a day old.
void pruneOldTemplates(const QString& keep)
{
    const QDir root(tempRoot());
    const QDateTime limit = QDateTime::currentDateTime().addDays(-1);
    for (const QFileInfo& f : root.entryInfoList({QStringLiteral("schema-*.fdb"), QStringLiteral("demo-*.fdb")}, QDir::Files))
        if (f.absoluteFilePath() != keep && f.lastModified() < limit)
            QFile::remove(f.absoluteFilePath());
}

// Built into a name of its own and renamed into place, so that test
// processes running in parallel never see a half-built template. The first
// process to need it builds it under a lock; the others wait and copy it.
QString buildTemplate(const QString& fileName, bool withDemoData)
{
    const QString target = QDir(tempRoot()).filePath(fileName);
    // Fast path without the lock, for a template that is already in place.
    if (QFileInfo::exists(target))
        return target;
    QLockFile lock(target + QStringLiteral(".lock"));
    // A stale time of 0 means the lock is never treated as stale by age, so a long build is not
    // taken over.
    lock.setStaleLockTime(0);
    lock.lock();
    // Checked again under the lock: a process that waited here finds the template another process
    // has just placed.
    if (QFileInfo::exists(target))
        return target;
    // The process id keeps two builders apart. The removal clears a leftover from an earlier
    // process that had the same id.
    const QString building = target + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    db::Connection::createDatabase(building, paramsFor(building));
    {
        db::Connection c;
        c.open(paramsFor(building));
        fixture::applyDdl(c);
        if (withDemoData)
            fixture::generateMunicipality(c, 1);
        c.close();
    }
    pruneOldTemplates(target);
    // QFile::rename does not replace an existing file. If the target appeared meanwhile, this copy
    // is dropped and the existing one is used; only a missing target is an error.
    if (!QFile::rename(building, target)) {
        QFile::remove(building);
        if (!QFileInfo::exists(target))
            throw db::Error(QStringLiteral("Cannot place the template database %1").arg(target));
    }
    return target;
}

QString schemaTemplate()
{
    static std::once_flag once;
    static QString path;
    // If buildTemplate throws, call_once leaves the flag unset, so the next call tries again.
    std::call_once(once, [] { path = buildTemplate(QStringLiteral("schema-%1.fdb").arg(schemaKey()), false); });
    return path;
}

QString demoTemplate()
{
    static std::once_flag once;
    static QString path;
    std::call_once(once, [] {
        // The schema key and the program key are hashed together, so a change to either rebuilds
        // the demo template.
        const QString key = QString::fromLatin1(QCryptographicHash::hash((schemaKey() + programKey()).toUtf8(),
                                                                         QCryptographicHash::Sha1).toHex().left(16));
        path = buildTemplate(QStringLiteral("demo-%1.fdb").arg(key), true);
    });
    return path;
}

QString copyOf(const QString& source, const QString& name)
{
    // For example, name "orders" gives <root>/orders-<pid>-<n>/ORDERS.FDB.
    const QString path = QDir(tempDir(name)).filePath(name.toUpper() + QStringLiteral(".FDB"));
    if (!QFile::copy(source, path))
        throw db::Error(QStringLiteral("Cannot copy the template database to %1").arg(path));
    // Owner read and write, everyone else read only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

} // namespace

QString tempRoot()
{
    const QString configured = qEnvironmentVariable("ZEVAZ_TEST_TMP");
    // An empty variable counts as unset.
    const QString root = configured.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("zevaz-tests")) : configured;
    QDir().mkpath(root);
    return root;
}

QString tempDir(const QString& name)
{
    CreatedFolders& folders = createdFolders();
    std::lock_guard lock(folders.mutex);
    // The process id plus a per-process counter gives a new name on each call, such as
    // "work-4242-3". The removal clears a folder left by an earlier process with the same id.
    const QString path = QDir(tempRoot()).filePath(
        QStringLiteral("%1-%2-%3").arg(name).arg(QCoreApplication::applicationPid()).arg(++folders.counter));
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    folders.paths << path;
    return path;
}

QStringList takeEntriesBesideTempDirs()
{
    CreatedFolders& folders = createdFolders();
    std::lock_guard lock(folders.mutex);
    if (folders.paths.isEmpty())
        return {};
    const QDir root(tempRoot());
    QStringList beside;
    for (const QFileInfo& entry : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = root.filePath(entry.fileName());
        // Recorded folders are skipped first. Otherwise "x-1-20" would look like an entry beside
        // "x-1-2".
        if (folders.paths.contains(path))
            continue;
        // An entry whose path starts with a recorded folder's path, such as "<root>/x-1-2file",
        // came from a path joined without its separator; it is returned and removed.
        const bool besideOne = std::any_of(folders.paths.cbegin(), folders.paths.cend(),
                                           [&](const QString& folder) { return path.startsWith(folder); });
        if (!besideOne)
            continue;
        beside << path;
        // A link to a folder is removed as a link; its target is left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    return beside;
}

QString freshDatabase(const QString& name)
{
    return copyOf(schemaTemplate(), name);
}

QString demoDatabase(const QString& name)
{
    return copyOf(demoTemplate(), name);
}

db::ConnectionParams paramsFor(const QString& path)
{
    db::ConnectionParams p;
    // Only the path is set; every other field keeps its ConnectionParams default.
    p.database = path;
    return p;
}

} // namespace testsupport
