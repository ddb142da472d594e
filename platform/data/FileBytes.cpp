#include "platform/data/FileBytes.h"

#include "platform/data/DataError.h"
#include "platform/data/HugePages.h"
#include "platform/os/FileErrorText.h"

#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace data::detail {

namespace {

// The bytes asked of the system at a time.
constexpr qint64 kChunk = qint64(8) << 20;

[[noreturn]] void changedSize()
{
    throw PacketError(QStringLiteral("o arquivo mudou de tamanho durante a leitura; outro programa pode estar gravando "
                                     "nele. Tente de novo quando ele terminar."));
}

// The next bytes of the file into `to`, at most `most` of them: the number
// read, 0 at the end of the file. Throws PacketError when the read fails.
qint64 readSome(QFileDevice& file, char* to, qint64 most, std::size_t at)
{
    errno = 0;
    const qint64 n = file.read(to, most);
    if (n < 0) {
        const int osError = errno;
        throw PacketError(QStringLiteral("a leitura parou no byte %1. %2").arg(qulonglong(at)).arg(fileFailureReason(file, osError, FileAccess::UseExisting)));
    }
    return n;
}

} // namespace

FileBytes::FileBytes(std::size_t capacity)
    : m_data(capacity ? LargeAllocator<char>().allocate(capacity) : nullptr), m_capacity(capacity)
{
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

FileBytes::~FileBytes() { release(); }

void FileBytes::release() noexcept
{
    if (m_data) LargeAllocator<char>().deallocate(m_data, m_capacity);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

FileBytes readFileBytes(QFileDevice& file)
{
    if (!file.isSequential()) return readFileBytes(file, file.size());
    // A pipe or the like tells no size ahead: read to its end.
    errno = 0;
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int osError = errno;
        throw PacketError(QStringLiteral("a leitura falhou. %1").arg(fileFailureReason(file, osError, FileAccess::UseExisting)));
    }
    FileBytes bytes(std::size_t(all.size()));
    if (!all.isEmpty()) std::memcpy(bytes.m_data, all.constData(), std::size_t(all.size()));
    bytes.m_size = std::size_t(all.size());
    return bytes;
}

FileBytes readFileBytes(QFileDevice& file, qint64 expectedSize)
{
    if (expectedSize < 0 || quint64(expectedSize) > std::numeric_limits<std::size_t>::max() / 2)
        throw PacketError(QStringLiteral("o arquivo é grande demais para ser lido."));
    FileBytes bytes{std::size_t(expectedSize)};
    while (bytes.m_size < bytes.m_capacity) {
        const qint64 most = std::min<qint64>(kChunk, qint64(bytes.m_capacity - bytes.m_size));
        const qint64 n = readSome(file, bytes.m_data + bytes.m_size, most, bytes.m_size);
        if (n == 0) changedSize();   // ended before: shortened since its size was taken
        bytes.m_size += std::size_t(n);
    }
    char more = 0;
    if (readSome(file, &more, 1, bytes.m_size) != 0) changedSize();   // grown since
    return bytes;
}

void requireSizeUnchanged(QFileDevice& file, const FileBytes& bytes)
{
    if (!file.isSequential() && quint64(file.size()) != bytes.size()) changedSize();
}

} // namespace data::detail
