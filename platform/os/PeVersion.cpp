/*
 * Reads the four-part file version of a Windows PE image by walking its headers and resource tree
 * through a bounded reader, so no read leaves the file. readPeFileVersion opens the file and hands
 * a Reader to a PeImage. Its version() first reads the headers, which fill the section table and
 * the resource address that every later lookup needs. It then descends type, name and language to
 * the version data, whose key and signature fixedInfo checks before splitting the two version
 * words. Any failed read or check answers nullopt.
 */
#include "platform/os/PeVersion.h"

#include "platform/os/FileReading.h"

#include <QFile>
#include <vector>

namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;        // RT_VERSION
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr int kFixedInfoSize = 52;                        // 13 DWORDs
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;

// Bounded little-endian reads at file offsets.
class Reader {
public:
    // The size is taken once, and every read is checked against it before the seek.
    explicit Reader(QFile& file) : m_file(file), m_size(file.size()) {}

    // Fails, rather than reading short, when the range is negative or reaches past the file.
    bool bytes(qint64 offset, qint64 count, QByteArray& out)
    {
        if (offset < 0 || count < 0 || offset + count > m_size) return false;
        if (!m_file.seek(offset)) return false;
        out = m_file.read(count);
        return out.size() == count;
    }
    bool holds(qint64 offset, qint64 count) const { return offset >= 0 && count >= 0 && offset + count <= m_size; }
    std::optional<std::uint32_t> u32(qint64 offset) { return number(offset, 4); }
    std::optional<std::uint32_t> u16(qint64 offset) { return number(offset, 2); }

private:
    // Little-endian: the last byte is shifted in first, so bytes 01 02 give 0x0201.
    std::optional<std::uint32_t> number(qint64 offset, int width)
    {
        QByteArray b;
        if (!bytes(offset, width, b)) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[i]);
        return v;
    }

    QFile& m_file;
    qint64 m_size;
};

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

class PeImage {
public:
    explicit PeImage(Reader& r) : m_r(r) {}

    std::optional<PeFileVersion> version()
    {
        if (!readHeaders()) return std::nullopt;
        // The resource address is mapped to a file offset once, and every entry offset read below
        // is relative to it.
        const auto resourceBase = rvaToOffset(m_resourceRva);
        if (!resourceBase) return std::nullopt;
        m_resourceBase = *resourceBase;
        // type RT_VERSION, then the first name, then the first language
        auto level = findEntry(0, kResourceTypeVersion);
        // A set high bit marks a subdirectory, and masking it off leaves its offset in the
        // resource section. The first name and the first language must both be reached through
        // subdirectories, and the last entry must be data.
        if (!level || !(*level & kSubdirectoryFlag)) return std::nullopt;
        level = firstEntry(*level & ~kSubdirectoryFlag);
        if (!level || !(*level & kSubdirectoryFlag)) return std::nullopt;
        const auto data = firstEntry(*level & ~kSubdirectoryFlag);
        if (!data || (*data & kSubdirectoryFlag)) return std::nullopt;
        // The data entry holds the data's address, then its size four bytes on.
        const auto dataRva = m_r.u32(m_resourceBase + *data);
        const auto dataSize = m_r.u32(m_resourceBase + *data + 4);
        if (!dataRva || !dataSize) return std::nullopt;
        const auto dataOffset = rvaToOffset(*dataRva);
        if (!dataOffset || !m_r.holds(*dataOffset, *dataSize)) return std::nullopt;
        return fixedInfo(*dataOffset, *dataSize);
    }

private:
    bool readHeaders()
    {
        QByteArray magic;
        if (!m_r.bytes(0, 2, magic) || magic != "MZ") return false;
        // The word at 0x3C gives the offset of the PE signature. The COFF header follows it, with
        // the section count at +2 and the optional header's size at +16.
        const auto peOffset = m_r.u32(0x3C);
        if (!peOffset) return false;
        QByteArray signature;
        if (!m_r.bytes(*peOffset, 4, signature) || signature != QByteArray("PE\0\0", 4)) return false;
        const qint64 coff = qint64(*peOffset) + 4;
        const auto sectionCount = m_r.u16(coff + 2);
        const auto optionalSize = m_r.u16(coff + 16);
        if (!sectionCount || !optionalSize) return false;
        const qint64 optional = coff + 20;
        const auto optionalMagic = m_r.u16(optional);
        if (!optionalMagic) return false;
        qint64 directories = 0;
        qint64 directoryCountAt = 0;
        // The data directories start at different places in 32-bit and 64-bit optional headers.
        if (*optionalMagic == 0x10B) {          // PE32
            directoryCountAt = optional + 92;
            directories = optional + 96;
        } else if (*optionalMagic == 0x20B) {   // PE32+
            directoryCountAt = optional + 108;
            directories = optional + 112;
        } else {
            return false;
        }
        const auto directoryCount = m_r.u32(directoryCountAt);
        // The resource directory is the third data directory (index 2, eight bytes each), so at
        // least three must be declared and must fit in the optional header.
        if (!directoryCount || *directoryCount < 3) return false;
        if (directories + 3 * 8 > optional + *optionalSize) return false;
        const auto rva = m_r.u32(directories + 2 * 8);
        if (!rva || *rva == 0) return false;
        m_resourceRva = *rva;
        const qint64 table = optional + *optionalSize;
        // Section headers follow the optional header, 40 bytes each; any unreadable field rejects
        // the image.
        for (std::uint32_t i = 0; i < *sectionCount; ++i) {
            const qint64 at = table + qint64(i) * 40;
            const auto vsize = m_r.u32(at + 8);
            const auto vaddr = m_r.u32(at + 12);
            const auto rsize = m_r.u32(at + 16);
            const auto roff = m_r.u32(at + 20);
            if (!vsize || !vaddr || !rsize || !roff) return false;
            m_sections.push_back({*vaddr, *vsize, *rsize, *roff});
        }
        return true;
    }

