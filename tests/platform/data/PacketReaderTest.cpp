/*
 * Tests reading data packets into a RecordSet through Packet::fromBytes and Packet::load. The
 * reader must pick the encoding from the byte-order mark and the declaration, resolve references
 * and skip comments and instructions. It keeps the parameters and change states that other
 * software writes, and it stays fast on very wide packets. Everything else it must refuse with a
 * PacketError that names the offset or row of the first fault and leaves the record set as it was.
 * The helpers build packets from byte fragments, and each expected offset is found by searching
 * the very bytes handed to the reader, so editing a fragment moves the expected position with it.
 */
#include "tests/platform/data/PacketSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

using namespace data;
using namespace recordstest;

namespace {

// The opening of a packet up to ROWDATA, with one text column T of width 20. Later tests add
// Fields.size() into byte offsets, and a case that builds on Fields shifts its expected offsets by
// exactly the bytes added here.
const QByteArray Fields = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"T\" fieldtype=\"string\" "
                          "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";

// An empty declaration leaves the packet without one. The value goes in raw, not escaped, so
// callers can pass references, bad bytes or a stray "<" and have the reader see them as written.
QByteArray withRow(const QByteArray& declaration, const QByteArray& value)
{
    // The prefix before the value is the declaration, Fields and the 8 bytes of `<ROW T="`. That
    // is why offsets elsewhere are Fields.size() plus 8 plus the value's own bytes.
    return declaration + Fields + "<ROW T=\"" + value + "\"/></ROWDATA></DATAPACKET>";
}

// Returns the first row's T as text. A refusal is not caught here, so a PacketError reaches the
// test that called it.
QString readText(const QByteArray& bytes)
{
    // A default-constructed record set: the packet's columns replace whatever it would hold.
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    return rs.value(0, 0).asText();
}

// A packet with a fault, and how the reader refuses it: `message` follows
// "Arquivo XML inválido: ", its %1 standing for where the fault stands, the
// first place of the text `at` in the file ("na posição N (contada a partir
// de 0)"); no `at`: the end of the file.
struct PlacedFault {
    // Names the case in the SCOPED_TRACE output.
    const char* what;
    // The whole file handed to Packet::fromBytes.
    QByteArray bytes;
    // Found with indexOf, so it must be a text whose first occurrence in `bytes` is the fault
    // itself. A null value (nullptr or {}) means the end of the file, that is bytes.size().
    QByteArray at;
    // UTF-8 text. If it holds %1, the position phrase is put in its place. Without %1 it is
    // compared as written, for messages that state their position themselves.
    QByteArray message;
};

// Each packet is refused with its message, and the record set keeps what it held.
void expectRefusedNamingWhere(const std::vector<PlacedFault>& cases)
{
    for (const PlacedFault& c : cases) {
        SCOPED_TRACE(c.what);
        // Example: "blanks only" has no `at` and 5 bytes, so the expected message names position
        // 5. For "text first", "  x<DATAPACKET/>" with `at` "x" gives position 2.
        const qsizetype at = c.at.isNull() ? c.bytes.size() : c.bytes.indexOf(c.at);
        // A text missing from the bytes would give -1 and a meaningless expectation. ASSERT ends
        // the whole helper, so the cases after a bad one are not run.
        ASSERT_GE(at, 0);
        QString message = QStringLiteral("Arquivo XML inválido: ") + QString::fromUtf8(c.message);
        // The %1 of the position phrase is filled first, and the result then fills the message's
        // own %1.
        if (message.contains(u"%1")) message = message.arg(QStringLiteral("na posição %1 (contada a partir de 0)").arg(at));
        // A set with a column and row of its own, so a refusal that clears or replaces it is seen
        // in the checks after the catch.
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            // Reached only when the reader accepted the bytes. The row count shows how much it
            // took in.
            ADD_FAILURE() << "read, " << rs.recordCount() << " rows";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(), message.toStdString());
        }
        // Whatever the refusal, the earlier column and its value must remain.
        ASSERT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
}

// Cuts the packet 5 bytes before "</FIELDS>". When the last column ends `fieldtype="i4"/>`, that
// leaves it ending just after `fieldtype="`, inside the last column's quoted value.
QByteArray cutInLastColumn(const QByteArray& packet) { return packet.left(packet.indexOf("</FIELDS>") - 5); }

// Attributes go in as given, so a case can omit attrname or fieldtype or spell a value badly.
QByteArray field(const QByteArray& attrs) { return "<FIELD " + attrs + "/>"; }
// No declaration. With no rows, ROWDATA is present but empty.
QByteArray packet(const QByteArray& fields, const QByteArray& rows = {})
{
    return "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows
           + "</ROWDATA></DATAPACKET>";
}
// n integer columns named C0 to C(n-1), in order.
QByteArray columns(int n)
{
    QByteArray b;
    // Each column's name is built from its index. This is what lets faultCases find a given column
    // by its text, such as `attrname="C4000"`.
    for (int c = 0; c < n; ++c) b += field("attrname=\"C" + QByteArray::number(c) + "\" fieldtype=\"i4\"");
    return b;
}

// Packets with more than one fault: the reader names the first in the file,
// whether it is found as it is read or once the list it belongs to is whole
// (the columns, a row's attributes).
std::vector<PlacedFault> faultCases()
{
    // In these cases two faults stand in one packet. The expected fault is always the one that
    // comes first in the bytes, whichever kind of check would find it.
    const QByteArray a = field("attrname=\"A\" fieldtype=\"i4\"");
    const QByteArray b = field("attrname=\"B\" fieldtype=\"i4\"");
    // A lower-case name that the expected messages treat as a repeat of B, so names are compared
    // without regard to case.
    const QByteArray lowerB = field("attrname=\"b\" fieldtype=\"i4\"");
    const QByteArray unknownType = field("attrname=\"Z\" fieldtype=\"xx\"");
    // 5000 columns, so the two repeats inserted below stand thousands of columns apart.
    const QByteArray wide = columns(5000);
    QByteArray wideRepeats = wide;
    // Two columns repeat earlier ones far apart: the first in the file is named.
    wideRepeats.insert(wideRepeats.indexOf("attrname=\"C4000\""), "attrname=\"C17\" fieldtype=\"i4\"/><FIELD ");
    // This repeat stands before C3000, earlier in the file than the C17 one, so it is the fault to
    // be named. Its lower case keeps `at` from matching the original C2999.
    wideRepeats.insert(wideRepeats.indexOf("attrname=\"C3000\""), "attrname=\"c2999\" fieldtype=\"i4\"/><FIELD ");
    QByteArray wideRow = "<ROW A=\"1\"";
    // A row of A and 5000 attributes X0 to X4999, none of them a column.
    for (int i = 0; i < 5000; ++i) wideRow += " X" + QByteArray::number(i) + "=\"1\"";
    QByteArray wideRowRepeats = wideRow;
    // The inserted repeats carry the value 2, while every original X attribute carries 1. That
    // keeps the search for `X2222="2"` from finding the first X2222.
    wideRowRepeats.insert(wideRowRepeats.indexOf(" X4000="), " X12=\"2\"");
    // X2222 is repeated before X3000, and X12 only before X4000. The X2222 repeat is therefore the
    // earlier fault in the file.
    wideRowRepeats.insert(wideRowRepeats.indexOf(" X3000="), " X2222=\"2\"");
    // The column `b`, which repeats B. An upper-case search would find B's own column instead.
    const char* const secondB = "<FIELD attrname=\"b\"";
    // Where the faulty text occurs twice, `at` is chosen to be unique. With "RowState twice", only
    // the second RowState is followed by "/>". With "a bad RowState before a repeated column", the
    // search for `x" A=` finds the bad value.
    return {
        {"a repeated name, then a column of no known kind", packet(a + b + lowerB + unknownType), secondB, "coluna b repetida %1"},
        {"a repeated name, then a column without attrname", packet(a + b + lowerB + field("fieldtype=\"i4\"")), secondB,
         "coluna b repetida %1"},
        {"a repeated name, then the file cut short", cutInLastColumn(packet(a + b + lowerB + a)), secondB, "coluna b repetida %1"},
        {"a column of no known kind before the repeat", packet(a + unknownType + a), "<FIELD attrname=\"Z\"",
         "coluna Z %1 de tipo desconhecido \"xx\""},
        {"a repeated attribute name, then a broken column",
         packet(a + field("attrname=\"A\" fieldname=\"OUTRA\" fieldtype=\"i4\"") + unknownType), "<FIELD attrname=\"A\" fieldname",
         "o mesmo nome de atributo A em duas colunas, a segunda %1"},
        {"the name repeated before the attribute name",
         packet(a + b + field("attrname=\"a2\" fieldname=\"B\" fieldtype=\"i4\"") + field("attrname=\"A\" fieldname=\"X\" fieldtype=\"i4\"")),
         "<FIELD attrname=\"a2\"", "coluna B repetida %1"},
        {"the attribute name repeated before the name",
         packet(a + b + field("attrname=\"A\" fieldname=\"X\" fieldtype=\"i4\"") + field("attrname=\"a2\" fieldname=\"B\" fieldtype=\"i4\"")),
         "<FIELD attrname=\"A\" fieldname", "o mesmo nome de atributo A em duas colunas, a segunda %1"},
        {"one column repeating both", packet(a + a), "<FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>", "coluna A repetida %1"},
        {"many columns, two repeats", packet(wideRepeats), "<FIELD attrname=\"c2999\"", "coluna c2999 repetida %1"},
        {"a row: a repeated column, then an unquoted attribute", packet(a, "<ROW A=\"1\" A=\"2\" Q=3/>"), "Q=3",
         "atributo Q %1 sem aspas"},
        {"a row: a repeated column before a bad RowState", packet(a, "<ROW A=\"1\" A=\"2\" RowState=\"x\"/>"), "A=\"2\"",
         "atributo A repetido %1"},
        {"a row: a bad RowState before a repeated column", packet(a, "<ROW A=\"1\" RowState=\"x\" A=\"2\"/>"), "x\" A=",
         "RowState malformado %1: \"x\""},
        {"a row: RowState twice", packet(a, "<ROW RowState=\"4\" A=\"1\" RowState=\"4\"/>"), "RowState=\"4\"/>",
         "atributo RowState repetido %1"},
        {"a row: a repeated column before repeated others", packet(a, "<ROW X=\"1\" X=\"1\" A=\"1\" A=\"2\"/>"), "A=\"2\"",
         "atributo A repetido %1"},
        {"a row: repeated others", packet(a, "<ROW X=\"1\" A=\"1\" Y=\"1\" X=\"2\"/>"), "X=\"2\"", "atributo X repetido %1"},
        {"a row of many attributes, two repeats", packet(a, wideRowRepeats + "/>"), "X2222=\"2\"", "atributo X2222 repetido %1"},
        {"a row of many attributes, its column again at the end", packet(a, wideRow + " A=\"2\"/>"), "A=\"2\"",
         "atributo A repetido %1"},
    };
}

} // namespace

