#include "platform/data/PipelinedFileWriter.h"

#include "platform/data/DataError.h"
#include "platform/os/FileErrorText.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace data::detail {

namespace {
constexpr std::size_t kMaxInFlight = 4;                       // chunks queued or being written
constexpr std::size_t kWritebackStep = std::size_t(32) << 20; // hand written data to the disk every 32 MB
qint64 writeToFile(QFileDevice& file, const char* data, qint64 size, std::error_code& error)
{
    errno = 0;
    const qint64 written = file.write(data, size);
    if (written < size)
        error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return written;
}

std::mutex& sinkMutex()
{
    static std::mutex m;
    return m;
}

PacketFileSink& installedSink()
{
    static PacketFileSink sink;
    return sink;
}

// Hands every byte of the chunk to the sink: a disk that takes part of it
// is asked again for the rest, so that the reason of a refusal is the one
// the operating system gives for it (a short write alone gives none).
QString writeAll(const PacketFileSink& sink, QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        std::error_code error;
        const qint64 written = sink(file, data, size, error);
        if (written <= 0) {
            if (!error)
                error = std::make_error_code(std::errc::io_error);
            return systemErrorSentence(error);
        }
        data += written;
        size -= written;
    }
    return {};
}

} // namespace

} // namespace data::detail

namespace data {

PacketFileSink setPacketFileSink(PacketFileSink sink)
{
    std::lock_guard lock(detail::sinkMutex());
    PacketFileSink previous = std::move(detail::installedSink());
    detail::installedSink() = std::move(sink);
    return previous;
}

PacketFileSink packetFileSink()
{
    std::lock_guard lock(detail::sinkMutex());
    return detail::installedSink() ? detail::installedSink() : PacketFileSink(detail::writeToFile);
}

} // namespace data

namespace data::detail {

PipelinedFileWriter::PipelinedFileWriter(QSaveFile& file, const QString& path)
    : m_file(file), m_path(path), m_sink(packetFileSink()), m_thread([this] { run(); })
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
        throw PacketError(QStringLiteral("Não foi possível gravar o arquivo \"%1\". %2")
                              .arg(QDir::toNativeSeparators(m_path), m_error));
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
        const QString error = writeAll(m_sink, m_file, chunk.data(), qint64(chunk.size()));
        written += qint64(chunk.size());
#ifdef __linux__
        if (error.isEmpty() && written - handedOver >= qint64(kWritebackStep)) {
            sync_file_range(m_file.handle(), handedOver, written - handedOver, SYNC_FILE_RANGE_WRITE);
            handedOver = written;
        }
#endif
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