    // An address maps into the first section whose raw data covers it: 0x2010 in a section at
    // 0x2000 stored at 0x400 gives 0x410.
    std::optional<qint64> rvaToOffset(std::uint32_t rva) const
    {
        for (const Section& s : m_sections) {
            if (rva < s.virtualAddress) continue;
            const std::uint32_t delta = rva - s.virtualAddress;
            if (delta < s.rawSize) return qint64(s.rawOffset) + delta;
        }
        return std::nullopt;
    }

    // The entry of the directory at dir (relative to the resource section)
    // whose numeric id is id; its OffsetToData field.
    std::optional<std::uint32_t> findEntry(std::uint32_t dir, std::uint32_t id)
    {
        // A directory has its named-entry count at +12 and its id-entry count at +14, and its
        // 8-byte entries start at +16 with the named ones first.
        const auto named = m_r.u16(m_resourceBase + dir + 12);
        const auto ids = m_r.u16(m_resourceBase + dir + 14);
        if (!named || !ids) return std::nullopt;
        for (std::uint32_t i = 0; i < *named + *ids; ++i) {
            const qint64 entry = m_resourceBase + dir + 16 + qint64(i) * 8;
            const auto name = m_r.u32(entry);
            if (!name) return std::nullopt;
            if (!(*name & kSubdirectoryFlag) && *name == id) return m_r.u32(entry + 4);
        }
        return std::nullopt;
    }

    std::optional<std::uint32_t> firstEntry(std::uint32_t dir)
    {
        const auto named = m_r.u16(m_resourceBase + dir + 12);
        const auto ids = m_r.u16(m_resourceBase + dir + 14);
        if (!named || !ids || *named + *ids == 0) return std::nullopt;
        // The second four bytes of the first entry are its OffsetToData.
        return m_r.u32(m_resourceBase + dir + 16 + 4);
    }

    // VS_VERSIONINFO: wLength, wValueLength, wType, L"VS_VERSION_INFO", padding
    // to a 32-bit boundary, then VS_FIXEDFILEINFO.
    std::optional<PeFileVersion> fixedInfo(qint64 offset, std::uint32_t size)
    {
        static const QString key = QStringLiteral("VS_VERSION_INFO");
        const qint64 keyAt = offset + 6;
        // The key starts six bytes in and takes 32 bytes, 16 UTF-16 units with its terminator, so
        // it ends at 38. Rounding up to a multiple of four from the resource start gives offset +
        // 40.
        const qint64 valueAt = (keyAt + (key.size() + 1) * 2 - offset + 3) / 4 * 4 + offset;
        if (valueAt + kFixedInfoSize > offset + size) return std::nullopt;
        const auto valueLength = m_r.u16(offset + 2);
        if (!valueLength || *valueLength < kFixedInfoSize) return std::nullopt;
        for (qsizetype i = 0; i < key.size(); ++i) {
            const auto c = m_r.u16(keyAt + i * 2);
            if (!c || *c != key[i].unicode()) return std::nullopt;
        }
        const auto signature = m_r.u32(valueAt);
        const auto ms = m_r.u32(valueAt + 8);
        const auto ls = m_r.u32(valueAt + 12);
        if (!signature || *signature != kFixedInfoSignature || !ms || !ls) return std::nullopt;
        // Each word holds two numbers, high half first: major and minor in the first, release and
        // build in the second.
        return PeFileVersion{std::uint16_t(*ms >> 16), std::uint16_t(*ms & 0xFFFF),
                             std::uint16_t(*ls >> 16), std::uint16_t(*ls & 0xFFFF)};
    }

    Reader& m_r;
    std::vector<Section> m_sections;
    std::uint32_t m_resourceRva = 0;
    qint64 m_resourceBase = 0;
};

} // namespace

QString PeFileVersion::dotted() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

QString PeFileVersion::digits() const
{
    return QString::number(major) + QString::number(minor) + QString::number(release) + QString::number(build);
}

std::optional<PeFileVersion> readPeFileVersion(const QString& path)
{
    QFile file;
    // A non-empty answer from the opening is taken as a failure to open.
    if (!openForReading(file, path).isEmpty()) return std::nullopt;
    Reader reader(file);
    PeImage image(reader);
    return image.version();
}