// The same row value is written in each encoding, and each must read back as the same text.
TEST(PacketReader, ChoosesTheEncodingFromMarkAndDeclaration)
{
    // This declaration and the next differ only in the encoding attribute. One declares UTF-8; the
    // other declares none, which the cases below read as the ANSI code page.
    const QByteArray utf8Decl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
    const QByteArray ansiDecl = "<?xml version=\"1.0\" standalone=\"yes\"?>";
    // The UTF-8 byte-order mark, three bytes.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Declared UTF-8 (any case) and valid: UTF-8.
    EXPECT_EQ(readText(withRow(utf8Decl, "A\xC3\xA7\xC3\xA3o")), QStringLiteral("Ação"));
    // No encoding: the ANSI code page.
    EXPECT_EQ(readText(withRow(ansiDecl, "A\xE7\xE3o")), QStringLiteral("Ação"));
    // A byte-order mark makes it UTF-8 whatever the declaration says; blanks may lead.
    EXPECT_EQ(readText(bom + " \r\n" + withRow(ansiDecl, "A\xC3\xA7\xC3\xA3o")), QStringLiteral("Ação"));
    // No declaration at all.
    EXPECT_EQ(readText(withRow({}, "x")), "x");
    // A character that Windows-1252 lacks is refused (AValueItsColumnCannotHoldIsRefusedNotChanged).
    EXPECT_THROW(readText(withRow(utf8Decl, "\xE4\xB8\xAD-&#x4E2D;")), PacketError);
}

// A file that says it is UTF-8 but holds a byte that is not UTF-8 is refused,
// naming the byte and its offset, instead of being read whole in Windows-1252
// ("Câmara" would become "CÃ¢mara" in every row).
TEST(PacketReader, DeclaredUtf8WithAnInvalidByteIsRefusedNamingTheByte)
{
    // Every case below must be refused with the byte and its offset named, and must leave the
    // record set untouched.
    const QByteArray utf8Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    // The offset of the value's first byte: the declaration, Fields, then `<ROW T="`, whose sizeof
    // counts the closing zero, hence the -1. In "one stray byte", C is 1 byte, the character after
    // it 2 and "mara " 5, so the stray byte stands at valueAt + 8.
    const qsizetype valueAt = utf8Decl.size() + Fields.size() + qsizetype(sizeof "<ROW T=\"") - 1;
    const struct {
        const char* what;
        QByteArray bytes;
        const char* byte;
        // The expected offset of the byte the reader names.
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
    // The cases share one check: the exact message, then the untouched record set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read";
        } catch (const PacketError& e) {
            // The byte is shown as the case's text and the offset as counted from 0. In the
            // "marked" cases this count includes the 3 bytes of the mark.
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo XML inválido: o arquivo se declara UTF-8, mas o byte %1 na posição %2 "
                                                  "(contada a partir de 0) não forma um caractere UTF-8 válido")
                                       .arg(QLatin1String(c.byte)).arg(c.offset));
        }
        // The refusal comes after the encoding is checked and before any data replaces the record
        // set's contents.
        EXPECT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
    // Without a declaration of UTF-8 the same bytes are Windows-1252 text.
    EXPECT_EQ(readText(withRow("<?xml version=\"1.0\" standalone=\"yes\"?>", "C\xE2mara")), QStringLiteral("Câmara"));
    // A declared windows-1252 reads the same as no encoding at all.
    EXPECT_EQ(readText(withRow("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "C\xE2mara")), QStringLiteral("Câmara"));
}

// Comments and processing instructions, which hold no data, stand wherever
// an element may: before and after the packet, among the columns, between rows.
TEST(PacketReader, ResolvesReferencesAndSkipsCommentsAndInstructions)
{
    // Named references, decimal ones and hexadecimal ones with "x" or "X" and a leading zero must
    // all resolve, character by character, to the expected text.
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_EQ(readText(withRow(decl, "&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#X43;&#x0e7;&#231;&#8364;")),
              QStringLiteral("<>&'\"ABCçç€"));
    // Comments and instructions stand before, inside and after the packet. Some hold a whole ROW
    // tag, which must not be read. An empty comment and single-quoted attribute values also
    // appear.
    const QByteArray commented = decl + "<!-- lead --><?app x?>\n<DATAPACKET Version=\"2.0\"><!-- a --><?app a?><METADATA>"
                                        "<FIELDS><?app f?><FIELD attrname='T' fieldtype='string' WIDTH='3'/><?app g?></FIELDS>"
                                        "<PARAMS/></METADATA>\t<ROWDATA><!-- <ROW T='no'/> --><ROW T='abc'/><!---->"
                                        "<?app hint?><ROW T='xyz'/><?app <ROW T='no'/>?></ROWDATA><?app r?></DATAPACKET>"
                                        "\r\n<!-- end --><?app y?>";
    RecordSet rs;
    Packet::fromBytes(commented, rs);
    ASSERT_EQ(rs.fieldCount(), 1);
    // Exactly two rows: the ROW inside the comment and the one inside the last instruction are
    // skipped.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0, 0).asText(), "abc");
    EXPECT_EQ(rs.value(1, 0).asText(), "xyz");
}

// Markup XML allows that once kept a packet from loading: an instruction
// where the declaration may stand, a character reference padded with zeros.
TEST(PacketReader, LegalMarkupAtTheEdgesOfTheGrammarLoads)
{
    // Forty leading zeros must not change the character a reference denotes.
    const QByteArray zeros(40, '0');
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"an instruction first, no declaration", "<?foo some text?>" + withRow({}, "x"), "x"},
        {"an instruction named like the declaration", "<?xml-stylesheet href=\"a.xsl\"?>" + withRow({}, "x"), "x"},
        {"blanks, then an instruction", "\r\n<?foo?>" + withRow({}, "x"), "x"},
        {"an instruction after the declaration", "<?xml version=\"1.0\"?><?foo bar?>" + withRow({}, "x"), "x"},
        {"a decimal reference padded with zeros", withRow({}, "&#" + zeros + "65;"), "A"},
        {"a hexadecimal reference padded with zeros", withRow({}, "&#x" + zeros + "20AC;&#X" + zeros + "41;"), QStringLiteral("€A")},
    };
    // Each case is read in its own try, so a refusal is reported with its message and the next
    // case still runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            EXPECT_EQ(readText(c.bytes), c.text);
        } catch (const PacketError& e) {
            // The reader's own message shows which rule refused the legal markup.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // Still refused: a reference too large for a character, whatever its zeros.
    expectRefusedNamingWhere({
        {"a reference beyond the last character", withRow({}, "&#" + zeros + "1114112;"), "&#",
         "referência \"&#" + zeros + "1114112;\" desconhecida %1"},
    });
}

