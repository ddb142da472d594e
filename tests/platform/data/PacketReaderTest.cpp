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

// Packets with a fault, or with more than one, and the fault the reader
// names: always the first in the file, whether it is found as it is read or
// once the list it belongs to is whole (the columns, a row's attributes).
struct FaultCase {
    const char* what;
    QByteArray bytes;
    const char* message;
};

QByteArray cutInLastColumn(const QByteArray& packet) { return packet.left(packet.indexOf("</FIELDS>") - 5); }

QByteArray field(const QByteArray& attrs) { return "<FIELD " + attrs + "/>"; }
QByteArray packet(const QByteArray& fields, const QByteArray& rows = {})
{
    return "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows
           + "</ROWDATA></DATAPACKET>";
}
QByteArray columns(int n)
{
    QByteArray b;
    for (int c = 0; c < n; ++c) b += field("attrname=\"C" + QByteArray::number(c) + "\" fieldtype=\"i4\"");
    return b;
}

std::vector<FaultCase> faultCases()
{
    const QByteArray a = field("attrname=\"A\" fieldtype=\"i4\"");
    const QByteArray b = field("attrname=\"B\" fieldtype=\"i4\"");
    const QByteArray lowerB = field("attrname=\"b\" fieldtype=\"i4\"");
    const QByteArray unknownType = field("attrname=\"Z\" fieldtype=\"xx\"");
    const QByteArray wide = columns(5000);
    QByteArray wideRepeats = wide;
    // Two columns repeat earlier ones far apart: the first in the file is named.
    wideRepeats.insert(wideRepeats.indexOf("attrname=\"C4000\""), "attrname=\"C17\" fieldtype=\"i4\"/><FIELD ");
    wideRepeats.insert(wideRepeats.indexOf("attrname=\"C3000\""), "attrname=\"c2999\" fieldtype=\"i4\"/><FIELD ");
    QByteArray wideRow = "<ROW A=\"1\"";
    for (int i = 0; i < 5000; ++i) wideRow += " X" + QByteArray::number(i) + "=\"1\"";
    QByteArray wideRowRepeats = wideRow;
    wideRowRepeats.insert(wideRowRepeats.indexOf(" X4000="), " X12=\"2\"");
    wideRowRepeats.insert(wideRowRepeats.indexOf(" X3000="), " X2222=\"2\"");
    return {
        {"a repeated name, then a column of no known kind", packet(a + b + lowerB + unknownType), "coluna b repetida"},
        {"a repeated name, then a column without attrname", packet(a + b + lowerB + field("fieldtype=\"i4\"")), "coluna b repetida"},
        {"a repeated name, then the file cut short", cutInLastColumn(packet(a + b + lowerB + a)), "coluna b repetida"},
        {"a column of no known kind before the repeat", packet(a + unknownType + a), "coluna Z de tipo desconhecido \"xx\""},
        {"a repeated attribute name, then a broken column",
         packet(a + field("attrname=\"A\" fieldname=\"OUTRA\" fieldtype=\"i4\"") + unknownType),
         "o mesmo nome de atributo A em duas colunas"},
        {"the name repeated before the attribute name",
         packet(a + b + field("attrname=\"a2\" fieldname=\"B\" fieldtype=\"i4\"") + field("attrname=\"A\" fieldname=\"X\" fieldtype=\"i4\"")),
         "coluna B repetida"},
        {"the attribute name repeated before the name",
         packet(a + b + field("attrname=\"A\" fieldname=\"X\" fieldtype=\"i4\"") + field("attrname=\"a2\" fieldname=\"B\" fieldtype=\"i4\"")),
         "o mesmo nome de atributo A em duas colunas"},
        {"one column repeating both", packet(a + a), "coluna A repetida"},
        {"many columns, two repeats", packet(wideRepeats), "coluna c2999 repetida"},
        {"a row: a repeated column, then an unquoted attribute", packet(a, "<ROW A=\"1\" A=\"2\" Q=3/>"), "atributo Q sem aspas"},
        {"a row: a repeated column before a bad RowState", packet(a, "<ROW A=\"1\" A=\"2\" RowState=\"x\"/>"), "atributo A repetido"},
        {"a row: a bad RowState before a repeated column", packet(a, "<ROW A=\"1\" RowState=\"x\" A=\"2\"/>"), "RowState malformado: \"x\""},
        {"a row: RowState twice", packet(a, "<ROW RowState=\"4\" A=\"1\" RowState=\"4\"/>"), "atributo RowState repetido"},
        {"a row: a repeated column before repeated others", packet(a, "<ROW X=\"1\" X=\"1\" A=\"1\" A=\"2\"/>"), "atributo A repetido"},
        {"a row: repeated others", packet(a, "<ROW X=\"1\" A=\"1\" Y=\"1\" X=\"2\"/>"), "atributo X repetido"},
        {"a row of many attributes, two repeats", packet(a, wideRowRepeats + "/>"), "atributo X2222 repetido"},
        {"a row of many attributes, its column again at the end", packet(a, wideRow + " A=\"2\"/>"), "atributo A repetido"},
    };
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

// Comments stand wherever an element may; processing instructions only
// outside the packet's root element.
TEST(PacketReader, ResolvesReferencesAndSkipsCommentsAndInstructions)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_EQ(readText(withRow(decl, "&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#X43;&#x0e7;&#231;&#8364;")),
              QStringLiteral("<>&'\"ABCçç€"));
    const QByteArray commented = decl + "<!-- lead --><?app x?>\n<DATAPACKET Version=\"2.0\"><!-- a --><METADATA>"
                                        "<FIELDS><FIELD attrname='T' fieldtype='string' WIDTH='3'/></FIELDS>"
                                        "<PARAMS/></METADATA>\t<ROWDATA><!-- <ROW T='no'/> --><ROW T='abcdef'/><!---->"
                                        "</ROWDATA></DATAPACKET>\r\n<!-- end --><?app y?>";
    RecordSet rs;
    Packet::fromBytes(commented, rs);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0, 0).asText(), "abc");   // cut to the column width
}

