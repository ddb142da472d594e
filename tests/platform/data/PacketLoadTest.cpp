#include "tests/platform/data/PacketSupport.h"

#include "platform/data/FileBytes.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

using namespace data;

namespace {

const char* const ChangedSizeMessage = "o arquivo mudou de tamanho durante a leitura; outro programa pode estar gravando nele. "
                                       "Tente de novo quando ele terminar.";

// A packet of `rows` rows of one text column, "linha 0" to "linha N-1".
QByteArray packetOfRows(int rows)
{
    QByteArray b = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                   "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (int r = 0; r < rows; ++r) b += "<ROW T=\"linha " + QByteArray::number(r) + "\"/>";
    return b + "</ROWDATA></DATAPACKET>";
}

bool writeLoadFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that another program is writing: the read meets its end before the
// program is done, and the rest comes right after, by the time the size of
// the file has been asked for `growAtLook` times since.
class FileStillBeingWritten : public QFile {
public:
    FileStillBeingWritten(const QString& path, QByteArray rest, int growAtLook)
        : QFile(path), m_rest(std::move(rest)), m_growAtLook(growAtLook)
    {
    }
    qint64 size() const override
    {
        if (m_metEnd && ++m_looks == m_growAtLook) {
            QFile writer(fileName());
            if (writer.open(QIODevice::Append)) writer.write(m_rest);
        }
        return QFile::size();
    }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 n = QFile::readData(data, most);
        if (n == 0) m_metEnd = true;
        return n;
    }

private:
    QByteArray m_rest;
    int m_growAtLook;
    bool m_metEnd = false;
    mutable int m_looks = 0;
};

} // namespace

// The size is taken, then another program shortens or lengthens the file
// before it has been read whole: the read is refused, whichever chunk the
// change falls in. A file that kept its size reads whole.
TEST(PacketLoad, AFileThatChangesSizeAfterItsSizeWasTakenIsRefused)
{
    const QDir dir(testsupport::tempDir("packet-load"));
    const QString path = dir.filePath("PACOTE.XML");
    QByteArray bytes(qsizetype(9) << 20, 'x');   // more than one chunk of reading
    for (qsizetype i = 0; i < bytes.size(); i += 4093) bytes[i] = char('a' + i % 26);
    const struct {
        const char* what;
        qint64 newSize;   // -1: unchanged
    } cases[] = {
        {"unchanged", -1},
        {"shortened within the first chunk", 1000},
        {"shortened within the last chunk", bytes.size() - 1},
        {"emptied", 0},
        {"lengthened", bytes.size() + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeLoadFile(path, bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const qint64 size = file.size();
        if (c.newSize >= 0) {
            ASSERT_TRUE(QFile(path).resize(c.newSize));
        }
        try {
            const detail::FileBytes read = detail::readFileBytes(file, size);
            EXPECT_LT(c.newSize, 0) << "read";
            EXPECT_TRUE(QByteArrayView(read.data(), qsizetype(read.size())) == bytes);
        } catch (const PacketError& e) {
            EXPECT_GE(c.newSize, 0) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(ChangedSizeMessage));
        }
    }
}

// Another program cuts a large packet short and writes its end back, over
// and over, while the packet is loaded: each load reads the whole packet or
// is refused with a PacketError; none faults the program or reads fewer rows.
TEST(PacketLoad, APacketShortenedWhileItIsLoadedIsReadWholeOrRefused)
{
    const QDir dir(testsupport::tempDir("packet-load"));
    const QString path = dir.filePath("GRANDE.XML");
    const int rows = 300000;
    const QByteArray bytes = packetOfRows(rows);
    ASSERT_TRUE(writeLoadFile(path, bytes));

    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return;
        const qint64 cut = bytes.size() / 2;
        while (!stop.load()) {
            file.resize(cut);
            file.seek(cut);
            file.write(bytes.constData() + cut, bytes.size() - cut);
        }
    });
    for (int load = 0; load < 20; ++load) {
        RecordSet rs;
        try {
            Packet::load(path, rs);
            EXPECT_EQ(rs.recordCount(), rows);
            if (rs.recordCount() == rows) {
                EXPECT_EQ(rs.value(rows - 1, 0).asText(), QStringLiteral("linha %1").arg(rows - 1));
            }
        } catch (const PacketError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao fazer a leitura do arquivo XML"))) << e.message().toStdString();
        }
    }
    stop = true;
    cutter.join();

    RecordSet after;
    Packet::load(path, after);
    EXPECT_EQ(after.recordCount(), rows);
}

// The read meets the end of a file that another program has not finished
// writing (here cut right after "B="), and the file grows once the read is
// done: before the bytes are parsed, or only while they are. Either way the
// file is refused saying that it changed while it was read, not as a broken
// packet ("atributo B sem aspas"), and the record set keeps what it held.
TEST(PacketLoad, AFileThatGrowsBackAfterTheReadMetItsEndIsRefusedAsChanged)
{
    const QDir dir(testsupport::tempDir("packet-load"));
    const QString path = dir.filePath("ESCRITO.XML");
    QByteArray bytes = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                       "<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i4\"/></FIELDS><PARAMS/>"
                       "</METADATA><ROWDATA>";
    for (int r = 0; r < 1000; ++r) bytes += "<ROW A=\"" + QByteArray::number(r) + "\" B=\"" + QByteArray::number(r) + "\"/>";
    bytes += "</ROWDATA></DATAPACKET>";
    const qsizetype cut = bytes.indexOf("B=", bytes.size() / 2) + 2;
    for (int look : {1, 2}) {
        SCOPED_TRACE(look);
        ASSERT_TRUE(writeLoadFile(path, bytes.left(cut)));
        FileStillBeingWritten file(path, bytes.mid(cut), look);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::load(file, rs);
            ADD_FAILURE() << "read, " << rs.recordCount() << " rows";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(), QStringLiteral("Erro ao fazer a leitura do arquivo XML \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(path), QString::fromUtf8(ChangedSizeMessage)).toStdString());
        }
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
        file.close();
        RecordSet whole;
        Packet::load(path, whole);
        EXPECT_EQ(whole.recordCount(), 1000);
    }
}

// Every refusal of a packet loaded by its path names the file, the user's
// only way to find which one is at fault: opened through its descriptor, the
// file knows no name of its own.
TEST(PacketLoad, EveryRefusalOfAFileLoadedByItsPathNamesIt)
{
    const QDir dir(testsupport::tempDir("packet-load-named"));
    const QString path = dir.filePath("BANCO.XML");
    const struct {
        const char* what;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {"an empty file", {}, "Arquivo XML inválido: o arquivo não começa com \"<\": está vazio"},
        {"a file cut short", packetOfRows(3).left(packetOfRows(3).indexOf("linha 2")),
         "Arquivo XML inválido: o arquivo termina antes do fim do pacote, depois da linha 2"},
        {"a nested record set", packetOfRows(0).replace("fieldtype=\"string\"", "fieldtype=\"nested\""),
         QStringLiteral("Arquivo XML não suportado: a coluna T, na posição %1 (contada a partir de 0), guarda um conjunto de "
                        "registros aninhado, e conjuntos de registros aninhados não são suportados")
             .arg(packetOfRows(0).indexOf("<FIELD "))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeLoadFile(path, c.bytes));
        RecordSet rs;
        try {
            Packet::load(path, rs);
            ADD_FAILURE() << "read";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(), QStringLiteral("Erro ao fazer a leitura do arquivo XML \"%1\": %2")
                                                     .arg(QDir::toNativeSeparators(path), c.reason)
                                                     .toStdString());
        }
    }
}