// What the reader does not read is refused, naming where it stands (the
// offset of its "<" in the file), and never read past: every case would
// otherwise drop rows or columns without a word. The record set keeps what
// it held.
TEST(PacketReader, MarkupItDoesNotReadIsRefusedNamingWhereItStands)
{
    // Each case below is a packet that would lose data if the reader skipped what it does not
    // understand, so each must be refused at that markup's "<".
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    // Three rows, "a", "b" and "c", with `between` in place of the second.
    auto rows = [&](const QByteArray& between) {
        // With `between` empty, the packet is whole with rows "a" and "c". The cases put a hidden
        // row "b" or other markup in its place.
        return decl + Fields + "<ROW T=\"a\"/>" + between + "<ROW T=\"c\"/></ROWDATA></DATAPACKET>";
    };
    // The same column as in Fields, for cases that build the packet's opening by hand.
    const QByteArray fieldT = "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>";
    // `rows("").mid(decl.size())` is the whole packet without its declaration, so a DOCTYPE or
    // instruction can be placed right after the declaration.
    expectRefusedNamingWhere({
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
        {"a processing instruction between rows without its end", rows("<?pi <ROW T=\"b\"/>"), "<?pi",
         "instrução de processamento sem o fim, aberta %1"},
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
    });
}

TEST(PacketReader, ReadsAttributesInAnyOrderAndIgnoresUnknownOnes)
{
    // Row 1 lists its attributes in another order than the columns and adds X, which names no
    // column. Row 2 leaves A empty and leaves B out.
    const QByteArray bytes = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                             "<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"B\" fieldtype=\"i2\"/>"
                             "<FIELD attrname=\"C\" fieldtype=\"boolean\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                             "<ROW C=\"t\" X=\"9\" B=\"2\" A=\"1\"/><ROW A=\"\" C=\"False\"/></ROWDATA></DATAPACKET>";
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    ASSERT_EQ(rs.recordCount(), 2);
    // Values land in their columns by name. X is dropped without an error.
    EXPECT_EQ(rs.rowValues(0), (QList<Value>{1, 2, true}));
    // Both an empty A and a missing B read as the null Value, and the Boolean reads "False" as
    // false.
    EXPECT_EQ(rs.rowValues(1), (QList<Value>{Value(), Value(), false}));
}

namespace {

// A parameter as "NAME=value:type", to compare lists of them.
QStringList shown(const QList<PacketParam>& params)
{
    // Example: an attribute of PARAMS carries no type, so LCID shows as "LCID=1046:" with a
    // trailing colon, and ":roundtrip" is added only when the parameter's roundtrip flag is set.
    QStringList out;
    for (const PacketParam& p : params)
        out << p.name + u'=' + p.value + u':' + p.type + (p.roundtrip ? QStringLiteral(":roundtrip") : QString());
    return out;
}

// The columns and the three rows that every case of the next test holds.
const QByteArray CodeColumn = "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"><PARAM Name=\"PROVFLAGS\" "
                              "Value=\"7\" Type=\"i4\"/><PARAM Name=\"ORIGIN\" Value=\"TAB.CODIGO\" Type=\"string\"/></FIELD>";
// NOME's column with its one parameter inside the FIELD element.
const QByteArray NameColumn = "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"><PARAM Name=\"ORIGIN\" "
                              "Value=\"TAB.NOME\" Type=\"string\"/></FIELD>";
// The same two columns as CodeColumn and NameColumn, with no parameters inside them.
const QByteArray PlainColumns = "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\"/>"
                                "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"/>";
// The third row has no NOME, so it reads as the null Value.
const QByteArray ThreeRows = "<ROW CODIGO=\"1\" NOME=\"um\"/><ROW CODIGO=\"2\" NOME=\"dois\"/><ROW CODIGO=\"3\"/>";

// The params text goes in whole, so the caller writes the complete PARAMS element, with attributes
// or children.
QByteArray packetOf(const QByteArray& fields, const QByteArray& params, const QByteArray& rows = ThreeRows)
{
    // Utf8Declaration comes from the support header included at the top.
    return QByteArray(Utf8Declaration) + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields + "</FIELDS>" + params
           + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// The same packet laid out on lines, indented, as an editor or another
// program may have saved it.
QByteArray laidOut(const QByteArray& packet)
{
    // Every "><" becomes a line break and two spaces. The text between elements is then blanks
    // that the reader must skip, while values without "><" stay as they were.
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
    // CodeColumn's two parameters as shown() writes them, in the order of the file.
    const QStringList codeParams = {"PROVFLAGS=7:i4", "ORIGIN=TAB.CODIGO:string"};
    const QStringList nameParams = {"ORIGIN=TAB.NOME:string"};
    // Record-set parameters given as attributes of PARAMS. An empty one, MD_FIELDLINKS, must be
    // kept too.
    const QByteArray keys = "<PARAMS LCID=\"1046\" DEFAULT_ORDER=\"1\" PRIMARY_KEY=\"1\" UNIQUE_KEY=\"1\" AUTOINCVALUE=\"4\" "
                            "MD_FIELDLINKS=\"\"/>";
    // Each attribute of PARAMS becomes a parameter with an empty type, hence the trailing colon.
    const QStringList keyParams = {"LCID=1046:", "DEFAULT_ORDER=1:", "PRIMARY_KEY=1:", "UNIQUE_KEY=1:", "AUTOINCVALUE=4:",
                                   "MD_FIELDLINKS=:"};
    // All three rows carry RowState 4. They must come back Inserted.
    const QByteArray inserted = "<ROW RowState=\"4\" CODIGO=\"1\" NOME=\"um\"/><ROW RowState=\"4\" CODIGO=\"2\" NOME=\"dois\"/>"
                                "<ROW RowState=\"4\" CODIGO=\"3\"/>";
    // Each case gives the parameters expected on each column and on the record set, and the status
    // expected on every row.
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
    // Every case must load as the same two columns and three rows. Only the parameters and the
    // status differ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSet rs;
        try {
            Packet::fromBytes(c.bytes, rs);
        } catch (const PacketError& e) {
            // A refusal is reported, and `continue` skips the checks that would only repeat it.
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
        // No RowState means Unmodified. RowState 4 with its CHANGE_LOG means Inserted.
        for (int r = 0; r < 3; ++r) EXPECT_EQ(rs.updateStatus(r), c.status) << r;
        EXPECT_EQ(shown(rs.field(0).params), c.codeParams);
        EXPECT_EQ(shown(rs.field(1).params), c.nameParams);
        // CHANGE_LOG never appears among the parameters: the "appended rows" case expects only
        // LCID. The log ends up in the rows' statuses rather than in the parameter list.
        EXPECT_EQ(shown(rs.params()), c.params);
    }
}

// A memo of wide text, as other software writes it ("bin.hex" of sub-kind
// "WideText"), keeps every character, as a column of wide text does: loaded,
// saved in either form and loaded again, it is the same text in the same
// kind of column, which is written back as it was read.
TEST(PacketReader, AWideTextMemoKeepsEveryCharacter)
{
    // A memo of fieldtype bin.hex with SUBTYPE WideText. The first row mixes references to
    // characters beyond Windows-1252 with raw UTF-8; the second holds 5000 characters.
    const QByteArray bytes = QByteArray(Utf8Declaration)
                             + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" "
                               "SUBTYPE=\"WideText\"/></FIELDS><PARAMS/></METADATA><ROWDATA>"
                               "<ROW OBS=\"&#20013;&#25991; C\xC3\xA2mara &#8364;\"/><ROW OBS=\"" + QByteArray(5000, 'x') + "\"/>"
                               "</ROWDATA></DATAPACKET>";
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    ASSERT_EQ(rs.recordCount(), 2);
    // The references and the UTF-8 bytes decode into one text, with no character lost to the ANSI
    // code page.
    EXPECT_EQ(rs.value(0, 0).asText(), QStringLiteral("中文 Câmara €"));
    EXPECT_EQ(rs.value(1, 0).asText().size(), 5000);   // a memo has no width
    EXPECT_EQ(rs.field(0).subtype, "WideText");
    // Both encodings write the column back in the form it was read. In both, every character
    // outside ASCII becomes a decimal reference, even one such as the one in C&#226;mara that
    // Windows-1252 holds.
    for (auto enc : {Packet::Encoding::Utf8, Packet::Encoding::Ansi}) {
        const QByteArray saved = Packet::toBytes(rs, enc);
        EXPECT_TRUE(saved.contains("<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"WideText\"/>")) << saved.left(300).toStdString();
        EXPECT_TRUE(saved.contains("<ROW OBS=\"&#20013;&#25991; C&#226;mara &#8364;\"/>"));
    }
    expectRoundTrip(rs);
}

// A column that holds a record set of its own (a nested record set, with its
// own columns and rows inside each row) cannot be held by a record set of
// this program: the file is refused saying so, not as a broken file, and the
// record set keeps what it held.
TEST(PacketReader, NestedRecordSetsAreRefusedSayingThatTheyAreNotSupported)
{
    // The inner FIELDS list of a nested record set, and rows whose DETALHE holds child rows.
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
        // A row of its own shows that the refusal leaves the record set as it was.
        RecordSet rs({FieldDef::text("KEEP", 10)});
        rs.appendRecord({"mine"});
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read, " << rs.recordCount() << " rows";
        } catch (const PacketError& e) {
            // Every case is refused at the DETALHE column's "<", with the message that says nested
            // sets are unsupported rather than that the file is broken. This holds even when its
            // fieldtype is i4.
            EXPECT_EQ(e.message().toStdString(),
                      QStringLiteral("Arquivo XML não suportado: a coluna DETALHE, na posição %1 (contada a partir de 0), guarda um "
                                     "conjunto de registros aninhado, e conjuntos de registros aninhados não são suportados")
                          .arg(c.bytes.indexOf("<FIELD attrname=\"DETALHE\""))
                          .toStdString());
        }
        ASSERT_EQ(rs.fieldCount(), 1);
        EXPECT_EQ(rs.value(0, 0).asText(), "mine");
    }
}