// What the reader does not read is refused, naming where it stands (the
// offset of its "<" in the file), and never read past: every case would
// otherwise drop rows or columns without a word. The record set keeps what
// it held.
TEST(PacketReader, MarkupItDoesNotReadIsRefusedNamingWhereItStands)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    // Three rows, "a", "b" and "c", with `between` in place of the second.
    auto rows = [&](const QByteArray& between) {
        return decl + Fields + "<ROW T=\"a\"/>" + between + "<ROW T=\"c\"/></ROWDATA></DATAPACKET>";
    };
    const QByteArray fieldT = "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>";
    const struct {
        const char* what;
        QByteArray bytes;
        const char* at;        // where the fault stands: the first place of this text
        const char* message;   // %1: "na posição N (contada a partir de 0)"
    } cases[] = {
        {"a CDATA section between rows", rows("<![CDATA[<ROW T=\"b\"/>]]>"), "<![CDATA[",
         "seção CDATA %1, que um pacote de dados não admite"},
        {"a CDATA section after a byte-order mark", bom + rows("<![CDATA[b]]>"), "<![CDATA[",
         "seção CDATA %1, que um pacote de dados não admite"},
        {"a DOCTYPE before the packet",
         decl + "<!DOCTYPE DATAPACKET [<!ENTITY b \"<ROW T='b'/>\">]>" + rows("").mid(decl.size()), "<!DOCTYPE",
         "declaração DOCTYPE %1, que um pacote de dados não admite"},
        {"a DOCTYPE between rows", rows("<!DOCTYPE x [<!-- <ROW T=\"b\"/> -->]>"), "<!DOCTYPE",
         "declaração DOCTYPE %1, que um pacote de dados não admite"},
        {"an entity declared between rows", rows("<!ENTITY b \"x\"><ROW T=\"b\"/>"), "<!ENTITY",
         "marcação \"<!ENTITY\" %1, que um pacote de dados não admite"},
        {"a comment opened with one dash", rows("<!- <ROW T=\"b\"/> -->"), "<!-",
         "marcação \"<!-\" %1, que um pacote de dados não admite"},
        {"a processing instruction between rows", rows("<?pi <ROW T=\"b\"/> ?>"), "<?pi",
         "instrução de processamento %1, dentro do elemento DATAPACKET, onde um pacote de dados não a admite"},
        {"a processing instruction among the columns",
         decl + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><?pi?>" + fieldT + "</FIELDS><PARAMS/></METADATA></DATAPACKET>",
         "<?pi", "instrução de processamento %1, dentro do elemento DATAPACKET, onde um pacote de dados não a admite"},
        {"a comment without its end", rows("<!-- <ROW T=\"b\"/>"), "<!--", "comentário sem o fim, aberto %1"},
        {"a comment whose opening is all there is of it", rows("<!--><ROW T=\"b\"/>"), "<!--",
         "comentário sem o fim, aberto %1"},
        {"an instruction before the packet without its end", decl + "<?app " + rows("").mid(decl.size()), "<?app",
         "instrução de processamento sem o fim, aberta %1"},
        {"rows inside an element of no meaning", rows("<GRUPO><ROW T=\"b\"/></GRUPO>"), "<GRUPO",
         "elemento GRUPO %1, dentro de ROWDATA, onde só cabem linhas (ROW)"},
        {"a row spelled in lower case", rows("<row T=\"b\"/>"), "<row", "elemento row %1, dentro de ROWDATA, onde só cabem linhas (ROW)"},
        {"a row inside a row", rows("<ROW T=\"b\"><ROW T=\"b2\"/></ROW>"), "<ROW T=\"b2",
         "elemento ROW %1, dentro de uma linha (ROW), que não contém elementos"},
        {"the rows inside an element of no meaning",
         decl + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fieldT
             + "</FIELDS><PARAMS/></METADATA><EXTRA><ROWDATA><ROW T=\"a\"/></ROWDATA></EXTRA></DATAPACKET>",
         "<ROWDATA", "elemento ROWDATA %1, fora do lugar em que é lido"},
        {"a column inside an element of no meaning",
         decl + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><GRUPO>" + fieldT + "</GRUPO></FIELDS><PARAMS/></METADATA></DATAPACKET>",
         "<FIELD ", "elemento FIELD %1, fora do lugar em que é lido"},
        {"a second packet among the columns",
         decl + "<DATAPACKET Version=\"2.0\"><METADATA><X><DATAPACKET/></X></METADATA></DATAPACKET>", "<DATAPACKET/>",
         "elemento DATAPACKET %1, fora do lugar em que é lido"},
        {"text between rows", rows("b"), "b<ROW", "texto fora dos elementos %1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype at = c.bytes.indexOf(c.at);
        ASSERT_GE(at, 0);
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read, " << rs.recordCount() << " rows";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo XML inválido: ")
                                       + QString::fromUtf8(c.message).arg(QStringLiteral("na posição %1 (contada a partir de 0)").arg(at)));
        }
        ASSERT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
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

