#pragma once

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class AtomicFile;

namespace data::detail {

// Writes chunks to an open atomic file on a thread of its own, so that
// formatting the next chunk overlaps writing the last one; large files are
// also handed to the disk while they are written (so the final sync to disk
// is short). write() throws PacketError once a write has failed; finish()
// waits for every chunk and throws the same way. The error names the file
// and the operating system's reason, in the program's words (a full disk:
// "Não há espaço no disco."; memory that ran out on the writing thread:
// "Não há memória suficiente."). When the system gives no thread to write on,
// the chunks are written as they come, on the caller's thread. Nothing thrown
// on the writing thread leaves it: the failure is raised on the caller's.
// The file is committed by its owner after finish().
class PipelinedFileWriter {
public:
    explicit PipelinedFileWriter(AtomicFile& file);
    ~PipelinedFileWriter();
    PipelinedFileWriter(const PipelinedFileWriter&) = delete;
    PipelinedFileWriter& operator=(const PipelinedFileWriter&) = delete;

    void write(const char* data, std::size_t size);
    void finish();

private:
    void run() noexcept;
    void writeQueued();
    // Writes one chunk to the file; the file's error message when it failed.
    QString writeChunk(const char* data, std::size_t size);
    void throwIfFailed();

    AtomicFile& m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<char>> m_queue;
    std::vector<std::vector<char>> m_free;
    std::size_t m_inFlight = 0;
    bool m_closing = false;
    QString m_error;
    std::exception_ptr m_failure;   // thrown on the writing thread
    qint64 m_written = 0;           // bytes written, by the one thread that writes
    qint64 m_handedOver = 0;        // of which handed to the disk
    std::thread m_thread;           // not joinable: the caller writes
};

} // namespace data::detail
