#include "tests/platform/data/PacketSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

using namespace data;
using namespace recordstest;

namespace {

const QByteArray Fields = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"T\" fieldtype=\"string\" "
                          "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";

QByteArray withRow(const QByteArray& declaration, const QByteArray& value)
{
    return declaration + Fields + "<ROW T=\"" + value + "\"/></ROWDATA></DATAPACKET>";
}

QString readText(const QByteArray& bytes)
{
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    return rs.value(0, 0).asText();
}

} // namespace

TEST(PacketReader, ChoosesTheEncodingFromMarkAndDeclaration)
{
    const QByteArray utf8Decl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
    const QByteArray ansiDecl = "<?xml version=\"1.0\" standalone=\"yes\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    // Declared UTF-8 (any case) and valid: UTF-8.
    EXPECT_EQ(readText(withRow(utf8Decl, "A\xC3\xA7\xC3\xA3o")), QStringLiteral("Ação"));
    // No encoding: the ANSI code page.
    EXPECT_EQ(readText(withRow(ansiDecl, "A\xE7\xE3o")), QStringLiteral("Ação"));
    // A byte-order mark makes it UTF-8 whatever the declaration says; blanks may lead.
    EXPECT_EQ(readText(bom + " \r\n" + withRow(ansiDecl, "A\xC3\xA7\xC3\xA3o")), QStringLiteral("Ação"));
    // No declaration at all.
    EXPECT_EQ(readText(withRow({}, "x")), "x");
    // A character that Windows-1252 lacks is replaced.
    EXPECT_EQ(readText(withRow(utf8Decl, "\xE4\xB8\xAD-&#x4E2D;")), "?-?");
}

// A file that says it is UTF-8 but holds a byte that is not UTF-8 is refused,
// naming the byte and its offset, instead of being read whole in Windows-1252
// ("Câmara" would become "CÃ¢mara" in every row).
TEST(PacketReader, DeclaredUtf8WithAnInvalidByteIsRefusedNamingTheByte)
{
    const QByteArray utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    const qsizetype valueAt = utf8Decl.size() + Fields.size() + qsizetype(sizeof "<ROW T=\"") - 1;
    const struct {
        const char* what;
        QByteArray bytes;
        const char* byte;
        qsizetype offset;
    } cases[] = {
        // "Câmara" well written, then one Windows-1252 byte.
        {"one stray byte", withRow(utf8Decl, "C\xC3\xA2mara \xE9"), "0xE9", valueAt + 8},
        {"all Windows-1252", withRow(utf8Decl, "A\xE7\xE3o"), "0xE7", valueAt + 1},
        {"a sequence cut short", withRow(utf8Decl, "C\xC3mara"), "0xC3", valueAt + 1},
        {"an overlong form", withRow(utf8Decl, "\xC0\xAF"), "0xC0", valueAt},
        {"an encoded surrogate", withRow(utf8Decl, "\xED\xA0\x80"), "0xED", valueAt},
        {"marked but not UTF-8", bom + withRow(utf8Decl, "\xE9"), "0xE9", 3 + valueAt},
        {"marked, no declaration", bom + withRow({}, "x\xFF"), "0xFF", 3 + Fields.size() + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo XML inválido: o arquivo se declara UTF-8, mas o byte %1 na posição %2 "
                                                  "(contada a partir de 0) não forma um caractere UTF-8 válido")
                                       .arg(QLatin1String(c.byte)).arg(c.offset));
        }
        EXPECT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
    // Without a declaration of UTF-8 the same bytes are Windows-1252 text.
    EXPECT_EQ(readText(withRow("<?xml version=\"1.0\" standalone=\"yes\"?>", "C\xE2mara")), QStringLiteral("Câmara"));
    EXPECT_EQ(readText(withRow("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "C\xE2mara")), QStringLiteral("Câmara"));
}

TEST(PacketReader, ResolvesReferencesAndSkipsCommentsAndInstructions)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_EQ(readText(withRow(decl, "&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#X43;&#x0e7;&#231;&#8364;")),
              QStringLiteral("<>&'\"ABCçç€"));
    const QByteArray commented = decl + "<!-- lead --><?app x?>\n<DATAPACKET Version=\"2.0\"><!-- a --><METADATA>"
                                        "<FIELDS><FIELD attrname='T' fieldtype='string' WIDTH='3'/></FIELDS>"
                                        "<PARAMS/></METADATA>\t<ROWDATA><?pi?><ROW T='abcdef'/></ROWDATA></DATAPACKET>\r\n";
    RecordSet rs;
    Packet::fromBytes(commented, rs);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0, 0).asText(), "abc");   // cut to the column width
}

TEST(PacketReader, ReadsAttributesInAnyOrderAndIgnoresUnknownOnes)
{
    const QByteArray bytes = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                             "<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i2\"/>"
                             "<FIELD attrname=\"C\" fieldtype=\"boolean\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                             "<ROW C=\"t\" X=\"9\" B=\"2\" A=\"1\"/><ROW A=\"\" C=\"False\"/></ROWDATA></DATAPACKET>";
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.rowValues(0), (QList<Value>{1, 2, true}));
    EXPECT_EQ(rs.rowValues(1), (QList<Value>{Value(), Value(), false}));
}

