#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <span>

class QFile;
class QFileDevice;

// The one way the program opens and reads a file, the counterpart of
// AtomicFile for the files it writes.
//
// The file is opened without waiting and looked at through the opened
// handle: something that is no regular file (a pipe, whose opening waits for
// a writer, a device that never ends, a folder) is refused with what it is,
// and a file that is not there is said as not found in its folder. The read
// goes to the size the file had when it was opened and then checks that it
// ends there: a file that another program shortens or lengthens meanwhile is
// refused, never read as a part of itself.
//
//     QFile file;
//     if (const QString reason = openForReading(file, path); !reason.isEmpty())
//         ...   // "Não é um arquivo comum: é um pipe (FIFO)."

// What kept a file from being opened, for a caller that says it in words of
// its own.
struct OpenRefusal {
    int osError = 0;   // the system's error number; 0 for none
    QString kind;      // what is there when it is no regular file ("um pipe (FIFO)", "uma pasta")
};

// Opens `path` in `file` (not open) for reading, unbuffered, at its start.
// Empty when it is open; else why not, a sentence: "Arquivo não encontrado
// na pasta "<folder>".", "Não é um arquivo comum: é um pipe (FIFO).",
// "Existe uma pasta com esse nome.", the system's reason ("Permissão
// negada."); `refusal`, when given, then tells what the sentence says.
[[nodiscard]] QString openForReading(QFile& file, const QString& path, OpenRefusal* refusal = nullptr);

// How the read of a file to its end came out.
struct ReadEnd {
    enum class Kind {
        Whole,         // every byte, and the file ends where it ended when opened
        Failed,        // the system refused a read: `reason` says why
        ChangedSize,   // the file is not of the size it had when opened
    };
    Kind kind = Kind::Whole;
    qint64 at = 0;   // the bytes read before a failure
    QString reason;   // Failed: the system's reason, a sentence

    explicit operator bool() const { return kind == Kind::Whole; }
    // Why the read came to nothing, a sentence; empty for a whole read.
    QString sentence() const;
};

// Reads `file` from its start to its end, `size` bytes (its size when it
// was opened), in pieces: `room(at)` tells where the bytes from `at` on go
// (at least one byte of room), and `took`, when given, is handed each
// piece read. Then the file must end there and still be of that size.
ReadEnd readToEnd(QFileDevice& file, qint64 size, const std::function<std::span<char>(qint64 at)>& room,
                  const std::function<void(const char* data, qint64 size)>& took = {});
// The same into `to`, room for `size` bytes.
ReadEnd readToEnd(QFileDevice& file, char* to, qint64 size);
// The same, each piece handed to `took` (a digest, a comparison, a copy).
ReadEnd readInPieces(QFileDevice& file, const std::function<void(const char* data, qint64 size)>& took);

// True while `file` (a file of the disk) is still of `size` bytes.
bool sizeUnchanged(const QFileDevice& file, qint64 size);

// The failure of a read meant for a file of at most `maxSize` bytes.
QString tooLargeSentence();

// The most a file of settings holds (an ini file, the parameter file, a lock
// file's record): a file larger than this is no such file, and is refused
// before it is read.
constexpr qint64 SettingsFileMaxSize = qint64(1) << 20;
// The refusal of a file of `size` bytes meant to hold at most `maxSize`:
// "O arquivo tem 268.435.456 bytes; um arquivo deste tipo não passa de
// 1.048.576 bytes."
QString tooLargeSentence(qint64 size, qint64 maxSize);
// The failure of a read of a file of `size` bytes for which there was no
// memory: "Não há memória suficiente para ler o arquivo (268.435.456 bytes)."
QString noMemorySentence(qint64 size);
// A count of bytes as the messages write it: "268.435.456".
QString byteCountText(qint64 size);
