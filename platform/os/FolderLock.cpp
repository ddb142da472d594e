#include "platform/os/FolderLock.h"

#include "platform/os/FileErrorText.h"
#include "platform/os/FileReading.h"
#include "platform/os/RunningProcess.h"
#include "platform/os/StaleLockFileRemoval.h"
#include "platform/os/WholeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <optional>
#include <system_error>

// Qt's lock file makes and holds the file: made exclusively and held while
// the lock is (the system's file locks on it), recording the process, the
// program and the machine. Whether a file is stale is judged here, by one
// rule, and a stale file is removed here too (StaleLockFileRemoval.h): by its
// name and under its locks, which Qt's own removal would not do for a
// symbolic link at the name (it opens the link's target for writing).

namespace {

// The system's refusal of a small file made and written beside `path` as
// the lock file is (and removed again): Qt's lock file says only that it
// failed, not why (a full disk, a size limit, a lost network folder).
// Empty when the system takes it.
QString systemRefusalBeside(const QString& path)
{
    QFile probe(path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid()));
    errno = 0;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const int osError = errno;
        return osError ? systemErrorReason(std::error_code(osError, std::generic_category())) : QString();
    }
    const QByteArray record(256, ' ');   // more than a lock file records
    errno = 0;
    const bool written = probe.write(record) == record.size();
    const int osError = errno;
    probe.close();
    probe.remove();
    if (written || osError == 0)
        return {};
    return systemErrorReason(std::error_code(osError, std::generic_category()));
}

// Why the lock file could not be made in `path`'s folder.
QString failureReason(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.exists())
        return QStringLiteral("a pasta onde ele seria criado não existe");
    if (!folder.isWritable())
        return QStringLiteral("não há permissão para gravar na pasta");
    if (const QString refusal = systemRefusalBeside(path); !refusal.isEmpty())
        return refusal;
    return QStringLiteral("o sistema não permitiu criar o arquivo");
}

// The longest record a lock file holds: the process, the program, the
// machine and the ids of the machine and of its start, a line each. A file
// longer than this holds no record, whoever put it there.
constexpr qint64 MaxRecordSize = 4096;

// What stands at the lock file's place, as far as its record can be read:
// looked at through the one read path, which neither waits on a pipe nor
// reads more than a record can hold.
struct RecordLook {
    qint64 size = 0;
    enum class State {
        Absent,     // no file
        Readable,   // a regular file of a record's size
        NotAFile,   // `reason` says what is there ("um pipe (FIFO)")
        TooLong,    // no record: garbage
        Refused,    // the system refused it: `reason` says why ("permissão negada")
    };
    State state = State::Absent;
    QString reason;
};

RecordLook lookAtRecord(const QString& path)
{
    QFile file;
    OpenRefusal refusal;
    if (openForReading(file, path, &refusal).isEmpty())
        return {file.size(), file.size() > MaxRecordSize ? RecordLook::State::TooLong : RecordLook::State::Readable, {}};
    if (!refusal.kind.isEmpty())
        return {0, RecordLook::State::NotAFile, refusal.kind};
    if (refusal.osError == 0 || refusal.osError == ENOENT)
        return {};
    return {0, RecordLook::State::Refused,
            systemErrorReason(std::error_code(refusal.osError, std::generic_category()), FileAccess::UseExisting)};
}

// The holder a lock file's record names: the process, the program, the
// machine's name, the machine's and its start's identities, a line each
// (the last two missing from older records), read as Qt's lock file reads
// them (a last line without its line break loses its last character all the
// same); nothing when the process is not there.
std::optional<FolderLock::Holder> holderOfRecord(QByteArray record)
{
    record.replace('\r', QByteArray());
    QList<QByteArray> lines;
    for (qsizetype at = 0; lines.size() < 5 && at < record.size();) {
        const qsizetype end = record.indexOf('\n', at);
        lines.append(end < 0 ? record.mid(at).chopped(1) : record.mid(at, end - at));
        at = end < 0 ? record.size() : end + 1;
    }
    lines.resize(5);
    FolderLock::Holder holder;
    bool ok = false;
    holder.pid = lines[0].toLongLong(&ok);
    if (!ok || holder.pid <= 0)
        return std::nullopt;
    holder.program = QString::fromUtf8(lines[1]);
    holder.host = QString::fromUtf8(lines[2]);
    holder.machineId = lines[3];
    holder.bootId = lines[4];
    return holder;
}