TEST(PacketReader, NestingUpTo64LevelsIsAccepted)
{
    // DATAPACKET is level 1 and METADATA level 2, so `extra` X elements reach level 2 + extra.
    auto nested = [](int extra) {
        return QByteArray("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/><PARAMS/>") + QByteArray("<X>").repeated(extra)
               + QByteArray("</X>").repeated(extra) + "</METADATA><ROWDATA/></DATAPACKET>";
    };
    RecordSet rs;
    // 62 X elements reach level 64, the deepest accepted.
    EXPECT_NO_THROW(Packet::fromBytes(nested(62), rs));
    // 63 reach level 65 and are refused, as deep(62) is in EveryRefusalNamesWhereItsFaultStands,
    // whose Y stands at level 65.
    EXPECT_THROW(Packet::fromBytes(nested(63), rs), PacketError);
}

TEST(PacketReader, GenerationLogRowsKeepRowState4)
{
    // Rows appended to a fresh record set of the log's columns, with one value for each column.
    RecordSet log(logFields());
    for (int i = 0; i < 3; ++i)
        log.appendRecord({"ERRO", "CARGA MENSAL", "A.XML", i, QStringLiteral("d%1").arg(i), "r", QDate(2024, 1, 2), QTime(3, 4, 5)});
    RecordSet back;
    // A save and a load in memory, with no file involved.
    Packet::fromBytes(Packet::toBytes(log, Packet::Encoding::Utf8), back);
    ASSERT_EQ(back.recordCount(), 3);
    // Appended rows are saved as inserted, and are read back that way.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.updateStatus(i), UpdateStatus::Inserted);
    const QByteArray again = Packet::toBytes(back, Packet::Encoding::Utf8);
    // Saving them again writes RowState 4 on each of the 3 rows, plus one "row 0 4" triple per row
    // in CHANGE_LOG.
    EXPECT_EQ(again.count("RowState=\"4\""), 3);
    EXPECT_TRUE(again.contains("CHANGE_LOG=\"1 0 4 2 0 4 3 0 4\""));
}

TEST(PacketReader, BrokenFilesAreRefusedAndLeaveTheRecordSetUnchanged)
{
    // The filter text and the filtered flag are part of what must survive a refusal.
    RecordSet rs({FieldDef::text("KEEP", 10)});
    rs.appendRecord({"mine"});
    rs.setFilter("KEEP = 'mine'");
    rs.setFiltered(true);
    // The saved bytes of the set before any load, compared after each refusal.
    const QByteArray before = Packet::toBytes(rs, Packet::Encoding::Utf8);

    int files = 0;
    // Every file in the test data's packets directory must be refused.
    QDirIterator it(QStringLiteral(ZEVAZ_TEST_DATA_DIR "/packets"), {"*.xml"}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        EXPECT_THROW(Packet::load(path, rs), PacketError) << path.toStdString();
        // After each refusal the set must save to the same bytes as before: same column, row,
        // filter and flag.
        EXPECT_EQ(str(Packet::toBytes(rs, Packet::Encoding::Utf8)), str(before)) << path.toStdString();
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_TRUE(rs.isFiltered());
    }
    // A missing or empty directory would make the loop pass with nothing checked. The count
    // catches that.
    EXPECT_GE(files, 25);
    // A path with no file behind it is refused with the same exception type.
    EXPECT_THROW(Packet::load(QStringLiteral(ZEVAZ_TEST_DATA_DIR "/packets/no-such-file.xml"), rs), PacketError);
}

TEST(PacketReader, WidePacketsAreReadWithoutFreezing)
{
    // A crafted file of very many columns, or a row of very many attributes,
    // must not freeze the program that opens it. A reader that compares every
    // name with every other one would take minutes here; a linear one takes a
    // few tens of milliseconds, so the limit leaves room for a busy machine.
    const qint64 limitMs = 10000;
    // 100000 columns, and separately a row of 100000 unknown attributes.
    const int n = 100000;
    QByteArray columns = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int c = 0; c < n; ++c) columns += "<FIELD attrname=\"C" + QByteArray::number(c) + "\" fieldtype=\"i4\"/>";
    // One row that gives every column its own index as value.
    columns += "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW";
    for (int c = 0; c < n; ++c) columns += " C" + QByteArray::number(c) + "=\"" + QByteArray::number(c) + "\"";
    columns += "/></ROWDATA></DATAPACKET>";

    // A packet of the single column T and one row carrying 100000 attributes that name no column.
    QByteArray attributes = Fields + "<ROW T=\"x\"";
    for (int a = 0; a < n; ++a) attributes += " X" + QByteArray::number(a) + "=\"1\"";
    attributes += "/></ROWDATA></DATAPACKET>";

    QElapsedTimer clock;
    clock.start();
    RecordSet wide;
    Packet::fromBytes(columns, wide);
    EXPECT_LT(clock.elapsed(), limitMs);
    ASSERT_EQ(wide.fieldCount(), n);
    // The last column holds n - 1, so every column was read and placed by name.
    EXPECT_EQ(wide.value(0, n - 1), Value(n - 1));

    clock.restart();
    RecordSet row;
    Packet::fromBytes(attributes, row);
    EXPECT_LT(clock.elapsed(), limitMs);
    EXPECT_EQ(row.value(0, 0).asText(), "x");

    // The same with a name given twice at the very end is refused as quickly.
    clock.restart();
    // QByteArray::replace changes `attributes` itself, adding a second X0 just before the row
    // ends. The repeat is found only after the other 99999 names have been seen.
    EXPECT_THROW(Packet::fromBytes(attributes.replace("/></ROWDATA>", " X0=\"2\"/></ROWDATA>"), row), PacketError);
    EXPECT_LT(clock.elapsed(), limitMs);
}

