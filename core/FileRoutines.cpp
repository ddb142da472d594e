#include "core/FileRoutines.h"

#include "platform/os/AtomicFile.h"
#include "platform/os/FileError.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileReading.h"
#include "platform/os/PathStyle.h"
#include "platform/os/Wildcard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A read-only file made writable for a copy over it, and read-only again
// when the copy fails and leaves it as it was.
class WritableForCopy {
public:
    explicit WritableForCopy(const QString& path)
        : m_file(path)
    {
        // A link at the name is replaced by the copy: what it points to is
        // not the target, and keeps its mode.
        if (!m_file.exists() || QFileInfo(path).isSymLink())
            return;
        // The file's own mode: the "user" permissions say what this user may
        // do (root may write anything), and setting them sets the owner's.
        m_earlier = m_file.permissions()
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        const QFileDevice::Permissions writable = m_earlier | QFileDevice::WriteOwner | QFileDevice::WriteUser;
        m_changed = writable != m_earlier && m_file.setPermissions(writable);
    }
    void restore()
    {
        if (m_changed)
            m_file.setPermissions(m_earlier);
    }

private:
    QFile m_file;
    QFileDevice::Permissions m_earlier;
    bool m_changed = false;
};

} // namespace

void deleteFiles(const QString& mask)
{
    const qsizetype cut = lastSeparatorIndex(mask);
    const QString folder = cut < 0 ? QString() : mask.left(cut + 1);
    const QString pattern = mask.mid(cut + 1);
    if (pattern.isEmpty()) return;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Without QDir::Hidden and QDir::System, hidden and special files are left out.
    const QStringList names = dir.entryList(QDir::Files);
    for (const QString& name : names)
        if (matchesWildcard(name, pattern)) QFile::remove(dir.filePath(name));
}

FileOutcome copyOrMoveFile(const QString& source, const QString& target, bool move)
{
    WritableForCopy writable(target);
    if (FileOutcome copied = copyFileAtomically(source, target); !copied) {
        writable.restore();
        return copied;
    }
    // The source is removed by its own name: a name holding "*" or "?" is no mask here.
    if (move && QFile::exists(source) && !sameFile(source, target)) {
        QFile file(source);
        errno = 0;
        if (!file.remove()) {
            const QString reason = fileFailureReason(file, errno);
            return FileOutcome::failure(fileFailureMessage(QStringLiteral("excluir"), source, reason), reason);
        }
    }
    return {};
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fileA, fileB;
    if (!openForReading(fileA, a).isEmpty() || !openForReading(fileB, b).isEmpty() || fileA.size() != fileB.size())
        return false;
    bool same = true;
    std::vector<char> other;
    const ReadEnd read = readInPieces(fileA, [&](const char* data, qint64 size) {
        other.resize(std::size_t(size));
        same = same && fileB.read(other.data(), size) == size && std::memcmp(data, other.data(), std::size_t(size)) == 0;
    });
    return read && same && sizeUnchanged(fileB, fileA.size());
}

QString md5OfFile(const QString& path)
{
    QFile file;
    if (const QString refusal = openForReading(file, path); !refusal.isEmpty())
        throw FileError(fileFailureMessage(QStringLiteral("abrir"), path, refusal));
    QCryptographicHash hash(QCryptographicHash::Md5);
    const ReadEnd read =
        readInPieces(file, [&](const char* data, qint64 size) { hash.addData(QByteArrayView(data, size)); });
    if (!read)
        throw FileError(fileFailureMessage(QStringLiteral("ler"), path, read.sentence()));
    return QString::fromLatin1(hash.result().toHex().toUpper());
}
