#include "platform/data/PipelinedFileWriter.h"

#include "platform/OutOfMemory.h"
#include "platform/data/DataError.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DiskSync.h"
#include "platform/os/FileErrorText.h"

#include <mutex>
#include <system_error>

namespace data::detail {

namespace {
constexpr std::size_t kMaxInFlight = 4;                       // chunks queued or being written
constexpr std::size_t kWritebackStep = std::size_t(32) << 20; // hand written data to the disk every 32 MB
} // namespace

PipelinedFileWriter::PipelinedFileWriter(AtomicFile& file) : m_file(file)
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had (memory or the process's threads ran out):
        // the file is written all the same, without the overlap.
    }
}

PipelinedFileWriter::~PipelinedFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void PipelinedFileWriter::throwIfFailed()
{
    if (m_failure)
        throw PacketError(fileFailureMessage(QStringLiteral("gravar"), m_file.target(), exceptionText(m_failure)));
    if (!m_error.isEmpty())
        throw PacketError(m_error);
}

void PipelinedFileWriter::write(const char* data, std::size_t size)
{
    if (!m_thread.joinable()) {
        throwIfFailed();
        m_error = writeChunk(data, size);
        throwIfFailed();
        return;
    }
    std::vector<char> chunk;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_inFlight < kMaxInFlight || !m_error.isEmpty() || m_failure; });
        throwIfFailed();
        if (!m_free.empty()) {
            chunk = std::move(m_free.back());
            m_free.pop_back();
        }
    }
    chunk.assign(data, data + size);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(chunk));
        ++m_inFlight;
    }
    m_changed.notify_all();
}

void PipelinedFileWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    throwIfFailed();
}

QString PipelinedFileWriter::writeChunk(const char* data, std::size_t size)
{
    if (!m_file.writeDirect(data, qint64(size)))
        return m_file.errorMessage();
    m_written += qint64(size);
    if (m_written - m_handedOver >= qint64(kWritebackStep)) {
        startWriteBack(m_file.handle(), m_handedOver, m_written - m_handedOver);
        m_handedOver = m_written;
    }
    return {};
}

// Whatever the writing throws (memory that ran out, above all) ends the
// writing and is handed to the caller's thread, which raises it as the
// file's failure; the chunks still queued are dropped.
void PipelinedFileWriter::run() noexcept
{
    try {
        writeQueued();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
        m_queue.clear();
        m_inFlight = 0;
    }
    m_changed.notify_all();
}

void PipelinedFileWriter::writeQueued()
{
    for (;;) {
        std::vector<char> chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            if (m_queue.empty()) return;
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
        }
        const QString error = writeChunk(chunk.data(), chunk.size());
        {
            std::lock_guard lock(m_mutex);
            --m_inFlight;
            chunk.clear();
            m_free.push_back(std::move(chunk));
            if (!error.isEmpty() && m_error.isEmpty()) m_error = error;
            if (!m_error.isEmpty()) {   // the rest is not written
                m_queue.clear();
                m_inFlight = 0;
            }
        }
        m_changed.notify_all();
    }
}

} // namespace data::detail