TEST(PacketReader, TheFirstFaultInTheFileIsTheOneNamed)
{
    expectRefusedNamingWhere(faultCases());
}

TEST(PacketReader, EveryWellFormedPrefixOfAPacketIsRefusedCleanly)
{
    // The generation-log columns, filled with two rows.
    RecordSet log(logFields());
    // Characters of two and three bytes in UTF-8: a cut inside one is a file cut short too.
    log.appendRecord({"ERRO", "CARGA", "A.XML", 1, QStringLiteral("d & <x> ação €"), "r", QDate(2024, 1, 2), QTime(3, 4, 5)});
    log.appendRecord({"AVISO", "CARGA", "B.XML", 2, "e", "s", QDate(2024, 1, 3), QTime(4, 5, 6)});
    // The whole saved packet. Every prefix of it must be refused.
    const QByteArray bytes = Packet::toBytes(log, Packet::Encoding::Utf8);
    // Lengths 0 through size - 1: no prefix, however it ends, may load.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        RecordSet rs;
        EXPECT_THROW(Packet::fromBytes(bytes.left(n), rs), PacketError) << n;
    }
    // Cut anywhere after the root element opens (in a name, after "=", before
    // a quote, after the "/" of "/>", in an end tag), the file is refused
    // saying that it ends before the packet does, not that it is broken
    // there, and after which row: the last one it holds whole.
    std::vector<qsizetype> rowEnds;   // where each row's "/>" ends
    // The first "/>" after each "<ROW " ends that row. The escaped values hold no "/>", so the
    // search cannot stop inside a value.
    for (qsizetype at = bytes.indexOf("<ROW "); at >= 0; at = bytes.indexOf("<ROW ", at + 1)) rowEnds.push_back(bytes.indexOf("/>", at) + 2);
    ASSERT_EQ(rowEnds.size(), 2u);
    // Starts one byte after the root's "<". From there on, every cut must give the "ends before
    // the packet does" message.
    for (qsizetype n = bytes.indexOf("<DATAPACKET") + 1; n < bytes.size(); ++n) {
        // Example: a cut exactly at the end of the first row's "/>" counts one whole row, giving
        // "after row 1". A cut one byte earlier counts none, giving "before the first row".
        const auto whole = std::count_if(rowEnds.begin(), rowEnds.end(), [n](qsizetype end) { return end <= n; });
        const QString where = whole ? QStringLiteral(", depois da linha %1").arg(whole) : QStringLiteral(", antes da primeira linha");
        RecordSet rs;
        try {
            Packet::fromBytes(bytes.left(n), rs);
            ADD_FAILURE() << "read when cut after " << n << " bytes";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(),
                      (QStringLiteral("Arquivo XML inválido: o arquivo termina antes do fim do pacote") + where).toStdString())
                << "cut after " << bytes.left(n).right(12).toStdString();
        }
    }
}

