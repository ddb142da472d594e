#include "platform/os/AtomicFile.h"

#include "platform/os/DiskSync.h"
#include "platform/os/FolderSyncBatch.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileReading.h"
#include "platform/os/ReplacedFile.h"
#include "platform/os/UnconfirmedFolderText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes up to this size are gathered; larger ones go straight through.
constexpr qsizetype GatherCapacity = qsizetype(64) << 10;

// The folder that holds the name `path` (its folder's links resolved).
QString folderOfName(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? folder : resolved;
}

// What stands at the name `path` itself (a link is not followed).
struct NameStatus {
    bool exists = false;
    struct stat status {};
};

NameStatus statusOfName(const QString& path)
{
    NameStatus name;
    name.exists = ::lstat(QFile::encodeName(path).constData(), &name.status) == 0;
    return name;
}

// The temporary file as a device, opened on its descriptor, that answers
// the target's name as its own (a file opened on a descriptor has none): the
// file sink and the messages know it by that name.
class TemporaryDevice : public QFile {
public:
    explicit TemporaryDevice(QString target) : m_target(std::move(target)) {}
    QString fileName() const override { return m_target; }

private:
    QString m_target;
};

// The permissions a new file is made with.
constexpr unsigned NewFileMode = 0666;

// A copy is open to no one its source is closed to: it takes the source's
// permissions, within those the copy's file was given (the system's mask of
// new files, or the permissions of the file it replaces; the right to run
// it goes with the right to read it).
void limitToSourcePermissions(int source, int copy)
{
    struct stat from {};
    struct stat to {};
    if (::fstat(source, &from) != 0 || ::fstat(copy, &to) != 0)
        return;
    const mode_t given = to.st_mode & 0777;
    const mode_t allowed = given | ((given & 0444) >> 2);
    (void)::fchmod(copy, from.st_mode & 0777 & allowed);
}

} // namespace

// ---------------------------------------------------------------- AtomicFile

