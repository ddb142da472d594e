#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A lock file that one process at a time holds in a folder, across the
// processes and the machines that share the folder. The file records the
// machine, the process and when it was taken. A lock whose process no longer
// runs on this machine (or of an earlier start of it, or whose number a
// process started since has) is stale and is taken over, by one rule
// whoever judges it, and removed by its name (a symbolic link there is
// removed, what it points to never opened); a process of this machine whose
// program this user is not shown (another user's) is the holder when it
// keeps the file's locks, and cannot be told when the file system takes
// none; a lock of another machine (by its
// identity, which two machines of one name do not share) cannot be judged
// from here and is respected until it is removed, and so is
// a file whose record cannot be read (empty or garbled, or refused to this
// user): nobody can tell whether a run holds it; a file longer than any
// record is refused with its size, without being read. Something that is no regular file
// in its place (a folder, a pipe, a device) is refused without a wait on it,
// which might never end. Released (the file removed) by `release` or when
// the object goes.
class FolderLock {
public:
    // Who holds the lock, as its file records it.
    struct Holder {
        QString host;
        qint64 pid = 0;
        QString started;   // yyyy-MM-ddTHH:mm:ss, local time: when the file was written
        QString program;   // the file name of the holder's executable
        QByteArray machineId;   // the machine's identity; empty when not recorded
        QByteArray bootId;      // the identity of the machine's start; empty when not recorded

        bool operator==(const Holder&) const = default;
    };

    enum class Outcome {
        Taken,        // this process holds it now
        HeldByOther,  // `holder` says who
        Unreadable,   // the file is there, but what it records cannot be read:
                      // `reason` says why when the system refused to open it
                      // ("permissão negada"), and is empty when it is empty or garbled
        NotAFile,     // no regular file is there: `reason` says what ("um pipe (FIFO)")
        TooLarge,     // the file is larger than any record (`size`), and was not read;
                      // `reason` says so with its size
        Failed,       // the file could not be made: `reason` says why
    };

    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome take(const QString& path);
    void release();

    bool isHeld() const;
    // True when the lock taken was a stale one of a process that had ended
    // without releasing it (not one released while it was being taken).
    bool tookOverStale() const { return m_tookOver; }
    // After HeldByOther: who holds the lock. After a take that took over a
    // stale lock: who held it, the process that ended without releasing it.
    const Holder& holder() const { return m_holder; }
    // After HeldByOther: the holder's process runs a program that the
    // system does not show this user (another user's), so that whether it
    // is a run is known only to whom may look at it.
    bool holderUndecided() const { return m_holderUndecided; }
    const QString& reason() const { return m_reason; }
    // After TooLarge: the size of the file.
    qint64 size() const { return m_size; }
    // The longest record a lock file holds.
    static qint64 maxRecordSize();

    // This machine's name as lock files record it.
    static QString hostName();
    // Whether the holder is of this machine: the machine's identity when the
    // file records one (two machines may share a name), else its name.
    static bool isOfThisMachine(const Holder& holder);

private:
    std::unique_ptr<QLockFile> m_lock;
    Holder m_holder;
    QString m_reason;
    qint64 m_size = 0;
    bool m_tookOver = false;
    bool m_holderUndecided = false;
};
