#include "platform/data/Packet.h"

#include "platform/data/DataError.h"
#include "platform/data/FileBytes.h"
#include "platform/data/StoreAccess.h"
#include "platform/data/PacketReader.h"
#include "platform/data/PacketWriter.h"
#include "platform/data/PipelinedFileWriter.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileReading.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <new>


namespace data {

namespace {

// Writes the packet through `file`, opened here and committed at the end;
// each chunk also goes to `seen` when given.
void savePacket(const RecordSet& rs, AtomicFile& file, Packet::Encoding encoding, QCryptographicHash* seen)
{
    if (!file.open(QIODevice::WriteOnly))
        throw PacketError(file.errorMessage());
    try {
        detail::PipelinedFileWriter writer(file);
        detail::writePacket(rs, encoding == Packet::Encoding::Utf8, [&](const char* data, std::size_t size) {
            if (seen)
                seen->addData(QByteArrayView(data, qsizetype(size)));
            writer.write(data, size);
        });
        writer.finish();
    } catch (const detail::UnwritablePacket& e) {
        throw PacketError(fileFailureMessage(QStringLiteral("gravar"), file.target(), e.message()));
    }
    if (!file.commit())
        throw PacketError(file.errorMessage());
}

void savePacket(const RecordSet& rs, const QString& path, Packet::Encoding encoding, QCryptographicHash* seen)
{
    AtomicFile file(path);
    savePacket(rs, file, encoding, seen);
}

} // namespace

void Packet::save(const RecordSet& rs, const QString& path, Encoding encoding)
{
    savePacket(rs, path, encoding, nullptr);
}

void Packet::save(const RecordSet& rs, AtomicFile& file, Encoding encoding)
{
    savePacket(rs, file, encoding, nullptr);
}

QByteArray Packet::saveWithMd5(const RecordSet& rs, const QString& path, Encoding encoding)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    savePacket(rs, path, encoding, &md5);
    return md5.result();
}

QByteArray Packet::toBytes(const RecordSet& rs, Encoding encoding)
{
    QByteArray out;
    detail::writePacket(rs, encoding == Encoding::Utf8,
                        [&](const char* data, std::size_t size) { out.append(data, qsizetype(size)); });
    return out;
}

void Packet::load(const QString& path, RecordSet& rs)
{
    QFile file;
    if (const QString refusal = openForReading(file, path); !refusal.isEmpty())
        throw PacketError(fileFailureMessage(QStringLiteral("abrir"), path, refusal));
    load(file, path, rs);
}

void Packet::load(QFileDevice& file, RecordSet& rs)
{
    load(file, file.fileName(), rs);
}

void Packet::load(QFileDevice& file, const QString& name, RecordSet& rs)
{
    try {
        // Read into memory, not mapped: a file shortened by another program
        // while it is read is then refused instead of faulting the reader.
        const detail::FileBytes bytes = detail::readFileBytes(file);
        // A file still being written may have met the read with its end and
        // grown since: what was read is then only a part of it. Asked before
        // the bytes are parsed, and again should they be refused, so that
        // the user hears that the file changed, not of a fault in the part.
        detail::requireSizeUnchanged(file, bytes);
        try {
            fromBytes(bytes.data(), bytes.size(), rs);
        } catch (const PacketError&) {
            detail::requireSizeUnchanged(file, bytes);
            throw;
        }
    } catch (const PacketError& e) {
        throw PacketError(QStringLiteral("Erro ao fazer a leitura do arquivo XML \"%1\": %2")
                              .arg(QDir::toNativeSeparators(name), e.message()));
    } catch (const std::bad_alloc&) {
        // The bytes, or the rows they hold, did not fit in memory: said with
        // the file, never as the library's English.
        QString sentence = noMemorySentence(file.size());
        sentence[0] = sentence[0].toLower();
        throw PacketError(QStringLiteral("Erro ao fazer a leitura do arquivo XML \"%1\": %2")
                              .arg(QDir::toNativeSeparators(name), sentence));
    }
}

void Packet::fromBytes(const QByteArray& bytes, RecordSet& rs)
{
    fromBytes(bytes.constData(), std::size_t(bytes.size()), rs);
}

void Packet::fromBytes(const char* data, std::size_t size, RecordSet& rs)
{
    detail::StoreAccess::install(rs, detail::readPacket(data, size));
}

} // namespace data
