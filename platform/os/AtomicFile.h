#pragma once

#include "platform/os/FileSink.h"
#include "platform/os/TemporaryBeside.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>
#include <system_error>
#include <vector>

class QFile;

// The one way the program writes a file: whole or not at all.
//
// The bytes go to a temporary file beside the target (TemporaryBeside.h).
// Every write is checked, and `commit` writes what is still gathered, waits
// until the system has the data on the disk and only then puts the temporary
// file in the place of the target's name, in one step: whatever stands at
// that name is replaced, a symbolic link too, whose target is never opened
// for writing (a link to a file, a pipe, a device or a folder is replaced by
// the new file and what it pointed to stays as it was). A file replaced keeps
// its owner, group and permissions where the writer may give them
// (ReplacedFile.h). Then it waits until the disk has the
// folder's new name too, so that the replacement survives a power cut (a run
// of many files leaves that to its FolderSyncBatch, which syncs each folder
// once at the run's end). Any
// failure before the replacement (a full disk, a file-size limit, a lost
// network folder, a folder that cannot be written) leaves the earlier target
// as it was, removes the temporary file and keeps the reason in the
// program's words; nothing more is written after it. A disk that refuses the
// folder's sync after the replacement fails the commit too, and says so: the
// new file is in place, but may not survive a power cut. A file not
// committed is discarded when closed or destroyed.
//
// It is a device, so that writers of their own (a PDF writer, a text
// stream) can write through it: small writes are gathered and handed to the
// disk in large pieces; a large write goes straight through.
//
//     AtomicFile file(path);
//     if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
//         throw FileError(file.errorMessage());
class AtomicFile : public QIODevice {
public:
    explicit AtomicFile(QString target);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; only WriteOnly is taken. False (with the
    // reason) when it cannot be created.
    bool open(OpenMode mode) override;
    // Writes what is gathered, syncs, replaces the target and syncs its
    // folder. False when any of it failed, or an earlier write had: the
    // target is then the earlier one (but for a failed sync of the folder)
    // and the temporary file is gone.
    bool commit();
    // Discards the file when it was not committed (the target stays).
    void close() override;
    bool isSequential() const override { return true; }

    const QString& target() const { return m_target; }
    bool failed() const { return !m_reason.isEmpty(); }
    // Why it failed, a sentence ("Não há espaço no disco."); empty while
    // nothing has.
    const QString& reason() const { return m_reason; }
    // "Não foi possível gravar o arquivo "<target>". <reason>" ("criar" when
    // the temporary file could not be made for a new target; a target that
    // is there in a folder that takes no new file names the folder; one this
    // user may not write says whose it is or that it is read-only, and what
    // to do, ReplacedFile.h); when the
    // target was replaced but its folder's sync refused, "O arquivo
    // "<target>" foi gravado, mas o disco não confirmou a gravação da pasta
    // ..." (UnconfirmedFolderText.h); empty while nothing has failed.
    QString errorMessage() const;
    // True when the commit replaced the target but the disk refused the sync
    // of its folder.
    bool replacedUnconfirmed() const { return failed() && m_failedStep == Step::Confirm; }
    // That failure said of `done` ("O arquivo "<source>" foi copiado para
    // "<target>""); empty for any other outcome.
    QString unconfirmedMessage(const QString& done) const;

    // Hands the bytes straight to the temporary file, past the gathered
    // ones (of which there must be none): for a writer that writes on a
    // thread of its own while this file is left alone (the data packets).
    // False once a write has failed.
    bool writeDirect(const char* data, qint64 size);
    // The temporary file's descriptor (-1 when not open).
    int handle() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum class Step { Create, Write, Confirm };
    bool flushGathered();
    void fail(Step step, const QString& reason);
    void discard();

    QString m_target;
    TemporaryBeside m_temporary;
    std::unique_ptr<QFile> m_file;   // the temporary file, as a device
    std::vector<char> m_gathered;
    QString m_reason;
    Step m_failedStep = Step::Write;
    QString m_unconfirmedFolder;          // the folder whose sync was refused
    std::error_code m_unconfirmedError;   // and why
    FileSink m_sink;
};

// What a file operation came to: done, or its failure in the program's words.
class [[nodiscard]] FileOutcome {
public:
    FileOutcome() = default;   // done
    static FileOutcome failure(QString message, QString reason)
    {
        FileOutcome o;
        o.m_message = std::move(message);
        o.m_reason = std::move(reason);
        return o;
    }
    bool ok() const { return m_message.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // The failure naming the file and the reason; empty when done.
    const QString& message() const { return m_message; }
    // The reason alone, a sentence ("Não há espaço no disco.").
    const QString& reason() const { return m_reason; }

private:
    QString m_message;
    QString m_reason;
};

// `bytes` as the whole of the file `path`, through an AtomicFile.
FileOutcome writeFileAtomically(const QString& path, QByteArrayView bytes);
// A copy of `source` as the file `target`, through an AtomicFile (a copy
// of a file onto itself keeps it). The source is read through the one read
// path (platform/os/FileReading.h): one that is no regular file (a folder, a
// pipe, a device) is refused without a wait on it. The failure
// reads "Não foi possível copiar o arquivo "<source>" para "<target>".
// <reason>"; a copy in place whose folder's sync the disk refused, "O arquivo
// "<source>" foi copiado para "<target>", mas o disco não confirmou ...".
FileOutcome copyFileAtomically(const QString& source, const QString& target);
// Gives the file `from` the name `to` in one step, in place of a file of
// that name; both in one folder (or one disk). The folders are synced
// afterwards, as after a commit; a refused sync reads "O arquivo "<from>" foi
// renomeado para "<to>", mas o disco não confirmou a gravação da pasta ...".
FileOutcome renameFile(const QString& from, const QString& to);