// Where each fault stands is named: its position in the file, or, for a file
// cut short, after which row it ends.
TEST(PacketReader, EveryRefusalNamesWhereItsFaultStands)
{
    // One integer column, reused by the column cases.
    const QByteArray a = field("attrname=\"A\" fieldtype=\"i4\"");
    const QByteArray root = "<DATAPACKET Version=\"2.0\">";
    // A packet with the given CHANGE_LOG and rows, and no declaration.
    const auto logged = [&](const QByteArray& changeLog, const QByteArray& rows) {
        return root + "<METADATA><FIELDS>" + a + "</FIELDS><PARAMS CHANGE_LOG=\"" + changeLog + "\"/></METADATA><ROWDATA>" + rows
               + "</ROWDATA></DATAPACKET>";
    };
    // Unlike NestingUpTo64LevelsIsAccepted, the Y added here stands one level deeper than the last
    // X.
    const auto deep = [&](int levels) {   // X elements inside METADATA, then one Y
        return root + "<METADATA><FIELDS/><PARAMS/>" + QByteArray("<X>").repeated(levels) + "<Y/>" + QByteArray("</X>").repeated(levels)
               + "</METADATA><ROWDATA/></DATAPACKET>";
    };
    // "A state beyond 32 bits" uses 4294967300, which is 2^32 + 4. Kept only in 32 bits it would
    // become the valid state 4, so the message must quote the full number. "Changed rows in a
    // circle" is named from row 2, where the 1 to 2 to 3 to 1 chain is first seen.
    expectRefusedNamingWhere({
        // The start of the file.
        {"an empty file", {}, nullptr, "o arquivo não começa com \"<\": está vazio"},
        {"blanks only", " \r\n\t ", nullptr, "o arquivo não começa com \"<\": até o fim, %1, só tem brancos"},
        {"text first", "  x<DATAPACKET/>", "x", "o arquivo não começa com \"<\", mas com o byte 0x78 %1"},
        {"a declaration without its end", "<?xml version=\"1.0", "<?xml", "declaração XML sem o fim, aberta %1"},
        {"a declaration of an unquoted value", "<?xml version=1.0?>" + packet(a), "1.0?>", "declaração XML malformada %1"},
        {"no packet after the declaration", "<?xml version=\"1.0\"?><!-- nada -->", nullptr,
         "falta o elemento DATAPACKET: o arquivo termina %1 sem ele"},
        {"another root", "<?xml version=\"1.0\"?><html/>", "<html", "o elemento raiz, html %1, não é DATAPACKET"},
        // Tags and values.
        {"a reference without its semicolon", withRow({}, "a &amp b"), "&amp b", "referência de caractere malformada %1"},
        {"an unknown reference", withRow({}, "a&nbsp;b"), "&nbsp;", "referência \"&nbsp;\" desconhecida %1"},
        {"a character reference to 0", withRow({}, "&#0;"), "&#0;", "referência \"&#0;\" desconhecida %1"},
        {"\"<\" in a value", withRow({}, "a<b"), "<b\"", "\"<\" %1, dentro do atributo T"},
        {"an attribute without a value", Fields + "<ROW T />", "T />", "atributo T %1 sem valor"},
        {"an attribute without a name", Fields + "<ROW T=\"a\" =\"b\"/>", "=\"b\"", "falta um nome de elemento ou de atributo %1"},
        {"\"/\" without \">\"", Fields + "<ROW T=\"a\"/ >", "/ >", "\"/\" sem \">\" %1"},
        {"an end tag that does not match", Fields + "<ROW T=\"a\"></ROWDATA></DATAPACKET>", "</ROWDATA>",
         "a marca de fim ROWDATA %1 não corresponde ao elemento aberto, ROW"},
        {"a broken end tag", Fields + "<ROW T=\"a\"/></ROWDATA x></DATAPACKET>", "</ROWDATA x>", "marca de fim ROWDATA malformada %1"},
        {"an element after the end", withRow({}, "a") + "<EXTRA/>", "<EXTRA", "elemento EXTRA %1, depois do fim do pacote"},
        {"an end tag after the end", withRow({}, "a") + "</X>", "</X>", "a marca de fim X %1 não corresponde a nenhum elemento aberto"},
        {"nesting too deep", deep(62), "<Y/>", "elementos aninhados em mais de 64 níveis: o elemento Y %1 está no nível 65"},
        {"a value its column cannot hold", packet(a, "<ROW A=\"1\"/><ROW A=\"1x\"/>"), "1x\"",
         "valor \"1x\" inválido na coluna A, linha 2, %1"},
        // The columns.
        {"no columns", root + "</DATAPACKET>", "</DATAPACKET>", "faltam as descrições das colunas no pacote, que termina %1"},
        {"two METADATA", root + "<METADATA><FIELDS/></METADATA><METADATA/></DATAPACKET>", "<METADATA/>",
         "um segundo elemento METADATA %1"},
        {"the rows before the columns", root + "<ROWDATA/><METADATA><FIELDS/></METADATA></DATAPACKET>", "<ROWDATA",
         "elemento ROWDATA %1, antes das colunas"},
        {"a second list of columns", root + "<METADATA><FIELDS/><FIELDS>" + a + "</FIELDS></METADATA></DATAPACKET>", "<FIELDS>",
         "um segundo elemento FIELDS %1"},
        {"a second, empty list of columns",
         root + "<METADATA><FIELDS>" + a + field("attrname=\"S\" fieldtype=\"string\" WIDTH=\"40\"")
             + "</FIELDS><FIELDS/><PARAMS/></METADATA><ROWDATA><ROW A=\"1\" S=\"x\"/><ROW A=\"2\" S=\"y\"/></ROWDATA></DATAPACKET>",
         "<FIELDS/>", "um segundo elemento FIELDS %1"},
        {"a column without attrname", packet(a + field("fieldtype=\"i4\"")), "<FIELD fieldtype", "uma coluna %1 sem attrname"},
        {"a column without fieldtype", packet(a + field("attrname=\"B\"")), "<FIELD attrname=\"B\"", "coluna B %1 sem fieldtype"},
        {"a malformed WIDTH", packet(field("attrname=\"T\" fieldtype=\"string\" WIDTH=\"2x\"")), "2x\"",
         "WIDTH malformado %1: \"2x\""},
        {"too many decimals", packet(a + field("attrname=\"D\" fieldtype=\"fixed\" DECIMALS=\"19\" WIDTH=\"30\"")),
         "<FIELD attrname=\"D\"", "coluna D %1 com 19 casas decimais"},
        {"a parameter without a name",
         root + "<METADATA><FIELDS>" + a + "</FIELDS><PARAMS><PARAM Value=\"1\"/></PARAMS></METADATA><ROWDATA/></DATAPACKET>",
         "<PARAM ", "PARAM %1 sem nome"},
        // The change log.
        {"a malformed change log", logged("1 0 x", "<ROW A=\"1\"/>"), "1 0 x",
         "CHANGE_LOG malformado %1: \"1 0 x\"; o caractere \"x\" (U+0078) na posição "
             + QByteArray::number(logged("1 0 x", {}).indexOf("x\"")) + " (contada a partir de 0) não é algarismo nem espaço"},
        {"a change log not in triples", logged("1 0", "<ROW A=\"1\"/>"), "1 0\"", "CHANGE_LOG %1 sem trincas completas"},
        {"a change log naming a row the packet lacks", logged("1 0 4 3 0 4", "<ROW RowState=\"4\" A=\"1\"/><ROW RowState=\"4\" A=\"2\"/>"),
         "1 0 4 3", "CHANGE_LOG %1 cita linhas que o pacote não tem, na trinca \"3 0 4\""},
        {"a changed row without its original", logged("", "<ROW A=\"1\"/><ROW RowState=\"8\" A=\"2\"/>"), "<ROW RowState",
         "a linha 2 %1, alterada, sem a sua original"},
        // A change log that contradicts the rows or itself.
        {"a log naming rows that carry no state", logged("2 1 8", "<ROW A=\"1\"/><ROW A=\"2\"/>"), "2 1 8",
         "a trinca \"2 1 8\" do CHANGE_LOG, %1, dá à linha 2 o estado 8, mas a linha não tem RowState"},
        {"two changed rows of one original",
         logged("2 1 8 3 1 8", "<ROW RowState=\"1\" A=\"1\"/><ROW RowState=\"8\" A=\"2\"/><ROW RowState=\"8\" A=\"3\"/>"), "2 1 8",
         "a trinca \"3 1 8\" do CHANGE_LOG, %1, faz a linha 3 substituir a linha 1, que a linha 2 já substitui"},
        {"a changed row replacing a deleted one", logged("1 0 2 2 1 8", "<ROW RowState=\"2\" A=\"1\"/><ROW RowState=\"8\" A=\"2\"/>"),
         "1 0 2", "a trinca \"2 1 8\" do CHANGE_LOG, %1, faz a linha 2 substituir a linha 1, que tem RowState \"2\" e não é uma versão anterior dela"},
        {"an appended row replacing another", logged("2 1 4", "<ROW RowState=\"1\" A=\"1\"/><ROW RowState=\"4\" A=\"2\"/>"), "2 1 4",
         "a trinca \"2 1 4\" do CHANGE_LOG, %1, faz a linha 2, que não é alterada, substituir a linha 1"},
        {"a row named twice", logged("1 0 4 1 0 4", "<ROW RowState=\"4\" A=\"1\"/>"), "1 0 4",
         "a trinca \"1 0 4\" do CHANGE_LOG, %1, cita outra vez a linha 1"},
        {"a triple of no change", logged("1 0 1", "<ROW RowState=\"1\" A=\"1\"/>"), "1 0 1",
         "a trinca \"1 0 1\" do CHANGE_LOG, %1, tem o estado 1, que não é de uma mudança: 2 (excluída), 4 (incluída) ou 8 (alterada)"},
        {"a state beyond 32 bits", logged("1 0 4294967300", "<ROW RowState=\"4\" A=\"1\"/>"), "1 0 4294967300",
         "a trinca \"1 0 4294967300\" do CHANGE_LOG, %1, tem o estado 4294967300, que não é de uma mudança: 2 (excluída), 4 (incluída) ou 8 (alterada)"},
        {"a row of an unknown state", logged("", "<ROW A=\"0\"/><ROW RowState=\"3\" A=\"1\"/>"), "3\" A=\"1",
         "RowState desconhecido %1: \"3\"; os estados de uma linha são 1, 2, 4 e 8"},
        {"changed rows in a circle",
         logged("2 1 8 3 2 8 1 3 8", "<ROW RowState=\"8\" A=\"1\"/><ROW RowState=\"8\" A=\"2\"/><ROW RowState=\"8\" A=\"3\"/>"),
         "<ROW RowState=\"8\" A=\"2\"", "CHANGE_LOG liga linhas em círculo, a partir da linha 2 %1"},
    });
}

// A file cut short, or whose end was never written, says after which row it
// ends: the rows up to there are the ones it holds whole.
TEST(PacketReader, AFileCutShortSaysAfterWhichRowItEnds)
{
    // Six rows with values "linha 1" to "linha 6".
    QByteArray rows;
    for (int r = 1; r <= 6; ++r) rows += "<ROW T=\"linha " + QByteArray::number(r) + "\"/>";
    // The one-row packet with its row replaced by the six.
    const QByteArray bytes = withRow({}, "x").replace("<ROW T=\"x\"/>", rows);
    const QByteArray cut = "o arquivo termina antes do fim do pacote";
    // "In a row's value" keeps "lin" of row 4, so row 3 is the last whole one. "In the end tag"
    // keeps "</RO", after all six rows.
    expectRefusedNamingWhere({
        {"in a row's value", bytes.left(bytes.indexOf("linha 4") + 3), nullptr, cut + ", depois da linha 3"},
        {"between rows", bytes.left(bytes.indexOf("<ROW T=\"linha 5")), nullptr, cut + ", depois da linha 4"},
        {"in the end tag of the rows", bytes.left(bytes.indexOf("</ROWDATA>") + 4), nullptr, cut + ", depois da linha 6"},
        {"in the columns", bytes.left(bytes.indexOf("fieldtype")), nullptr, cut + ", antes da primeira linha"},
    });
}

