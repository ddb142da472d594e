#include "tests/support/DiskFailures.h"

#include <QFileDevice>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/resource.h>
#endif

namespace testsupport {

FillingDisk::FillingDisk(QString file, qint64 room)
{
    m_previous = setFileSink([file = std::move(file), room, taken = qint64(0)](
                                 QFileDevice& device, const char* bytes, qint64 size, std::error_code& error) mutable {
        if (!device.fileName().endsWith(QLatin1Char('/') + file))
            return device.write(bytes, size);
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

#if defined(Q_OS_UNIX)

struct FileSizeLimit::Saved {
    rlimit limit{};
    void (*handler)(int) = SIG_DFL;
};

FileSizeLimit::FileSizeLimit(qint64 bytes) : m_saved(std::make_unique<Saved>())
{
    getrlimit(RLIMIT_FSIZE, &m_saved->limit);
    m_saved->handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = m_saved->limit;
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

struct FileSizeLimit::Saved {};

FileSizeLimit::FileSizeLimit(qint64) {}

FileSizeLimit::~FileSizeLimit() = default;

bool FileSizeLimit::supported()
{
    return false;
}

#endif

} // namespace testsupport
