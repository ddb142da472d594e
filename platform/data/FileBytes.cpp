/*
 * Reads a whole file into a buffer from LargeAllocator and turns each short or failed read into a
 * PacketError. The buffer is sized once to the expected size, readToEnd fills it, and only a Whole
 * ending sets m_size, so a FileBytes that reaches the caller holds exactly the bytes read.
 * requireSizeUnchanged lets a caller check afterwards that the file's size still matches those
 * bytes.
 */
#include "platform/data/FileBytes.h"

#include "platform/data/DataError.h"
#include "platform/data/HugePages.h"
#include "platform/os/FileReading.h"

#include <QFileDevice>

#include <limits>
#include <utility>

namespace data::detail {

namespace {

// A sentence of the read path as the tail of a packet's message.
QString lowerFirst(QString sentence)
{
    // Only the first character is lowered, so a sentence written to stand alone reads as the
    // continuation of a longer message.
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toLower();
    return sentence;
}

[[noreturn]] void changedSize()
{
    ReadEnd changed;
    changed.kind = ReadEnd::Kind::ChangedSize;
    // Built from ReadEnd's own sentence, so both throw sites give the same text for a file that
    // changed size.
    throw PacketError(lowerFirst(changed.sentence()));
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
    // Self-move is skipped, since release() would otherwise free the block about to be taken.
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
    // The capacity must be passed back, because LargeAllocator picks operator delete or freeLarge
    // by the byte count.
    if (m_data) LargeAllocator<char>().deallocate(m_data, m_capacity);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

FileBytes readFileBytes(QFileDevice& file)
{
    if (file.isSequential())
        throw PacketError(QStringLiteral("não é um arquivo comum."));
    return readFileBytes(file, file.size());
}

FileBytes readFileBytes(QFileDevice& file, qint64 expectedSize)
{
    // A negative size, or one above half the size_t range, is refused before anything is
    // allocated.
    if (expectedSize < 0 || quint64(expectedSize) > std::numeric_limits<std::size_t>::max() / 2)
        throw PacketError(lowerFirst(tooLargeSentence()));
    FileBytes bytes{std::size_t(expectedSize)};
    const ReadEnd end = readToEnd(file, bytes.m_data, expectedSize);
    switch (end.kind) {
    case ReadEnd::Kind::Whole:
        // m_size is set only here, so a partial read never yields usable bytes.
        bytes.m_size = bytes.m_capacity;
        return bytes;
    case ReadEnd::Kind::Failed:
        throw PacketError(QStringLiteral("a leitura parou no byte %1. %2").arg(qulonglong(end.at)).arg(end.reason));
    case ReadEnd::Kind::ChangedSize:
        break;
    }
    // A ChangedSize ending, and any kind the switch does not return or throw for, end here.
    changedSize();
}

void requireSizeUnchanged(QFileDevice& file, const FileBytes& bytes)
{
    if (!sizeUnchanged(file, qint64(bytes.size()))) changedSize();
}

} // namespace data::detail