// UTF-16 is no encoding of a data packet, and a byte 0 stands nowhere in
// XML: a block of them (what a crash leaves in a file being written) would
// otherwise be taken for blanks and the rows it covers dropped.
TEST(PacketReader, AFileInUtf16OrHoldingAByte0IsRefusedNamingWhere)
{
    // The declaration names UTF-16, but the reader must refuse on the bytes, not on the
    // declaration.
    const QString text = QString::fromUtf8(withRow("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "C\xC3\xA2mara"));
    // The string's UTF-16 code units as raw bytes, in the host's byte order.
    QByteArray littleEndian(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray bigEndian = littleEndian;
    // Swapping each pair of bytes gives the other byte order.
    for (qsizetype i = 0; i + 1 < bigEndian.size(); i += 2) std::swap(bigEndian[i], bigEndian[i + 1]);
    QByteArray rows;
    for (int r = 1; r <= 6; ++r) rows += "<ROW T=\"linha " + QByteArray::number(r) + "\"/>";
    // The six-row packet of the previous test.
    const QByteArray six = withRow({}, "x").replace("<ROW T=\"x\"/>", rows);
    QByteArray zeroed = six;
    const qsizetype third = six.indexOf("<ROW T=\"linha 3"), fifth = six.indexOf("<ROW T=\"linha 5");
    // Rows 3 and 4 become as many zero bytes, so no offset moves. The first byte 0 then stands
    // where row 3 began.
    zeroed.replace(third, fifth - third, QByteArray(fifth - third, '\0'));
    // Both texts are UTF-8, like the other PlacedFault messages. Only `nul` holds %1; the UTF-16
    // messages say their position as written or get it from `at`.
    const QByteArray utf16 = "o arquivo está em UTF-16, uma codificação que pacotes de dados não usam: ";
    const QByteArray nul = "byte 0x00 %1, que um arquivo XML não admite em lugar nenhum";
    // "Little-endian without a mark" is led by "\r\n", so its "<" followed by byte 0 is found at
    // position 2. With blanks written as six wide bytes first, the position is 6.
    expectRefusedNamingWhere({
        {"UTF-16 marked little-endian", "\xFF\xFE" + littleEndian, nullptr,
         utf16 + "marca de ordem de bytes FF FE na posição 0 (contada a partir de 0)"},
        {"UTF-16 marked big-endian", "\xFE\xFF" + bigEndian, nullptr, utf16 + "marca de ordem de bytes FE FF na posição 0 (contada a partir de 0)"},
        {"UTF-16 little-endian without a mark", "\r\n" + littleEndian, "<", utf16 + "\"<\" seguido do byte 0x00 %1"},
        {"UTF-16 big-endian without a mark", bigEndian, nullptr, utf16 + "o byte 0x00 seguido de \"<\" na posição 0 (contada a partir de 0)"},
        {"UTF-16 little-endian without a mark, blanks first", QByteArray("\r\0\n\0 \0", 6) + littleEndian, nullptr,
         utf16 + "\"<\" seguido do byte 0x00 na posição 6 (contada a partir de 0)"},
        {"UTF-16 big-endian without a mark, blanks first", QByteArray("\0\r\0\n\0 ", 6) + bigEndian, nullptr,
         utf16 + "o byte 0x00 seguido de \"<\" na posição 6 (contada a partir de 0)"},
        {"rows 3 and 4 zeroed", zeroed, QByteArray(1, '\0'), nul},
        {"a byte 0 in a value", withRow({}, QByteArray("a\0b", 3)), QByteArray(1, '\0'), nul},
        {"zeros after the end", six + QByteArray(512, '\0'), QByteArray(1, '\0'), nul},
        {"a byte 0 in a comment", withRow(QByteArray("<!-- \0 -->", 10), "a"), QByteArray(1, '\0'), nul},
    });
}

// A value its column cannot hold as the file writes it is refused, naming
// where it stands, rather than cut or changed. The width of a text column
// counts characters, whatever bytes the encoding gives them.
TEST(PacketReader, AValueItsColumnCannotHoldIsRefusedNotChanged)
{
    // A one-column packet declared UTF-8 with X as its only column.
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const auto one = [&](const QByteArray& column, const QByteArray& value) {
        return utf8 + packet(field(column), "<ROW X=\"" + value + "\"/>");
    };
    // The same packet without an encoding, so its bytes are Windows-1252.
    const auto ansi = [&](const QByteArray& column, const QByteArray& value) {
        return "<?xml version=\"1.0\" standalone=\"yes\"?>" + packet(field(column), "<ROW X=\"" + value + "\"/>");
    };
    // Widths count characters. The four-UTF-8-byte character in the surrogate case counts as one,
    // giving 4 characters rather than 5 UTF-16 code units. The ANSI "C\xE2mara" is 6 characters,
    // quoted back in UTF-8. Invisible characters are named with their byte offset.
    expectRefusedNamingWhere({
        {"a text longer than its width", one("attrname=\"X\" fieldtype=\"string\" WIDTH=\"3\"", "abcdefgh"), "abcdefgh",
         "valor \"abcdefgh\" na coluna X, linha 1, %1, com 8 caracteres, mais do que os 3 da largura (WIDTH) da coluna"},
        {"a wide text whose cut would split a surrogate pair",
         one("attrname=\"X\" fieldtype=\"string.uni\" WIDTH=\"3\"", "ab\xF0\x9F\x98\x80" "c"), "ab\xF0",
         "valor \"ab\xF0\x9F\x98\x80" "c\" na coluna X, linha 1, %1, com 4 caracteres, mais do que os 3 da largura (WIDTH) da coluna"},
        {"a character Windows-1252 lacks in a text column",
         one("attrname=\"X\" fieldtype=\"string\" WIDTH=\"20\"", "\xE4\xB8\xAD\xE6\x96\x87 \xCE\xA9"), "\xE4\xB8\xAD",
         "valor \"\xE4\xB8\xAD\xE6\x96\x87 \xCE\xA9\" na coluna X, linha 1, %1, com o caractere \"\xE4\xB8\xAD\" (U+4E2D), que a "
         "coluna não guarda: ela guarda o texto em Windows-1252 (ANSI)"},
        {"a reference to such a character", one("attrname=\"X\" fieldtype=\"string\" WIDTH=\"20\"", "a&#937;"), "a&#937;",
         "valor \"a&#937;\" na coluna X, linha 1, %1, com o caractere \"\xCE\xA9\" (U+03A9), que a coluna não guarda: ela "
         "guarda o texto em Windows-1252 (ANSI)"},
        {"more decimals than the column keeps", one("attrname=\"X\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"", "1.999"),
         "1.999", "valor \"1.999\" inválido na coluna X, linha 1, %1: tem mais casas decimais do que as 2 (DECIMALS) da coluna"},
        {"decimals beyond those a number keeps",
         one("attrname=\"X\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"", "1.0000000000000000000000000000001"), "1.000",
         "valor \"1.0000000000000000000000000000001\" inválido na coluna X, linha 1, %1: tem mais casas decimais do que as 2 "
         "(DECIMALS) da coluna"},
        {"an integer of two signs", one("attrname=\"X\" fieldtype=\"i4\"", "+-5"), "+-5", "valor \"+-5\" inválido na coluna X, linha 1, %1"},
        {"a text of the ANSI form, quoted in it", ansi("attrname=\"X\" fieldtype=\"string\" WIDTH=\"3\"", "C\xE2mara"), "C\xE2",
         "valor \"C\xC3\xA2mara\" na coluna X, linha 1, %1, com 6 caracteres, mais do que os 3 da largura (WIDTH) da coluna"},
        {"a no-break space of the ANSI form", ansi("attrname=\"X\" fieldtype=\"i4\"", "1\xA0" "2"), "1\xA0",
         "valor \"1\xC2\xA0" "2\" inválido na coluna X, linha 1, %1; o caractere \"\xC2\xA0\" (U+00A0) na posição "
             + QByteArray::number(ansi("attrname=\"X\" fieldtype=\"i4\"", "1\xA0" "2").indexOf("\xA0"))
             + " (contada a partir de 0) não se vê"},
        {"a zero-width space", one("attrname=\"X\" fieldtype=\"i4\"", "1\xE2\x80\x8B" "2"), "1\xE2",
         "valor \"1\xE2\x80\x8B" "2\" inválido na coluna X, linha 1, %1; o caractere \"\xE2\x80\x8B\" (U+200B) na posição "
             + QByteArray::number(one("attrname=\"X\" fieldtype=\"i4\"", "1\xE2\x80\x8B" "2").indexOf("\xE2"))
             + " (contada a partir de 0) não se vê"},
        {"a float of two signs", one("attrname=\"X\" fieldtype=\"r8\"", "+-5"), "+-5", "valor \"+-5\" inválido na coluna X, linha 1, %1"},
        {"a Boolean that only starts like one", one("attrname=\"X\" fieldtype=\"boolean\"", "Tomato"), "Tomato",
         "valor \"Tomato\" inválido na coluna X, linha 1, %1: um valor lógico (fieldtype \"boolean\") é TRUE ou FALSE"},
    });

    // What the columns hold as written is read, counted in characters.
    RecordSet rs;
    // Values that do fit. "ção" is 5 bytes in UTF-8 but 3 characters in a width of 3. Trailing
    // zeros past DECIMALS="2" do not count as decimals.
    Packet::fromBytes(utf8 + packet(field("attrname=\"T\" fieldtype=\"string\" WIDTH=\"3\"")
                                        + field("attrname=\"W\" fieldtype=\"string.uni\" WIDTH=\"3\"")
                                        + field("attrname=\"V\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"")
                                        + field("attrname=\"B\" fieldtype=\"boolean\"") + field("attrname=\"N\" fieldtype=\"i4\""),
                                    "<ROW T=\"ção\" W=\"a\xF0\x9F\x98\x80" "b\" V=\"1.99000000000000000000000\" B=\"t\" N=\"+5\"/>"
                                    "<ROW T=\"&#231;&#227;o\" W=\"&#x1F600;&#x1F600;&#x1F600;\" V=\"-0.5\" B=\"False\" N=\"-5\"/>"
                                    "<ROW B=\"TRUE\"/><ROW B=\"f\"/>"),
                      rs);
    EXPECT_EQ(rs.value(0, "T").asText(), QStringLiteral("ção"));
    // The four-byte character counts as one against W's width of 3.
    EXPECT_EQ(rs.value(0, "W").asText(), QString::fromUcs4(U"a\U0001F600b"));
    // The trailing zeros are dropped and the value keeps its 2 decimals.
    EXPECT_EQ(rs.value(0, "V").asDecimal().toString(), "1.99");
    EXPECT_EQ(rs.value(0, "N"), Value(5));
    EXPECT_EQ(rs.value(1, "T").asText(), QStringLiteral("ção"));
    // Three characters of two UTF-16 code units each, accepted in a width of 3.
    EXPECT_EQ(rs.value(1, "W").asText().size(), 6);
    EXPECT_EQ(rs.value(1, "N"), Value(-5));
    const QList<Value> flags{rs.value(0, "B"), rs.value(1, "B"), rs.value(2, "B"), rs.value(3, "B")};
    // "t", "False", "TRUE" and "f" are read as Booleans, in that order.
    EXPECT_EQ(flags, (QList<Value>{true, false, true, false}));
}

// Faults of the markup that a reader would otherwise take for other text,
// and messages that say what the fault is.
TEST(PacketReader, MarkupFaultsAreNamedForWhatTheyAre)
{
    // A UTF-8 declaration, put before the packets where its encoding matters.
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray a = field("attrname=\"A\" fieldtype=\"i4\"");
    // Like `logged` in EveryRefusalNamesWhereItsFaultStands, but with the UTF-8 declaration first,
    // so CHANGE_LOG can hold a no-break space written in UTF-8.
    const auto logged = [&](const QByteArray& changeLog, const QByteArray& rows) {
        return utf8 + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + a + "</FIELDS><PARAMS CHANGE_LOG=\"" + changeLog
               + "\"/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
    };
    // A packet with two whole rows and no end, so the cases can cut it inside a trailing comment
    // or instruction.
    const QByteArray rows = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + a + "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW A=\"1\"/><ROW A=\"2\"/>";
    // A small complete packet, widened into UTF-32 below.
    const QByteArray small = packet(a, "<ROW A=\"1\"/>");
    // Widens each ASCII byte to four: the byte first and three zeros for little-endian, or three
    // zeros first for big-endian.
    const auto utf32 = [](const QByteArray& ascii, bool bigEndian) {
        QByteArray out;
        for (const char c : ascii) out += bigEndian ? QByteArray(3, '\0') + c : c + QByteArray(3, '\0');
        return out;
    };
    // "<?xml?>" lacks the blank after the name, so it is refused as an instruction using the
    // reserved name, not read as a declaration. A control character written as a reference and one
    // written raw get different messages.
    expectRefusedNamingWhere({
        {"a declaration after a comment", "<!-- nota -->" + utf8 + withRow({}, "C\xC3\xA2mara"), "<?xml",
         "declaração XML %1, fora do início do arquivo, o único lugar em que ela pode estar"},
        {"a declaration named in capitals", "<?XML version=\"1.0\" encoding=\"UTF-8\"?>" + withRow({}, "C\xC3\xA2mara"), "<?XML",
         "instrução de processamento %1 de nome \"XML\", reservado à declaração XML, que se escreve \"<?xml\" em minúsculas, "
         "seguido de um espaço, no início do arquivo"},
        {"a declaration without its blank", "<?xml?>" + withRow({}, "a"), "<?xml?>",
         "instrução de processamento %1 de nome \"xml\", reservado à declaração XML, que se escreve \"<?xml\" em minúsculas, "
         "seguido de um espaço, no início do arquivo"},
        {"a declaration of two encodings",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"windows-1252\"?>" + withRow({}, "C\xC3\xA2mara"),
         "encoding=\"windows", "atributo encoding repetido %1"},
        {"a reference to a control character in SUBTYPE",
         packet(field("attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"&#1;Text\""), "<ROW B=\"00FF\"/>"), "&#1;",
         "referência \"&#1;\" %1 ao caractere U+0001, que um arquivo XML não admite"},
        {"a reference to a control character in a value", withRow({}, "a&#x1F;"), "&#x1F;",
         "referência \"&#x1F;\" %1 ao caractere U+001F, que um arquivo XML não admite"},
        {"a control character in SUBTYPE", packet(field("attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"\x01Text\""), "<ROW B=\"00FF\"/>"),
         "<FIELD attrname=\"B\"", "coluna B %1 com o caractere U+0001 em SUBTYPE, que um arquivo XML não admite"},
        {"a row replacing itself", logged("1 1 8", "<ROW RowState=\"8\" A=\"1\"/>"), "1 1 8",
         "a trinca \"1 1 8\" do CHANGE_LOG, %1, faz a linha 1 substituir a si mesma"},
        {"a no-break space in the change log", logged("1\xC2\xA0" "0 4", "<ROW RowState=\"4\" A=\"1\"/>"), "1\xC2\xA0",
         "CHANGE_LOG malformado %1: \"1\xC2\xA0" "0 4\"; o caractere \"\xC2\xA0\" (U+00A0) na posição "
             + QByteArray::number(logged("1\xC2\xA0" "0 4", {}).indexOf("\xC2\xA0"))
             + " (contada a partir de 0) não é algarismo nem espaço"},
        {"a file cut inside a comment between rows", rows + "<!-- a nota que o corte", "<!--",
         "o arquivo termina antes do fim do pacote, depois da linha 2, dentro do comentário aberto %1"},
        {"a file cut inside a processing instruction between rows", rows + "<?app corte", "<?app",
         "o arquivo termina antes do fim do pacote, depois da linha 2, dentro da instrução de processamento aberta %1"},
    });
    // UTF-32 is named as such, with or without its mark, in either byte order.
    const struct {
        // Names the case in the SCOPED_TRACE output.
        const char* what;
        // The whole file handed to the reader.
        QByteArray bytes;
        // The part of the message after its fixed opening, with the position already written in.
        const char* message;
    } wide[] = {
        {"little-endian with its mark", "\xFF\xFE" + QByteArray(2, '\0') + utf32(small, false),
         "marca de ordem de bytes FF FE 00 00 na posição 0 (contada a partir de 0)"},
        {"big-endian with its mark", QByteArray(2, '\0') + "\xFE\xFF" + utf32(small, true),
         "marca de ordem de bytes 00 00 FE FF na posição 0 (contada a partir de 0)"},
        {"little-endian without a mark", utf32(small, false), "\"<\" escrito em quatro bytes, três deles 0x00, na posição 0 (contada a partir de 0)"},
        {"big-endian after blanks", utf32(" \n" + small, true),
         "\"<\" escrito em quatro bytes, três deles 0x00, na posição 8 (contada a partir de 0)"},
    };
    // The little-endian UTF-32 mark starts with the UTF-16 mark FF FE. The expected message names
    // all four bytes, so UTF-32 must be recognised before UTF-16. After " \n", widened to 8 bytes,
    // the "<" stands at 8.
    for (const auto& c : wide) {
        SCOPED_TRACE(c.what);
        RecordSet rs;
        try {
            Packet::fromBytes(c.bytes, rs);
            ADD_FAILURE() << "read";
        } catch (const PacketError& e) {
            // No %1 here: each message already says where the mark or the wide "<" stands.
            EXPECT_EQ(e.message().toStdString(),
                      "Arquivo XML inválido: o arquivo está em UTF-32, uma codificação que pacotes de dados não usam: "
                          + std::string(c.message));
        }
    }
}