TEST(PacketReader, NestingUpTo64LevelsIsAccepted)
{
    auto nested = [](int extra) {
        return QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA>")
               + QByteArray("<X>").repeated(extra) + QByteArray("</X>").repeated(extra) + "</ROWDATA></DATAPACKET>";
    };
    RecordSet rs;
    EXPECT_NO_THROW(Packet::fromBytes(nested(62), rs));
    EXPECT_THROW(Packet::fromBytes(nested(63), rs), PacketError);
}

TEST(PacketReader, GenerationLogRowsKeepRowState4)
{
    RecordSet log(logFields());
    for (int i = 0; i < 3; ++i)
        log.appendRecord({"ERRO", "CARGA MENSAL", "A.XML", i, QStringLiteral("d%1").arg(i), "r", QDate(2024, 1, 2), QTime(3, 4, 5)});
    RecordSet back;
    Packet::fromBytes(Packet::toBytes(log, Packet::Encoding::Utf8), back);
    ASSERT_EQ(back.recordCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.updateStatus(i), UpdateStatus::Inserted);
    const QByteArray again = Packet::toBytes(back, Packet::Encoding::Utf8);
    EXPECT_EQ(again.count("RowState=\"4\""), 3);
    EXPECT_TRUE(again.contains("CHANGE_LOG=\"1 0 4 2 0 4 3 0 4\""));
}

TEST(PacketReader, BrokenFilesAreRefusedAndLeaveTheRecordSetUnchanged)
{
    RecordSet rs({FieldDef::text("KEEP", 10)});
    rs.appendRecord({"mine"});
    rs.setFilter("KEEP = 'mine'");
    rs.setFiltered(true);
    const QByteArray before = Packet::toBytes(rs, Packet::Encoding::Utf8);

    int files = 0;
    QDirIterator it(QStringLiteral(ZEVAZ_TEST_DATA_DIR "/packets"), {"*.xml"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        EXPECT_THROW(Packet::load(path, rs), PacketError) << path.toStdString();
        EXPECT_EQ(str(Packet::toBytes(rs, Packet::Encoding::Utf8)), str(before)) << path.toStdString();
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_TRUE(rs.isFiltered());
    }
    EXPECT_GE(files, 25);
    EXPECT_THROW(Packet::load(QStringLiteral(ZEVAZ_TEST_DATA_DIR "/packets/no-such-file.xml"), rs), PacketError);
}

TEST(PacketReader, WidePacketsAreReadWithoutFreezing)
{
    // A crafted file of very many columns, or a row of very many attributes,
    // must not freeze the program that opens it. A reader that compares every
    // name with every other one would take minutes here; a linear one takes a
    // few tens of milliseconds, so the limit leaves room for a busy machine.
    const qint64 limitMs = 10000;
    const int n = 100000;
    QByteArray columns = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int c = 0; c < n; ++c) columns += "<FIELD attrname=\"C" + QByteArray::number(c) + "\" fieldtype=\"i4\"/>";
    columns += "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW";
    for (int c = 0; c < n; ++c) columns += " C" + QByteArray::number(c) + "=\"" + QByteArray::number(c) + "\"";
    columns += "/></ROWDATA></DATAPACKET>";

    QByteArray attributes = Fields + "<ROW T=\"x\"";
    for (int a = 0; a < n; ++a) attributes += " X" + QByteArray::number(a) + "=\"1\"";
    attributes += "/></ROWDATA></DATAPACKET>";

    QElapsedTimer clock;
    clock.start();
    RecordSet wide;
    Packet::fromBytes(columns, wide);
    EXPECT_LT(clock.elapsed(), limitMs);
    ASSERT_EQ(wide.fieldCount(), n);
    EXPECT_EQ(wide.value(0, n - 1), Value(n - 1));

    clock.restart();
    RecordSet row;
    Packet::fromBytes(attributes, row);
    EXPECT_LT(clock.elapsed(), limitMs);
    EXPECT_EQ(row.value(0, 0).asText(), "x");

    // The same with a name given twice at the very end is refused as quickly.
    clock.restart();
    EXPECT_THROW(Packet::fromBytes(attributes.replace("/></ROWDATA>", " X0=\"2\"/></ROWDATA>"), row), PacketError);
    EXPECT_LT(clock.elapsed(), limitMs);
}

TEST(PacketReader, EveryWellFormedPrefixOfAPacketIsRefusedCleanly)
{
    RecordSet log(logFields());
    log.appendRecord({"ERRO", "CARGA", "A.XML", 1, "d & <x>", "r", QDate(2024, 1, 2), QTime(3, 4, 5)});
    const QByteArray bytes = Packet::toBytes(log, Packet::Encoding::Utf8);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        RecordSet rs;
        EXPECT_THROW(Packet::fromBytes(bytes.left(n), rs), PacketError) << n;
    }
}