// Who the file at `path` records as holding it; nothing when the file is not
// there or its record cannot be read. `written`: when the file was written.
std::optional<FolderLock::Holder> recordedHolder(const QString& path, QDateTime* written = nullptr)
{
    QByteArray record;
    if (!readWholeFile(path, record, MaxRecordSize))
        return std::nullopt;
    std::optional<FolderLock::Holder> holder = holderOfRecord(record);
    if (!holder)
        return std::nullopt;
    const QDateTime modified = QFileInfo(path).lastModified();
    if (modified.isValid())
        holder->started = modified.toString(Qt::ISODate);
    if (written)
        *written = modified;
    return holder;
}

// How far the start of a process may come after its lock file's time and
// the process still be the one that wrote it: the clocks' steps, and the
// clock of a network folder's server.
constexpr qint64 StartAfterRecordToleranceSeconds = 60;

// What the process a record names tells of it.
enum class Verdict {
    Live,        // it runs, the holder's program
    Ended,       // ended, or its number given to another process since
    Undecided,   // it runs a program this user is not shown (another user's)
};

// The one rule of staleness, which the take follows whatever Qt's lock file
// would judge: the holder has ended when it is of this machine and either
// this machine has started again since, or its process runs its program no
// more (ended, a zombie its parent has not yet collected, or its number given
// to another program), or the process of that number started after the
// file was written (its number given to another process since, even of the
// same program). A holder of another machine is never judged ended. A
// process whose program this user is not shown and that started before the
// file was written may be the holder: undecided.
Verdict verdictOn(const FolderLock::Holder& holder, const QDateTime& written)
{
    if (!FolderLock::isOfThisMachine(holder))
        return Verdict::Live;
    if (!holder.bootId.isEmpty() && holder.bootId != QSysInfo::bootUniqueId())
        return Verdict::Ended;
    const ProgramCheck check = checkProcessProgram(holder.pid, holder.program);
    if (check == ProgramCheck::Ended)
        return Verdict::Ended;
    const std::optional<QDateTime> started = processStartTime(holder.pid);
    if (started && written.isValid() && written.secsTo(*started) > StartAfterRecordToleranceSeconds)
        return Verdict::Ended;
    return check == ProgramCheck::Runs ? Verdict::Live : Verdict::Undecided;
}

// The holder the lock file at `path` records, judged by the one rule, and
// the file judged. A holder found ended or undecided counts only when the
// file read again still records it (a holder that released its lock
// meanwhile, and may have ended since, is no stale one and no holder). A
// holder found live is live, whatever Qt's lock file would judge of it (a
// process of this machine whose record names no program).
struct JudgedHolder {
    std::optional<FolderLock::Holder> holder;
    Verdict verdict = Verdict::Live;
    NameIdentity file;
};

JudgedHolder judgedHolder(const QString& path)
{
    JudgedHolder judged;
    QDateTime written;
    if (!identityOfName(path, judged.file))
        return {};
    const std::optional<FolderLock::Holder> holder = recordedHolder(path, &written);
    if (!holder)
        return {};
    judged.holder = holder;
    judged.verdict = verdictOn(*holder, written);
    if (judged.verdict == Verdict::Live)
        return judged;
    NameIdentity again;
    if (recordedHolder(path) != holder || !identityOfName(path, again) || again != judged.file)
        return {};
    return judged;
}

// Why the system refuses to open the file at `path` for reading ("permissão
// negada"); empty when it opens it, or the file is gone.
QString readRefusal(const QString& path)
{
    const RecordLook look = lookAtRecord(path);
    return look.state == RecordLook::State::Refused ? look.reason : QString();
}