namespace {

// A parameter as "NAME=value:type", to compare lists of them.
QStringList shown(const QList<PacketParam>& params)
{
    QStringList out;
    for (const PacketParam& p : params)
        out << p.name + u'=' + p.value + u':' + p.type + (p.roundtrip ? QStringLiteral(":roundtrip") : QString());
    return out;
}

// The columns and the three rows that every case of the next test holds.
const QByteArray CodeColumn = "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"><PARAM Name=\"PROVFLAGS\" "
                              "Value=\"7\" Type=\"i4\"/><PARAM Name=\"ORIGIN\" Value=\"TAB.CODIGO\" Type=\"string\"/></FIELD>";
const QByteArray NameColumn = "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"><PARAM Name=\"ORIGIN\" "
                              "Value=\"TAB.NOME\" Type=\"string\"/></FIELD>";
const QByteArray PlainColumns = "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"/>"
                                "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"/>";
const QByteArray ThreeRows = "<ROW CODIGO=\"1\" NOME=\"um\"/><ROW CODIGO=\"2\" NOME=\"dois\"/><ROW CODIGO=\"3\"/>";

QByteArray packetOf(const QByteArray& fields, const QByteArray& params, const QByteArray& rows = ThreeRows)
{
    return QByteArray(Utf8Declaration) + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS>" + params
           + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// The same packet laid out on lines, indented, as an editor or another
// program may have saved it.
QByteArray laidOut(const QByteArray& packet)
{
    QByteArray out = packet;
    return out.replace("><", ">\r\n  <");
}

} // namespace

// Packets as the software that serves data packets writes them: parameters
// of each column (PARAM inside FIELD), parameters of the record set as
// attributes of PARAMS and as PARAM elements, change states. Each one loads
// with all its rows, and its parameters are kept.
TEST(PacketReader, PacketsAsOtherSoftwareWritesThemLoadWhole)
{
    const QStringList codeParams = {"PROVFLAGS=7:i4", "ORIGIN=TAB.CODIGO:string"};
    const QStringList nameParams = {"ORIGIN=TAB.NOME:string"};
    const QByteArray keys = "<PARAMS LCID=\"1046\" DEFAULT_ORDER=\"1\" PRIMARY_KEY=\"1\" UNIQUE_KEY=\"1\" AUTOINCVALUE=\"4\" "
                            "MD_FIELDLINKS=\"\"/>";
    const QStringList keyParams = {"LCID=1046:", "DEFAULT_ORDER=1:", "PRIMARY_KEY=1:", "UNIQUE_KEY=1:", "AUTOINCVALUE=4:",
                                   "MD_FIELDLINKS=:"};
    const QByteArray inserted = "<ROW RowState=\"4\" CODIGO=\"1\" NOME=\"um\"/><ROW RowState=\"4\" CODIGO=\"2\" NOME=\"dois\"/>"
                                "<ROW RowState=\"4\" CODIGO=\"3\"/>";
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList codeParams, nameParams, params;
        UpdateStatus status;
    } cases[] = {
        {"parameters of the columns", packetOf(CodeColumn + NameColumn, "<PARAMS/>"), codeParams, nameParams, {},
         UpdateStatus::Unmodified},
        {"parameters of the columns, laid out on lines", laidOut(packetOf(CodeColumn + NameColumn, "<PARAMS/>")),
         codeParams, nameParams, {}, UpdateStatus::Unmodified},
        {"a column's parameter that travels back",
         packetOf(CodeColumn.left(CodeColumn.indexOf("</FIELD>")) + "<PARAM Name=\"X Y\" Value=\"&lt;1&gt;\" Roundtrip=\"True\"/>"
                      + "</FIELD>" + NameColumn,
                  "<PARAMS/>"),
         codeParams + QStringList{"X Y=<1>:string:roundtrip"}, nameParams, {}, UpdateStatus::Unmodified},
        {"the record set's keys, order and locale", packetOf(PlainColumns, keys), {}, {}, keyParams, UpdateStatus::Unmodified},
        {"a parameter of the record set as an element",
         packetOf(PlainColumns, "<PARAMS LCID=\"1046\"><PARAM Name=\"MINHA CHAVE\" Value=\"x\" Type=\"string\" "
                                "Roundtrip=\"True\"/></PARAMS>"),
         {}, {}, {"LCID=1046:", "MINHA CHAVE=x:string:roundtrip"}, UpdateStatus::Unmodified},
        {"appended rows with their change log",
         packetOf(PlainColumns, "<PARAMS CHANGE_LOG=\"1 0 4 2 0 4 3 0 4\" LCID=\"1046\"/>", inserted), {}, {},
         {"LCID=1046:"}, UpdateStatus::Inserted},
        {"all of them, laid out on lines",
         laidOut(packetOf(CodeColumn + NameColumn, keys.left(keys.size() - 2) + " CHANGE_LOG=\"1 0 4 2 0 4 3 0 4\"/>", inserted)),
         codeParams, nameParams, keyParams, UpdateStatus::Inserted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSet rs;
        try {
            Packet::fromBytes(c.bytes, rs);
        } catch (const PacketError& e) {
            ADD_FAILURE() << "refused: " << e.message().toStdString();
            continue;
        }
        ASSERT_EQ(rs.fieldCount(), 2);
        EXPECT_EQ(rs.field(0).name, "CODIGO");
        EXPECT_EQ(rs.field(0).kind, FieldKind::Int32);
        EXPECT_TRUE(rs.field(0).required);
        EXPECT_EQ(rs.field(1).size, 30);
        ASSERT_EQ(rs.recordCount(), 3);
        EXPECT_EQ(rs.rowValues(0), (QList<Value>{1, "um"}));
        EXPECT_EQ(rs.rowValues(1), (QList<Value>{2, "dois"}));
        EXPECT_EQ(rs.rowValues(2), (QList<Value>{3, Value()}));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(rs.updateStatus(r), c.status) << r;
        EXPECT_EQ(shown(rs.field(0).params), c.codeParams);
        EXPECT_EQ(shown(rs.field(1).params), c.nameParams);
        EXPECT_EQ(shown(rs.params()), c.params);
    }
}

// A column that holds a record set of its own (a nested record set, with its
// own columns and rows inside each row) cannot be held by a record set of
// this program: the file is refused saying so, not as a broken file, and the
// record set keeps what it held.
TEST(PacketReader, NestedRecordSetsAreRefusedSayingThatTheyAreNotSupported)
{
    const QByteArray detail = "<FIELDS><FIELD attrname=\"ITEM\" fieldtype=\"i4\"/></FIELDS><PARAMS/>";
    const QByteArray rows = "<ROW CODIGO=\"1\"><DETALHE><ROWDETALHE ITEM=\"1\"/><ROWDETALHE ITEM=\"2\"/></DETALHE></ROW>";
    const QByteArray code = "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/>";
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a column of kind nested",
         packetOf(code + "<FIELD attrname=\"DETALHE\" fieldtype=\"nested\">" + detail + "</FIELD>", "<PARAMS/>", rows)},
        {"a column of kind nested, with parameters first",
         packetOf(code + "<FIELD attrname=\"DETALHE\" fieldtype=\"nested\"><PARAM Name=\"PROVFLAGS\" Value=\"0\" Type=\"i4\"/>"
                      + detail + "</FIELD>",
                  "<PARAMS/>", rows)},
        {"columns inside a column of another kind",
         packetOf(code + "<FIELD attrname=\"DETALHE\" fieldtype=\"i4\">" + detail + "</FIELD>", "<PARAMS/>", rows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read, " << rs.recordCount() << " rows";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(), QStringLiteral("Arquivo XML não suportado: a coluna DETALHE guarda um conjunto de registros "
                                                  "aninhado, e conjuntos de registros aninhados não são suportados").toStdString());
        }
        ASSERT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
}

TEST(PacketReader, NestingUpTo64LevelsIsAccepted)
{
    auto nested = [](int extra) {
        return QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS/>") + QByteArray("<X>").repeated(extra)
               + QByteArray("</X>").repeated(extra) + "</METADATA><ROWDATA/></DATAPACKET>";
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

TEST(PacketReader, TheFirstFaultInTheFileIsTheOneNamed)
{
    for (const FaultCase& c : faultCases()) {
        RecordSet rs;
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << c.what << ": read";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo XML inválido: ") + QString::fromUtf8(c.message)) << c.what;
        }
    }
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
    // Cut anywhere after the root element opens (in a name, after "=", before
    // a quote, after the "/" of "/>", in an end tag), the file is refused
    // saying that it ends before the packet does, not that it is broken there.
    for (qsizetype n = bytes.indexOf("<DATAPACKET") + 1; n < bytes.size(); ++n) {
        RecordSet rs;
        try {
            Packet::fromBytes(bytes.left(n), rs);
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(), QStringLiteral("Arquivo XML inválido: o arquivo termina antes do fim do pacote").toStdString())
                << "cut after " << bytes.left(n).right(12).toStdString();
        }
    }
}
