#pragma once

#include <QtGlobal>

#include <cstddef>

class QFileDevice;

namespace data::detail {

// The bytes of a whole file, read into memory of their own: a file that
// another program shortens while it is being read can then only be refused,
// never fault the reader as a mapping of it would.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    const char* data() const { return m_data ? m_data : ""; }
    std::size_t size() const { return m_size; }

private:
    friend FileBytes readFileBytes(QFileDevice& file);
    friend FileBytes readFileBytes(QFileDevice& file, qint64 expectedSize);

    explicit FileBytes(std::size_t capacity);
    void release() noexcept;

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

// Reads the file, opened for reading at its start (openForReading,
// platform/os/FileReading.h), to its end: the size it has now. A sequential
// device (a pipe), which tells no size, is refused.
FileBytes readFileBytes(QFileDevice& file);

// Reads exactly `expectedSize` bytes, the size the file had when it was
// looked at, through the one read of a whole file (readToEnd). Throws
// PacketError, in Portuguese, when it ends before them or holds more (it
// changed size while it was read) or when a read fails.
FileBytes readFileBytes(QFileDevice& file, qint64 expectedSize);

// Throws the same PacketError as readFileBytes for a file of the disk whose
// size is no longer that of the bytes read from it: another program was
// still writing it (or cutting it) when the read met its end.
void requireSizeUnchanged(QFileDevice& file, const FileBytes& bytes);

} // namespace data::detail