// A run that is making its lock file has it empty for a moment: how long an
// unreadable file is looked at again before it counts as unreadable.
constexpr int UnreadableRetries = 5;
constexpr unsigned long UnreadableRetryPauseMs = 40;

} // namespace

qint64 FolderLock::maxRecordSize()
{
    return MaxRecordSize;
}

QString FolderLock::hostName()
{
    return QSysInfo::machineHostName();
}

bool FolderLock::isOfThisMachine(const Holder& holder)
{
    // The machine's identity, where both have one, tells it even when two
    // machines share a name (a copied virtual machine) or this one was renamed.
    if (!holder.machineId.isEmpty()) {
        const QByteArray ours = QSysInfo::machineUniqueId();
        if (!ours.isEmpty())
            return holder.machineId == ours;
    }
    return holder.host.isEmpty() || holder.host == hostName();
}

FolderLock::FolderLock() = default;

FolderLock::~FolderLock()
{
    release();
}

FolderLock::Outcome FolderLock::take(const QString& path)
{
    release();
    m_holder = Holder();
    m_reason.clear();
    m_size = 0;
    m_tookOver = false;
    m_holderUndecided = false;
    auto lock = std::make_unique<QLockFile>(path);
    // Only a process that ended makes a lock stale, however long a run takes.
    lock->setStaleLockTime(0);
    for (int attempt = 0;; ++attempt) {
        // Nothing else is opened: a pipe would hold the take until something
        // writes into it. A file longer than any record is refused before
        // anything reads it whole.
        const RecordLook record = lookAtRecord(path);
        if (record.state == RecordLook::State::NotAFile) {
            m_reason = record.reason;
            return Outcome::NotAFile;
        }
        if (record.state == RecordLook::State::TooLong) {
            m_size = record.size;
            m_reason = tooLargeSentence(record.size, MaxRecordSize);
            return Outcome::TooLarge;
        }
        // Judged before the take; a stale file is removed here, by its name
        // (Qt's lock file would open a link's target to remove it), and the
        // take makes this process's.
        const JudgedHolder recorded = judgedHolder(path);
        bool removedStale = false;
        if (recorded.holder) {
            if (recorded.verdict == Verdict::Live) {
                m_holder = *recorded.holder;
                return Outcome::HeldByOther;
            }
            // A process this user is not shown may be the holder: it is
            // when it holds the file's locks, and where the file system
            // takes none nobody can tell.
            int osError = 0;
            switch (removeStaleLockFile(path, recorded.file, recorded.verdict == Verdict::Ended, &osError)) {
            case StaleRemoval::Removed:
                removedStale = true;
                break;
            case StaleRemoval::Held:
            case StaleRemoval::Unprobed:
                m_holder = *recorded.holder;
                m_holderUndecided = recorded.verdict == Verdict::Undecided;
                return Outcome::HeldByOther;
            case StaleRemoval::Changed:
                if (attempt < UnreadableRetries)
                    continue;
                break;
            case StaleRemoval::Refused:
                m_reason = QStringLiteral("o arquivo deixado por uma geração interrompida não pôde ser excluído (%1)")
                               .arg(systemErrorReason(std::error_code(osError, std::generic_category()),
                                                      FileAccess::UseExisting));
                return Outcome::Failed;
            }
        }
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_tookOver = removedStale;
            if (m_tookOver)
                m_holder = *recorded.holder;
            return Outcome::Taken;
        }
        if (lock->error() != QLockFile::LockFailedError) {
            m_reason = failureReason(path);
            return Outcome::Failed;
        }
        if (const std::optional<Holder> holder = recordedHolder(path)) {
            m_holder = *holder;
            return Outcome::HeldByOther;
        }
        if (const QString refusal = readRefusal(path); !refusal.isEmpty()) {
            m_reason = refusal;
            return Outcome::Unreadable;
        }
        if (attempt == UnreadableRetries)
            return Outcome::Unreadable;
        QThread::msleep(UnreadableRetryPauseMs);
    }
}

void FolderLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool FolderLock::isHeld() const
{
    return m_lock && m_lock->isLocked();
}
