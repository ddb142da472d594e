// Data packet writing and reading at the size of the largest court files:
// 1,000,000 rows of 20 text columns. The writer is compared with writing the
// same number of bytes to a new file with a plain fwrite loop followed by
// fdatasync, since a packet is saved through a temporary file that is flushed
// to disk before it replaces the old one: the target holds against that loop;
// the loop without fdatasync is shown beside it. Last, the
// reader on packets of 100,000 to 1,600,000 columns and on rows of as many
// attributes, whose time per item must not grow with their number.
//
//   build/bench/packet [--rows N] [--runs R] [--wide] [--sizes N,...]
//
// "--wide" runs only the wide packets; "--sizes N,M" (or "--wide N,M") gives
// their sizes. Each figure is the median of the runs with their range; the
// ratios are taken within each run. The packets are written in the system's
// temporary folder (TMPDIR): at the default size, two of about 634 MB each
// at once. A median that misses its target, a packet read back unequal or a
// wide packet read in more than linear time end it with exit code 1.
#include "bench/BenchSupport.h"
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

constexpr int DefaultRows = 1000000;
constexpr int Columns = 20;
// The targets: the writer keeps at least this share of the speed of a plain
// fwrite loop that makes its file as durable (fdatasync before it closes, as
// the writer's atomic file does), and the reader reads at least this many MB
// a second.
constexpr double MinWriterShare = 0.5;
constexpr double MinReadMBs = 50.0;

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

// Seconds to read the packet (refused or not), once per run; the record set
// is let go outside the clock.
bench::Spread readTimes(const QByteArray& bytes, int runs, bool& refused)
{
    bench::Spread times;
    refused = false;
    for (int run = 0; run < runs; ++run) {
        RecordSet rs;
        QElapsedTimer t;
        t.start();
        try {
            Packet::fromBytes(bytes, rs);
        } catch (const std::exception&) {
            refused = true;
        }
        times.add(seconds(t));
    }
    return times;
}

// Seconds to scan the same bytes once, byte after byte, counting quotes: the
// least any reader of them costs. Once per run.
bench::Spread scanTimes(const QByteArray& bytes, int runs)
{
    bench::Spread times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        std::size_t quotes = 0;
        for (const char c : bytes) quotes += c == '"';
        volatile std::size_t sink = quotes;
        (void)sink;
        times.add(seconds(t));
    }
    return times;
}

// The reader on hostile wide packets, at each size: a packet of N columns
// (N FIELD elements and one row of N attributes) and a packet whose one row
// carries N attributes of no column. The reader must stay linear: its time per
// item, over the time per item of a plain scan of the same bytes, may grow by
// at most kMaxGrowth from the smallest N to the largest (the fastest of the
// runs: other work on a busy machine only adds to a run, and one slow run of
// the largest packet is no sign of a reader that grows faster than linear).
// A limit in seconds would say more about the machine than about the reader;
// the scan takes the machine's own speed out of the ratio. The limit leaves
// room for what the reader does not control: the record set of the smallest
// packet is built in memory the run before gave back, while that of the
// largest (hundreds of megabytes) is new memory each time, which the system
// clears page by page. A reader that compares or hashes names at random
// places of a growing table goes well past it.
constexpr double kMaxGrowth = 1.75;

