// Data packet writing and reading at the size of the largest court files:
// 1,000,000 rows of 20 text columns. The writer is compared with writing the
// same number of bytes to a new file with a plain fwrite loop, and, since a
// packet is saved through a temporary file that is flushed to disk before it
// replaces the old one, also with that loop followed by fdatasync. Last, the
// reader on packets of 100,000 to 1,600,000 columns and on rows of as many
// attributes, whose time per item must not grow with their number ("--wide"
// runs only these; "--wide N,M" at the sizes given).
#include "platform/data/Packet.h"
#include "platform/data/PacketWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace data;

namespace {

constexpr int Rows = 1000000;
constexpr int Columns = 20;

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

double rawWrite(const QString& path, qint64 bytes, bool sync)
{
    std::vector<char> buffer(std::size_t(1) << 20, 'x');
    QElapsedTimer t;
    t.start();
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) return 0;
    for (qint64 left = bytes; left > 0;) {
        const std::size_t n = std::size_t(std::min<qint64>(left, qint64(buffer.size())));
        std::fwrite(buffer.data(), 1, n, f);
        left -= qint64(n);
    }
    std::fflush(f);
    if (sync) fdatasync(fileno(f));
    std::fclose(f);
    return seconds(t);
}

// A packet of `columns` text columns and one row holding each of them.
QByteArray manyColumns(int columns)
{
    QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int c = 0; c < columns; ++c) b += "<FIELD attrname=\"C" + QByteArray::number(c) + "\" fieldtype=\"string\" WIDTH=\"5\"/>";
    b += "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW";
    for (int c = 0; c < columns; ++c) b += " C" + QByteArray::number(c) + "=\"x\"";
    b += "/></ROWDATA></DATAPACKET>";
    return b;
}

// A packet of one column whose one row carries `attributes` attributes.
QByteArray wideRow(int attributes)
{
    QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                   "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW";
    for (int a = 0; a < attributes; ++a) b += " X" + QByteArray::number(a) + "=\"1\"";
    b += "/></ROWDATA></DATAPACKET>";
    return b;
}

// Seconds to read the packet (refused or not), the best of three; the
// record set is let go outside the clock.
double readTime(const QByteArray& bytes, bool& refused)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        RecordSet rs;
        refused = false;
        QElapsedTimer t;
        t.start();
        try {
            Packet::fromBytes(bytes, rs);
        } catch (const std::exception&) {
            refused = true;
        }
        best = std::min(best, seconds(t));
    }
    return best;
}

// Seconds to scan the same bytes once, byte after byte, counting quotes: the
// least any reader of them costs. The best of three.
double scanTime(const QByteArray& bytes)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        std::size_t quotes = 0;
        for (const char c : bytes) quotes += c == '"';
        volatile std::size_t sink = quotes;
        (void)sink;
        best = std::min(best, seconds(t));
    }
    return best;
}

// The reader on hostile wide packets, at each size: a packet of N columns
// (N FIELD elements and one row of N attributes) and a packet whose one row
// carries N attributes of no column. The reader must stay linear: its time per
// item, over the time per item of a plain scan of the same bytes, may grow by
// at most kMaxGrowth from the smallest N to the largest. A limit in seconds
// would say more about the machine than about the reader; the scan takes
// the machine's own speed out of the ratio. The limit leaves room for what
// the reader does not control: the record set of the smallest packet is built
// in memory the run before gave back, while that of the largest (hundreds of
// megabytes) is new memory each time, which the system clears page by page.
// A reader that compares or hashes names at random places of a growing table
// goes well past it.
constexpr double kMaxGrowth = 1.75;

int wideFiles(const QList<int>& sizes)
{
    struct Shape {
        const char* name;
        QByteArray (*make)(int);
        std::vector<double> perItem, scanPerItem;
    };
    Shape shapes[] = {{"columns", manyColumns, {}, {}}, {"attributes of one row", wideRow, {}, {}}};
    for (Shape& shape : shapes) {
        std::printf("  %s:\n", shape.name);
        for (const int n : sizes) {
            const QByteArray bytes = shape.make(n);
            bool refused = false;
            const double read = readTime(bytes, refused);
            const double scan = scanTime(bytes);
            shape.perItem.push_back(read / n);
            shape.scanPerItem.push_back(scan / n);
            std::printf("    N = %8d  %7.3f s  %7.1f ns per item  (scan of the bytes %6.1f ns per item)  %s\n", n, read,
                        read / n * 1e9, scan / n * 1e9, refused ? "REFUSED" : "read");
            if (refused) return 1;
        }
    }
    if (sizes.size() < 2) {
        std::printf("  (one size: no check of linearity; give two or more)\n");
        return 0;
    }
    int failures = 0;
    for (const Shape& shape : shapes) {
        const double growth = (shape.perItem.back() / shape.perItem.front()) / (shape.scanPerItem.back() / shape.scanPerItem.front());
        const bool ok = growth <= kMaxGrowth;
        std::printf("  %-22s time per item, N = %d against N = %d, over the scan's: %5.2f (limit %.2f)  %s\n", shape.name,
                    sizes.back(), sizes.front(), growth, kMaxGrowth, ok ? "ok" : "FAILS");
        failures += ok ? 0 : 1;
    }
    return failures ? 1 : 0;
}

