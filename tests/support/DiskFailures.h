#pragma once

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

} // namespace testsupport
