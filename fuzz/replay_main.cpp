// Runs the fuzz target's entry point over files instead of generated input:
// each argument is a file or a folder whose files (not its sub-folders) are
// fed one by one to LLVMFuzzerTestOneInput, in name order. A failed check of
// the entry point aborts; a file that cannot be read, or no file at all,
// fails the run. A file whose name starts with "refused-" is a packet the
// reader must refuse whole, one whose name starts with "valid-" a packet it
// must load: either one read otherwise fails the run too.
#include "platform/data/Packet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size);

namespace {

// Whether the bytes load as a packet (PacketError: they do not, and why is
// told on the standard error).
bool loads(const QByteArray& bytes)
{
    data::RecordSet rs;
    try {
        data::Packet::fromBytes(bytes, rs);
    } catch (const data::PacketError& e) {
        std::fprintf(stderr, "  %s\n", e.message().toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << path;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argc > 0 ? argv[0] : "packet_reader_replay");
        return 2;
    }
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::printf("%s (%lld bytes)\n", qPrintable(QFileInfo(path).fileName()), static_cast<long long>(bytes.size()));
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(QStringLiteral("refused-")) && loads(bytes)) {
            std::fprintf(stderr, "%s was read, but must be refused\n", qPrintable(path));
            return 1;
        }
        if (name.startsWith(QStringLiteral("valid-")) && !loads(bytes)) {
            std::fprintf(stderr, "%s was refused, but must be read\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