const QList<int> kWideSizes = {100000, 400000, 1600000};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "--wide [N,N,...]": only the wide packets, at the sizes given (by
    // default 100,000, 400,000 and 1,600,000), smallest first.
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--wide")); i >= 0) {
        QList<int> sizes;
        if (i + 1 < args.size())
            for (const QString& n : args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (n.toInt() > 0) sizes.append(n.toInt());
        if (sizes.isEmpty()) sizes = kWideSizes;
        std::sort(sizes.begin(), sizes.end());
        std::printf("packet reader, wide packets:\n");
        return wideFiles(sizes);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("PACOTE.XML");

    QList<FieldDef> fields;
    for (int c = 0; c < Columns; ++c) fields.append(FieldDef::text(QStringLiteral("COLUNA_%1").arg(c + 1, 2, 10, QLatin1Char('0')), 60));
    RecordSet rs(fields);
    rs.setLogChanges(false);

    QElapsedTimer t;
    t.start();
    QList<Value> row(Columns);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            switch (c % 5) {
            case 0: row[c] = Value(QString::number(r)); break;
            case 1: row[c] = Value(QStringLiteral("%1.%2").arg(r % 9973).arg(c)); break;
            case 2: row[c] = Value(QStringLiteral("Ação de manutenção %1").arg(r % 1000)); break;
            case 3: row[c] = Value(QStringLiteral("20%1-05-31").arg(r % 90 + 10)); break;
            default: row[c] = Value(QStringLiteral("FORNECEDOR & FILHOS \"LTDA\" %1").arg(r % 577)); break;
            }
        }
        rs.appendRecord(row);
    }
    const double build = seconds(t);

    // Each figure is the best of three runs, the runs of the writer and of
    // the plain loop taking turns. Every run writes a new file, after the
    // files of the run before have been deleted and the disk has settled.
    double write = 1e9, raw = 1e9, rawSync = 1e9, format = 1e9;
    qint64 bytes = 0;
    const QString rawPath = dir.filePath("RAW.BIN");
    const QString newPath = dir.filePath("NOVO.XML");
    auto settle = [&] {
        QFile::remove(newPath);
        QFile::remove(rawPath);
        ::sync();
    };
    Packet::save(rs, path, Packet::Encoding::Utf8);   // kept for reading back below
    bytes = QFile(path).size();
    for (int run = 0; run < 3; ++run) {
        settle();
        t.restart();
        Packet::save(rs, newPath, Packet::Encoding::Utf8);
        write = std::min(write, seconds(t));
        settle();
        raw = std::min(raw, rawWrite(rawPath, bytes, false));
        settle();
        rawSync = std::min(rawSync, rawWrite(rawPath, bytes, true));
        settle();
        t.restart();
        std::size_t formatted = 0;
        detail::writePacket(rs, true, [&](const char*, std::size_t n) { formatted += n; });
        format = std::min(format, seconds(t));
    }
    const double mb = double(bytes) / 1e6;

    double read = 1e9;
    bool same = true;
    for (int run = 0; run < 3; ++run) {
        RecordSet back;
        t.restart();
        Packet::load(path, back);
        read = std::min(read, seconds(t));
        same = same && back.recordCount() == Rows && back.value(Rows - 1, 2) == rs.value(Rows - 1, 2);
    }

    std::printf("packet: %d rows x %d text columns, %.1f MB (UTF-8 form)\n", Rows, Columns, mb);
    std::printf("  filling the record set        %7.2f s\n", build);
    std::printf("  Packet::save (with fdatasync) %7.2f s  %8.1f MB/s\n", write, mb / write);
    std::printf("  formatting only (no file)     %7.2f s  %8.1f MB/s\n", format, mb / format);
    std::printf("  fwrite loop, same bytes       %7.2f s  %8.1f MB/s\n", raw, mb / raw);
    std::printf("  fwrite loop + fdatasync       %7.2f s  %8.1f MB/s\n", rawSync, mb / rawSync);
    std::printf("  writer / fwrite               %7.2f   (target >= 0.5)\n", raw / write);
    std::printf("  writer / (fwrite + fdatasync) %7.2f   (same durability as the writer)\n", rawSync / write);
    std::printf("  Packet::load                  %7.2f s  %8.1f MB/s  (target >= 50 MB/s)\n", read, mb / read);
    std::printf("  read back equal: %s\n", same ? "yes" : "NO");
    std::printf("packet reader, wide packets:\n");
    const int wide = wideFiles(kWideSizes);
    return same && wide == 0 ? 0 : 1;
}
