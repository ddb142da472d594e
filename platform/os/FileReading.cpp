#include "platform/os/FileReading.h"

#include "platform/os/FileErrorText.h"
#include "platform/os/FileKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The bytes asked of the system at a time.
constexpr qint64 Chunk = qint64(8) << 20;
// The piece a reader in pieces is handed at a time.
constexpr qint64 Piece = qint64(1) << 20;

QString notRegularSentence(const QString& kind)
{
    return QStringLiteral("Não é um arquivo comum: é %1.").arg(kind);
}

QString systemSentence(int osError)
{
    return systemErrorSentence(std::error_code(osError, std::generic_category()), FileAccess::UseExisting);
}

// A file that is not there, said with the folder it was looked for in (or
// the folder's own absence).
QString notFoundSentence(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("Arquivo não encontrado na pasta \"%1\".").arg(QDir::toNativeSeparators(folder));
}

#ifndef Q_OS_WIN

std::filesystem::file_type typeOf(mode_t mode)
{
    using Type = std::filesystem::file_type;
    if (S_ISREG(mode)) return Type::regular;
    if (S_ISDIR(mode)) return Type::directory;
    if (S_ISFIFO(mode)) return Type::fifo;
    if (S_ISCHR(mode)) return Type::character;
    if (S_ISBLK(mode)) return Type::block;
    if (S_ISSOCK(mode)) return Type::socket;
    return Type::unknown;
}

// Why what the descriptor holds cannot be read as a file; empty for a
// regular file.
QString refusalOf(int fd, OpenRefusal& refusal)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        refusal.osError = errno;
        return systemSentence(refusal.osError);
    }
    const std::filesystem::file_type type = typeOf(status.st_mode);
    refusal.kind = specialFileKind(type);
    if (type == std::filesystem::file_type::directory)
        return systemSentence(EISDIR);
    if (!refusal.kind.isEmpty())
        return notRegularSentence(refusal.kind);
    return {};
}

#endif

qint64 readSome(QFileDevice& file, char* to, qint64 most, ReadEnd& end)
{
    errno = 0;
    const qint64 n = file.read(to, most);
    if (n < 0) {
        end.kind = ReadEnd::Kind::Failed;
        end.reason = fileFailureReason(file, errno, FileAccess::UseExisting);
    }
    return n;
}

} // namespace

QString openForReading(QFile& file, const QString& path, OpenRefusal* refusal)
{
    OpenRefusal ignored;
    OpenRefusal& why = refusal ? *refusal : ignored;
    why = {};
    file.setFileName(path);
#ifdef Q_OS_WIN
    // No pipe nor device is found by a name of a folder here.
    why.kind = specialFileKind(path);
    if (!why.kind.isEmpty())
        return why.kind == QStringLiteral("uma pasta") ? systemSentence(EISDIR) : notRegularSentence(why.kind);
    errno = 0;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    why.osError = errno;
    if (!QFileInfo::exists(path)) {
        why.osError = ENOENT;
        return notFoundSentence(path);
    }
    return fileFailureReason(file, why.osError, FileAccess::UseExisting);
#else
    // Without waiting: a pipe's opening would wait for a writer. The kind is
    // asked of what was opened, so that nothing can take the file's place
    // between the look and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why.osError = errno;
        if (why.osError == ENOENT)
            return notFoundSentence(path);
        // A socket cannot be opened at all (the system says "no such device
        // or address"): what is there is said instead.
        why.kind = specialFileKind(path);
        if (!why.kind.isEmpty() && why.kind != QLatin1String("uma pasta"))
            return notRegularSentence(why.kind);
        why.kind.clear();
        return systemSentence(why.osError);
    }
    if (const QString sentence = refusalOf(fd, why); !sentence.isEmpty()) {
        ::close(fd);
        return sentence;
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString sentence = fileFailureReason(file, 0, FileAccess::UseExisting);
        ::close(fd);
        return sentence;
    }
    return {};
#endif
}

QString ReadEnd::sentence() const
{
    switch (kind) {
    case Kind::Whole:
        return {};
    case Kind::Failed:
        return reason;
    case Kind::ChangedSize:
        return QStringLiteral("O arquivo mudou de tamanho durante a leitura; outro programa pode estar gravando nele. "
                              "Tente de novo quando ele terminar.");
    }
    return {};
}

ReadEnd readToEnd(QFileDevice& file, qint64 size, const std::function<std::span<char>(qint64 at)>& room,
                  const std::function<void(const char* data, qint64 size)>& took)
{
    ReadEnd end;
    qint64 at = 0;
    while (at < size) {
        const std::span<char> to = room(at);
        const qint64 most = std::min({Chunk, size - at, qint64(to.size())});
        const qint64 n = readSome(file, to.data(), most, end);
        if (n < 0) {
            end.at = at;
            return end;
        }
        if (n == 0) {   // ended before: shortened since it was opened
            end.kind = ReadEnd::Kind::ChangedSize;
            return end;
        }
        if (took)
            took(to.data(), n);
        at += n;
    }
    char more = 0;
    const qint64 n = readSome(file, &more, 1, end);
    if (n < 0) {
        end.at = at;
        return end;
    }
    // Grown since, or being written still: the part read is no whole file.
    if (n > 0 || !sizeUnchanged(file, size))
        end.kind = ReadEnd::Kind::ChangedSize;
    return end;
}

ReadEnd readToEnd(QFileDevice& file, char* to, qint64 size)
{
    return readToEnd(file, size, [&](qint64 at) { return std::span<char>(to + at, std::size_t(size - at)); });
}

ReadEnd readInPieces(QFileDevice& file, const std::function<void(const char* data, qint64 size)>& took)
{
    std::vector<char> piece(static_cast<std::size_t>(Piece));
    return readToEnd(
        file, file.size(), [&](qint64) { return std::span<char>(piece); }, took);
}

bool sizeUnchanged(const QFileDevice& file, qint64 size)
{
    return file.isSequential() || file.size() == size;
}

QString tooLargeSentence()
{
    return QStringLiteral("O arquivo é grande demais para ser lido.");
}

QString byteCountText(qint64 size)
{
    QString digits = QString::number(size);
    for (qsizetype at = digits.size() - 3; at > 0 && digits[at - 1].isDigit(); at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return digits;
}

QString tooLargeSentence(qint64 size, qint64 maxSize)
{
    return QStringLiteral("O arquivo tem %1 bytes; um arquivo deste tipo não passa de %2 bytes.")
        .arg(byteCountText(size), byteCountText(maxSize));
}

QString noMemorySentence(qint64 size)
{
    return QStringLiteral("Não há memória suficiente para ler o arquivo (%1 bytes).").arg(byteCountText(size));
}
