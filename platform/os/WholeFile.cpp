/*
 * Reads a file into memory in one piece. It opens the file through the shared read helper, checks
 * the size against the limit before allocating, allocates the whole buffer at once and reads to
 * the end. Every failure becomes one message that names the file.
 */
#include "platform/os/WholeFile.h"

#include "platform/os/FileErrorText.h"
#include "platform/os/FileReading.h"

#include <QFile>

#include <new>

FileOutcome readWholeFile(const QString& path, QByteArray& bytes, qint64 maxSize)
{
    bytes.clear();
    // Every failure path clears `bytes` again, so the caller never gets a partly filled buffer.
    const auto failure = [&](const QString& reason) {
        bytes.clear();
        return FileOutcome::failure(fileFailureMessage(QStringLiteral("ler"), path, reason), reason);
    };
    QFile file;
    if (const QString refusal = openForReading(file, path); !refusal.isEmpty())
        return failure(refusal);
    const qint64 size = file.size();
    if (size > maxSize)
        return failure(maxSize < DefaultMaxSize ? tooLargeSentence(size, maxSize) : tooLargeSentence());
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        return failure(noMemorySentence(size));
    }
    if (const ReadEnd end = readToEnd(file, bytes.data(), size); !end)
        return failure(end.sentence());
    return {};
}
