#pragma once

#include "platform/os/DiskSync.h"
#include "platform/os/FileSink.h"

#include <QString>

#include <memory>

// Real failing writes for the tests of what the program does when a file
// cannot be written: a disk that fills up midway, or the system's limit on
// the size of a file.
namespace testsupport {

// While it lives, every file the program writes whose name ends in `file`
// gets `room` bytes on the disk and is refused the rest as a full disk
// ("Não há espaço no disco."); other files are written whole.
class FillingDisk {
public:
    FillingDisk(QString file, qint64 room);
    ~FillingDisk();
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

private:
    FileSink m_previous;
};

// While it lives, the disk writes every file but refuses every sync of a
// folder (an input/output error), as a network folder or a failing disk may:
// a file put in its place by a rename is there, unconfirmed. `refused`
// counts the refusals.
class UnconfirmedFolderSync {
public:
    UnconfirmedFolderSync();
    ~UnconfirmedFolderSync();
    UnconfirmedFolderSync(const UnconfirmedFolderSync&) = delete;
    UnconfirmedFolderSync& operator=(const UnconfirmedFolderSync&) = delete;

    int refused() const { return m_refused; }

private:
    FolderSync m_previous;
    int m_refused = 0;
};

// While it lives, no file of this process can grow past `bytes`: a write
// beyond fails with the system's own error ("O arquivo passou do tamanho que
// o disco aceita."), and the signal the system sends with it is ignored.
// Where the system has no such limit, `supported()` is false and nothing
// changes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    static bool supported();

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// While it lives, a thread opens the pipe (FIFO) `path` for writing each
// time a reader waits on it, writes a byte and closes it, so that a reader
// that opened the pipe by mistake gets an end instead of waiting forever
// (and the test fails instead of hanging).
class PipeUnblocker {
public:
    explicit PipeUnblocker(const QString& path);
    ~PipeUnblocker();
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace testsupport