int wideFiles(const QList<int>& sizes, int runs)
{
    struct Shape {
        const char* name;
        QByteArray (*make)(int);
        std::vector<double> perItem, scanPerItem;
    };
    Shape shapes[] = {{"columns", manyColumns, {}, {}}, {"attributes of one row", wideRow, {}, {}}};
    std::printf("packet reader, wide packets, median [min-max] of %d runs:\n", runs);
    for (Shape& shape : shapes) {
        std::printf("  %s:\n", shape.name);
        for (const int n : sizes) {
            const QByteArray bytes = shape.make(n);
            bool refused = false;
            const bench::Spread read = readTimes(bytes, runs, refused);
            const bench::Spread scan = scanTimes(bytes, runs);
            shape.perItem.push_back(read.min() / n);
            shape.scanPerItem.push_back(scan.min() / n);
            std::printf("    N = %8d  %s s  %s ns per item  (scan of the bytes %s ns per item)  %s\n", n,
                        read.text(3).c_str(), read.scaled(1e9 / n).text(1).c_str(),
                        scan.scaled(1e9 / n).text(1).c_str(), refused ? "REFUSED" : "read");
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
        std::printf("  %-22s time per item (fastest runs), N = %d against N = %d, over the scan's: %5.2f (limit %.2f)  %s\n", shape.name,
                    sizes.back(), sizes.front(), growth, kMaxGrowth, ok ? "ok" : "fails");
        failures += ok ? 0 : 1;
    }
    return failures ? 1 : 0;
}

const QList<int> kWideSizes = {100000, 400000, 1600000};

struct Options {
    int rows = DefaultRows;
    int runs = 3;
    bool wideOnly = false;
    QList<int> sizes = kWideSizes;
};

// Sizes "N,M,..." (positive whole numbers), smallest first; empty when none.
QList<int> sizesOf(const QString& text)
{
    QList<int> sizes;
    for (const QString& n : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (n.toInt() > 0) sizes.append(n.toInt());
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"));
        if (a == QLatin1String("--wide")) {
            o.wideOnly = true;
            if (hasValue && !sizesOf(args[i + 1]).isEmpty()) o.sizes = sizesOf(args[++i]);
        } else if (a == QLatin1String("--sizes") && hasValue) {
            if (const QList<int> sizes = sizesOf(args[++i]); !sizes.isEmpty()) o.sizes = sizes;
        } else if (a == QLatin1String("--rows") && hasValue) {
            o.rows = std::max(1, args[++i].toInt());
        } else if (a == QLatin1String("--runs") && hasValue) {
            o.runs = std::max(1, args[++i].toInt());
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    if (o.wideOnly)
        return wideFiles(o.sizes, o.runs);

    QTemporaryDir dir;
    const QString path = dir.filePath("PACOTE.XML");

    QList<FieldDef> fields;
    for (int c = 0; c < Columns; ++c) fields.append(FieldDef::text(QStringLiteral("COLUNA_%1").arg(c + 1, 2, 10, QLatin1Char('0')), 60));
    RecordSet rs(fields);
    rs.setLogChanges(false);

    QElapsedTimer t;
    t.start();
    QList<Value> row(Columns);
    for (int r = 0; r < o.rows; ++r) {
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

    // The runs of the writer and of the plain loop take turns. Every run
    // writes a new file, after the files of the run before have been deleted
    // and the disk has settled.
    const QString rawPath = dir.filePath("RAW.BIN");
    const QString newPath = dir.filePath("NOVO.XML");
    auto settle = [&] {
        QFile::remove(newPath);
        QFile::remove(rawPath);
        ::sync();
    };
    Packet::save(rs, path, Packet::Encoding::Utf8);   // kept for reading back below
    const qint64 bytes = QFile(path).size();
    const double mb = double(bytes) / 1e6;
    bench::Spread write, format, raw, rawSync, writeRate, formatRate, rawRate, rawSyncRate, writerShare,
        writerShareUnsynced;
    for (int run = 0; run < o.runs; ++run) {
        settle();
        t.restart();
        Packet::save(rs, newPath, Packet::Encoding::Utf8);
        const double w = seconds(t);
        settle();
        const double r = rawWrite(rawPath, bytes, false);
        settle();
        const double synced = rawWrite(rawPath, bytes, true);
        settle();
        t.restart();
        std::size_t formatted = 0;
        detail::writePacket(rs, true, [&](const char*, std::size_t n) { formatted += n; });
        const double f = seconds(t);
        write.add(w);
        raw.add(r);
        rawSync.add(synced);
        format.add(f);
        writeRate.add(mb / w);
        rawRate.add(mb / r);
        rawSyncRate.add(mb / synced);
        formatRate.add(mb / f);
        writerShare.add(synced / w);
        writerShareUnsynced.add(r / w);
    }

    bench::Spread read, readRate;
    bool same = true;
    for (int run = 0; run < o.runs; ++run) {
        RecordSet back;
        t.restart();
        Packet::load(path, back);
        const double took = seconds(t);
        read.add(took);
        readRate.add(mb / took);
        same = same && back.recordCount() == o.rows && back.value(o.rows - 1, 2) == rs.value(o.rows - 1, 2);
    }

    const bool writerOk = writerShare.median() >= MinWriterShare;
    const bool readerOk = readRate.median() >= MinReadMBs;
    std::printf("packet: %d rows x %d text columns, %.1f MB (UTF-8 form), median [min-max] of %d runs\n", o.rows,
                Columns, mb, o.runs);
    std::printf("  filling the record set        %.2f s\n", build);
    std::printf("  Packet::save (with fdatasync) %s s  %s MB/s\n", write.text(2).c_str(), writeRate.text(1).c_str());
    std::printf("  formatting only (no file)     %s s  %s MB/s\n", format.text(2).c_str(), formatRate.text(1).c_str());
    std::printf("  fwrite loop, same bytes       %s s  %s MB/s\n", raw.text(2).c_str(), rawRate.text(1).c_str());
    std::printf("  fwrite loop + fdatasync       %s s  %s MB/s\n", rawSync.text(2).c_str(), rawSyncRate.text(1).c_str());
    std::printf("  writer / (fwrite + fdatasync) %s   (target >= %.1f, same durability as the writer)  %s\n",
                writerShare.text(2).c_str(), MinWriterShare, writerOk ? "ok" : "fails");
    std::printf("  writer / fwrite               %s   (a loop that leaves its bytes in the page cache)\n",
                writerShareUnsynced.text(2).c_str());
    std::printf("  Packet::load                  %s s  %s MB/s  (target >= %.0f MB/s)  %s\n", read.text(2).c_str(),
                readRate.text(1).c_str(), MinReadMBs, readerOk ? "ok" : "fails");
    std::printf("  read back equal: %s\n", same ? "yes" : "NO");
    std::fflush(stdout);
    const int wide = wideFiles(o.sizes, o.runs);
    return same && writerOk && readerOk && wide == 0 ? 0 : 1;
}
