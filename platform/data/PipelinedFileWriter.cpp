#include "platform/data/PipelinedFileWriter.h"

#include "platform/data/DataError.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DiskSync.h"

#include <mutex>

namespace data::detail {

namespace {
constexpr std::size_t kMaxInFlight = 4;                       // chunks queued or being written
constexpr std::size_t kWritebackStep = std::size_t(32) << 20; // hand written data to the disk every 32 MB
} // namespace

PipelinedFileWriter::PipelinedFileWriter(AtomicFile& file) : m_file(file), m_thread([this] { run(); })
{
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
    if (!m_error.isEmpty())
        throw PacketError(m_error);
}

void PipelinedFileWriter::write(const char* data, std::size_t size)
{
    std::vector<char> chunk;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_inFlight < kMaxInFlight || !m_error.isEmpty(); });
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

void PipelinedFileWriter::run()
{
    qint64 written = 0, handedOver = 0;
    for (;;) {
        std::vector<char> chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            if (m_queue.empty()) return;
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
        }
        const QString error = m_file.writeDirect(chunk.data(), qint64(chunk.size())) ? QString() : m_file.errorMessage();
        written += qint64(chunk.size());
        if (error.isEmpty() && written - handedOver >= qint64(kWritebackStep)) {
            startWriteBack(m_file.handle(), handedOver, written - handedOver);
            handedOver = written;
        }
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
