/*
 * Stands in for disk and pipe failures in the tests. Each class swaps a process-wide hook or limit
 * when built and restores the previous one in its destructor, so lifetimes must nest and may not
 * overlap out of order. The write hook cuts writes to one named file short, the folder-sync hook
 * refuses every sync, the size limit lowers the process's file size limit on Unix, and a
 * background thread keeps writing to a named pipe so a reader that opens it is not left waiting.
 */
#include "tests/support/DiskFailures.h"

#include <QFileDevice>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace testsupport {

FillingDisk::FillingDisk(QString file, qint64 room)
{
    m_previous = setFileSink([file = std::move(file), room, taken = qint64(0)](
                                 QFileDevice& device, const char* bytes, qint64 size, std::error_code& error) mutable {
        // Files whose path does not end in "/" plus the name pass straight through; the slash
        // keeps, e.g., OLDDATA.XML from matching DATA.XML.
        if (!device.fileName().endsWith(QLatin1Char('/') + file))
            return device.write(bytes, size);
        // room is spent across calls: with room 10, a 6-byte write passes whole, the next 6-byte
        // write keeps 4, and any later one fails with no space.
        const qint64 now = std::min(size, room - taken);
        if (now <= 0) {
            error = std::make_error_code(std::errc::no_space_on_device);
            return qint64(-1);
        }
        taken += now;
        return device.write(bytes, now);   // a short write, as a filling disk gives
    });
}

FillingDisk::~FillingDisk()
{
    setFileSink(std::move(m_previous));
}

UnconfirmedFolderSync::UnconfirmedFolderSync()
{
    m_previous = setFolderSync([this](const QString&) {
        // Counts each refused sync, so a test can tell the hook was reached.
        ++m_refused;
        return std::make_error_code(std::errc::io_error);
    });
}

UnconfirmedFolderSync::~UnconfirmedFolderSync()
{
    setFolderSync(std::move(m_previous));
}

#if defined(Q_OS_UNIX)

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

FileSizeLimit::FileSizeLimit(qint64 bytes) : m_saved(std::make_unique<Saved>())
{
    getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the
    // process; the old handler is kept for the destructor.
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved->limit;
    // Only the soft limit is lowered; the hard limit stays, which lets the destructor raise the
    // soft one back.
    small.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved->limit);
    std::signal(SIGXFSZ, m_saved->handler);
}

bool FileSizeLimit::supported()
{
    return true;
}

#else

// Without Unix the limit does nothing, and supported() answers false so the tests can skip it.
struct FileSizeLimit::Saved {};

FileSizeLimit::FileSizeLimit(qint64) {}

FileSizeLimit::~FileSizeLimit() = default;

bool FileSizeLimit::supported()
{
    return false;
}

#endif

struct PipeUnblocker::Thread {
    std::atomic<bool> done{false};
    std::thread thread;
};

PipeUnblocker::PipeUnblocker(const QString& path) : m_thread(std::make_unique<Thread>())
{
#if defined(Q_OS_UNIX)
    m_thread->thread = std::thread([state = m_thread.get(), name = QFile::encodeName(path)] {
        // The reader may close the pipe between this thread's opening and its
        // write: the write then fails, and its SIGPIPE, held on this thread,
        // must not end the test process.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // done is set by the destructor; the loop sees it within one 5 ms pause, and the join
        // waits for that.
        while (!state->done) {
            // Without a reader the opening fails at once.
            if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                [[maybe_unused]] const auto written = ::write(fd, "x", 1);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
#else
    Q_UNUSED(path)
#endif
}

PipeUnblocker::~PipeUnblocker()
{
    // Must come before the join, or the loop never ends and the destructor waits forever.
    m_thread->done = true;
    if (m_thread->thread.joinable())
        m_thread->thread.join();
}

} // namespace testsupport