AtomicFile::AtomicFile(QString target) : m_target(std::move(target))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || m_file)
        return false;
    m_reason.clear();
    if ((mode & (ReadOnly | Append)) || !(mode & WriteOnly)) {
        fail(Step::Create, QStringLiteral("O arquivo só pode ser aberto para gravação."));
        return false;
    }
    m_sink = fileSink();
    // The name is looked at itself: a link there is replaced at the commit,
    // whatever it points to. A folder of that name cannot be, and a file the
    // user may not write is not written over.
    const NameStatus name = statusOfName(m_target);
    const bool regular = name.exists && S_ISREG(name.status.st_mode);
    if (name.exists && S_ISDIR(name.status.st_mode)) {
        fail(Step::Create, systemErrorSentence(std::error_code(EISDIR, std::generic_category())));
        return false;
    }
    // A file that is there is replaced, never created: refused, it is said
    // whose it is or that it is read-only.
    if (regular && ::faccessat(AT_FDCWD, QFile::encodeName(m_target).constData(), W_OK, AT_EACCESS) != 0
        && errno == EACCES) {
        fail(Step::Write, notReplaceableSentence(name.status));
        return false;
    }
    if (const std::error_code error = m_temporary.create(m_target, NewFileMode)) {
        // The file itself may be written, but not the new one beside it
        // that takes its place.
        if ((error == std::errc::permission_denied || error == std::errc::operation_not_permitted) && regular)
            fail(Step::Write, folderRefusesNewFilesSentence(QFileInfo(m_target).absolutePath()));
        else
            fail(Step::Create, systemErrorSentence(error));
        return false;
    }
    // A file replaced keeps its owner, group and permissions where they may be given.
    if (regular)
        takeAttributesOf(name.status, m_temporary.handle());
    auto file = std::make_unique<TemporaryDevice>(m_target);
    if (!file->open(m_temporary.handle(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        fail(Step::Create, fileFailureReason(*file, 0));
        m_temporary.discard();
        return false;
    }
    m_file = std::move(file);
    m_gathered.reserve(GatherCapacity);
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 AtomicFile::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    if (failed() || !m_file)
        return -1;
    if (qint64(m_gathered.size()) + size > GatherCapacity && !flushGathered())
        return -1;
    if (size >= GatherCapacity)
        return writeDirect(data, size) ? size : -1;
    m_gathered.insert(m_gathered.end(), data, data + size);
    return size;
}

bool AtomicFile::writeDirect(const char* data, qint64 size)
{
    if (failed() || !m_file)
        return false;
    // A disk that takes part of the bytes is asked again for the rest, so that
    // the reason of a refusal is the one the system gives for it (a short
    // write alone gives none).
    while (size > 0) {
        std::error_code error;
        const qint64 written = m_sink(*m_file, data, size, error);
        if (written <= 0) {
            fail(Step::Write, error ? systemErrorSentence(error) : fileFailureReason(*m_file, 0));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool AtomicFile::flushGathered()
{
    const bool written = writeDirect(m_gathered.data(), qint64(m_gathered.size()));
    m_gathered.clear();
    return written;
}

bool AtomicFile::commit()
{
    if (!m_file) {
        if (!failed())
            fail(Step::Write, QStringLiteral("O arquivo não foi aberto para gravação."));
        QIODevice::close();
        return false;
    }
    bool done = !failed() && flushGathered();
    if (done) {
        if (const std::error_code error = syncToDisk(m_file->handle())) {
            fail(Step::Write, systemErrorSentence(error));
            done = false;
        }
    }
    if (done) {
        m_file->close();   // the descriptor stays the temporary file's
        if (const std::error_code error = m_temporary.replaceTarget()) {
            fail(Step::Write, systemErrorSentence(error));
            done = false;
        }
    }
    if (done) {
        const QString folder = folderOfName(m_target);
        if (const std::error_code error = syncFolderOf(folder, m_target)) {
            m_unconfirmedFolder = folder;
            m_unconfirmedError = error;
            fail(Step::Confirm, unconfirmedChangeSentence(folder, error));
            done = false;
        }
    }
    discard();
    QIODevice::close();
    return done;
}

void AtomicFile::close()
{
    discard();
    QIODevice::close();
}

void AtomicFile::discard()
{
    m_file.reset();
    m_temporary.discard();   // unless it took the target's place
    m_gathered.clear();
}

int AtomicFile::handle() const
{
    return m_file ? m_temporary.handle() : -1;
}

void AtomicFile::fail(Step step, const QString& reason)
{
    if (failed())
        return;   // the first reason is the one
    m_failedStep = step;
    m_reason = reason.isEmpty() ? QStringLiteral("Erro de acesso ao arquivo.") : reason;
}

QString AtomicFile::errorMessage() const
{
    if (!failed())
        return {};
    if (replacedUnconfirmed())
        return unconfirmedMessage(fileWasText(m_target, QStringLiteral("gravado")));
    return fileFailureMessage(m_failedStep == Step::Create ? QStringLiteral("criar") : QStringLiteral("gravar"),
                              m_target, m_reason);
}

QString AtomicFile::unconfirmedMessage(const QString& done) const
{
    return replacedUnconfirmed() ? unconfirmedChangeMessage(done, m_unconfirmedFolder, m_unconfirmedError) : QString();
}

// ---------------------------------------------------------------- whole files

FileOutcome writeFileAtomically(const QString& path, QByteArrayView bytes)
{
    AtomicFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return {};
    return FileOutcome::failure(file.errorMessage(), file.reason());
}

FileOutcome copyFileAtomically(const QString& source, const QString& target)
{
    const auto failure = [&](const QString& reason) {
        return FileOutcome::failure(fileFailureMessage(QStringLiteral("copiar"), source, target, reason), reason);
    };
    const auto unreadable = [](const QString& reason) {
        return QStringLiteral("O arquivo de origem não pôde ser lido. ") + reason;
    };
    // Through the one read path: a pipe, whose opening waits for a writer,
    // and a device, whose reading may never end, are refused unopened.
    QFile in;
    OpenRefusal refusal;
    if (const QString reason = openForReading(in, source, &refusal); !reason.isEmpty())
        return failure(refusal.kind.isEmpty() ? unreadable(reason)
                                              : QStringLiteral("A origem não é um arquivo comum: é %1.").arg(refusal.kind));
    AtomicFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return failure(out.reason());
    limitToSourcePermissions(in.handle(), out.handle());
    // A failed write keeps its reason and takes nothing more.
    const ReadEnd read = readInPieces(in, [&](const char* data, qint64 size) { out.write(data, size); });
    if (out.failed())
        return failure(out.reason());
    if (!read)
        return failure(unreadable(read.sentence()));
    in.close();
    if (!out.commit()) {
        if (out.replacedUnconfirmed()) {
            const QString done = fileWasText(source, QStringLiteral("copiado para \"%1\"").arg(QDir::toNativeSeparators(target)));
            return FileOutcome::failure(out.unconfirmedMessage(done), out.reason());
        }
        return failure(out.reason());
    }
    return {};
}

FileOutcome renameFile(const QString& from, const QString& to)
{
    const auto failure = [&](const QString& reason) {
        return FileOutcome::failure(fileFailureMessage(QStringLiteral("renomear"), from, to, reason), reason);
    };
    std::error_code error;
    std::filesystem::rename(QFileInfo(from).filesystemFilePath(), QFileInfo(to).filesystemFilePath(), error);
    if (error)
        return failure(error == std::errc::no_such_file_or_directory && !QFileInfo::exists(from)
                           ? QStringLiteral("Arquivo não encontrado.")
                           : systemErrorSentence(error));
    // The new name, and the old one gone, on the disk. The rename is made
    // whatever the disk answers now: a retry would not find the file.
    const QString fromFolder = folderOfName(from);
    const QString toFolder = folderOfName(to);
    QString refusedFolder = toFolder;
    error = syncFolderOf(toFolder, to);
    if (!error && fromFolder != toFolder) {
        refusedFolder = fromFolder;
        error = syncFolderOf(fromFolder, to);
    }
    if (error) {
        const QString done = fileWasText(from, QStringLiteral("renomeado para \"%1\"").arg(QDir::toNativeSeparators(to)));
        return FileOutcome::failure(unconfirmedChangeMessage(done, refusedFolder, error),
                                    unconfirmedChangeSentence(refusedFolder, error));
    }
    return {};
}
