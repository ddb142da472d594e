/*
 * Checks the packet writer against the exact XML it should produce and against what the reader
 * makes of that XML. Each test builds a RecordSet, calls Packet::toBytes or Packet::save in the
 * UTF-8 or ANSI (Windows-1252) form and compares the bytes with expected strings, most of them
 * built by packet(). Most tests then read the bytes back with Packet::fromBytes to confirm that
 * values, change states and parameters survive. The cases cover escaping, characters XML forbids,
 * the value form of each column kind, change logs, column and packet parameters, and renamed
 * column names. They also cover refusals (unspellable names, a RowState column, out-of-range
 * dates), which must leave an existing file as it was.
 */
#include "tests/platform/data/PacketSupport.h"

#include "platform/text/Cp1252.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>


using namespace data;
using namespace recordstest;

namespace {

// Builds an entire expected file: the declaration for the chosen form, then DATAPACKET with
// fieldsAndParams placed right after the opening FIELDS tag. Callers therefore supply the FIELD
// elements, the closing FIELDS tag and the PARAMS element themselves. The body is always converted
// with toUtf8, so with the ANSI declaration it only matches output whose content is ASCII.
QByteArray packet(const QString& fieldsAndParams, const QString& rows, bool utf8 = true)
{
    return QByteArray(utf8 ? Utf8Declaration : AnsiDeclaration)
        + QStringLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>%1</METADATA><ROWDATA>%2</ROWDATA></DATAPACKET>")
              .arg(fieldsAndParams, rows)
              .toUtf8();
}

} // namespace

// With no rows the writer still emits PARAMS as an empty element and ROWDATA as an open/close
// pair, and the column's width comes back from the FIELD alone.
TEST(PacketWriter, EmptyRecordSetHasEmptyParamsAndRowDataPair)
{
    RecordSet rs({FieldDef::text("LOCAL_APLIC", 255)});
    const QString expected = QStringLiteral(
        "<FIELD attrname=\"LOCAL_APLIC\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS><PARAMS/>");
    // The {} argument is an empty QString, so ROWDATA appears with nothing between its tags.
    EXPECT_EQ(str(Packet::toBytes(rs, Packet::Encoding::Utf8)), str(packet(expected, {})));
    EXPECT_EQ(str(Packet::toBytes(rs, Packet::Encoding::Ansi)), str(packet(expected, {}, false)));

    RecordSet back;
    Packet::fromBytes(Packet::toBytes(rs, Packet::Encoding::Utf8), back);
    ASSERT_EQ(back.fieldCount(), 1);
    EXPECT_EQ(back.field(0).name, "LOCAL_APLIC");
    EXPECT_EQ(back.field(0).size, 255);
    EXPECT_EQ(back.recordCount(), 0);
}

TEST(PacketWriter, GenerationLogKeepsAppendedRowsUnpaddedWithDateAndTimeForms)
{
    // Fixed-width columns (SUBTYPE FixedChar) are written with only the characters they hold, not
    // padded to WIDTH. Dates use eight digits. Times use hh:mm:ss followed by three millisecond
    // digits, so 9:07:03 becomes 09:07:03000 and 14:05:07.250 becomes 14:05:07250.
    RecordSet log(logFields());
    log.appendRecord({"ERRO", "CARGA MENSAL", "EMPENHO.XML", 3, "Histórico não Informado", "Módulo Contas",
                      QDate(2015, 3, 5), QTime(9, 7, 3)});
    log.appendRecord({"ADVERTENCIA", "CARGA MENSAL", "TODOS", 0, "x", "y", QDate(2015, 12, 31), QTime(14, 5, 7, 250)});

    // Each appended row adds a triple to CHANGE_LOG ending in its RowState 4; the changed-rows
    // test below spells out the triples.
    const QString fields = QStringLiteral(
        "<FIELD attrname=\"STATUS\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"11\"/>"
        "<FIELD attrname=\"TIPOARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>"
        "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"50\"/>"
        "<FIELD attrname=\"REGISTRO\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>"
        "<FIELD attrname=\"RESOLVER\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"5000\"/>"
        "<FIELD attrname=\"DATA\" fieldtype=\"date\"/><FIELD attrname=\"HORA\" fieldtype=\"time\"/></FIELDS>"
        "<PARAMS CHANGE_LOG=\"1 0 4 2 0 4\"/>");
    const QString rows = QStringLiteral(
        "<ROW RowState=\"4\" STATUS=\"ERRO\" TIPOARQUIVO=\"CARGA MENSAL\" ARQUIVO=\"EMPENHO.XML\" REGISTRO=\"3\" "
        "DESCRICAO=\"Histórico não Informado\" RESOLVER=\"Módulo Contas\" DATA=\"20150305\" HORA=\"09:07:03000\"/>"
        "<ROW RowState=\"4\" STATUS=\"ADVERTENCIA\" TIPOARQUIVO=\"CARGA MENSAL\" ARQUIVO=\"TODOS\" REGISTRO=\"0\" "
        "DESCRICAO=\"x\" RESOLVER=\"y\" DATA=\"20151231\" HORA=\"14:05:07250\"/>");
    EXPECT_EQ(str(Packet::toBytes(log, Packet::Encoding::Utf8)), str(packet(fields, rows)));

    // Merged, the same rows carry no change state.
    log.mergeChangeLog();
    const QByteArray merged = Packet::toBytes(log, Packet::Encoding::Utf8);
    EXPECT_FALSE(merged.contains("RowState"));
    EXPECT_TRUE(merged.contains("<PARAMS/>"));
    // The round trip runs on the merged set, so it checks rows without a change state in both
    // forms.
    expectRoundTrip(log);
}

TEST(PacketWriter, EscapesSpecialCharactersAndReadsThemBack)
{
    RecordSet rs({FieldDef::text("T", 100)});
    // The input holds every character the writer escapes: the five XML entities, backslash, and
    // TAB, LF and CR. The last four go out as three-digit decimal references. For TAB, LF and CR
    // this is needed, because XML attribute normalisation would otherwise turn them into spaces on
    // reading.
    const QString text = QStringLiteral("a<b>&c\"d'e\\f\tg\nh\ri");
    rs.appendRecord({text});
    // Merging first keeps RowState out of the row, so the expected ROW can be matched literally.
    rs.mergeChangeLog();
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    EXPECT_TRUE(bytes.contains(R"(<ROW T="a&lt;b&gt;&amp;c&quot;d&apos;e&#092;f&#009;g&#010;h&#013;i"/>)")) << bytes.toStdString();
    RecordSet back;
    Packet::fromBytes(bytes, back);
    EXPECT_EQ(back.value(0, 0).asText(), text);
}

TEST(PacketWriter, CharactersXmlForbidsAreLeftOutInEveryForm)
{
    // Each control character between two letters, in a text, a fixed-width and
    // a wide-text column: TAB, LF and CR travel as references, the others are
    // left out, and every form stays well-formed XML.
    RecordSet rs({FieldDef::text("T", 10), FieldDef::fixedText("F", 10), FieldDef::wideText("W", 10)});
    // Rows 0 to 31 hold the control codes in order, so below the row index equals the character
    // code.
    for (int c = 0; c < 0x20; ++c) {
        const QString v = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        rs.appendRecord({v, v, v});
    }
    // Row 32 puts U+FFFF and a lone high surrogate, both outside what XML allows, in the wide-text
    // column only; both are expected to vanish, leaving "z".
    rs.appendRecord({"x", "y", QStringLiteral("z") + QChar(0xFFFF) + QChar(0xD800)});
    for (const auto form : {Packet::Encoding::Utf8, Packet::Encoding::Ansi}) {
        const QByteArray bytes = Packet::toBytes(rs, form);
        // Reading the whole output with QXmlStreamReader proves it is well-formed. The ANSI bytes
        // are handed over raw here, which works because every value left in them is ASCII.
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        RecordSet back;
        Packet::fromBytes(bytes, back);
        for (int c = 0; c < 0x20; ++c) {
            // Only TAB, LF and CR are legal XML characters below 0x20. For example, code 0x01
            // between a and b reads back as "ab", while 0x09 keeps "a", TAB, "b".
            const bool allowed = c == 0x09 || c == 0x0A || c == 0x0D;
            const QString expected = allowed ? QStringLiteral("a") + QChar(c) + QStringLiteral("b") : QStringLiteral("ab");
            for (int f = 0; f < 3; ++f)
                EXPECT_EQ(back.value(c, f).asText(), expected) << "character " << c << ", column " << f;
        }
        EXPECT_EQ(back.value(0x20, 2).asText(), "z");
    }

    // In a column name such a character becomes "_", and the name stays apart
    // from the others.
    RecordSet named({FieldDef::text("C1", 5), FieldDef::text(QStringLiteral("C1") + QChar(0x19), 5)});
    named.appendRecord({"a", "b"});
    RecordSet back;
    Packet::fromBytes(Packet::toBytes(named, Packet::Encoding::Utf8), back);
    ASSERT_EQ(back.fieldCount(), 2);
    // C1 followed by 0x19 becomes C1_, which does not collide with C1, so the second column keeps
    // that name and its value after the trip.
    EXPECT_EQ(back.field(1).name, "C1_");
    EXPECT_EQ(back.value(0, 1).asText(), "b");
}

// The values that hold a character XML forbids are found in the order the
// record set shows its rows, with the first such character, whether the text
// is kept in Windows-1252 or wide.
TEST(PacketWriter, ForbiddenCharactersAreFoundInViewOrder)
{
    // Rows are appended with N = 3, 1, 2, 0, and setIndexFieldNames("N") then orders the view as N
    // = 0, 1, 2, 3. The record numbers expected below are positions in that view, not in append
    // order.
    RecordSet rs({FieldDef::integer("N"), FieldDef::text("T", 10), FieldDef::wideText("W", 10)});
    rs.appendRecord({3, QStringLiteral("c") + QChar(0x1F) + QChar(0x01), QStringLiteral("c") + QChar(0xFFFE)});
    rs.appendRecord({1, QStringLiteral("a\tb\r\n"), Value()});
    rs.appendRecord({2, Value(), QStringLiteral("b") + QChar(0x08)});
    rs.appendRecord({0, QStringLiteral("€") + QChar(0x00), QStringLiteral("ok")});
    rs.setIndexFieldNames("N");
    auto found = [&](int field) {
        std::vector<std::pair<int, unsigned>> out;
        // Each offending value is reported once, with its first forbidden character: the N=3 text
        // holds 0x1F and then 0x01, and only 0x1F is reported.
        for (const ForbiddenCharacter& f : forbiddenXmlCharacters(rs, field))
            out.push_back({f.record, unsigned(f.character)});
        return out;
    };
    // Column T: view row 0 (N=0) has 0x00 after the euro sign, view row 1's TAB, CR and LF are
    // allowed, view row 2 is null, and view row 3 has 0x1F. Column W: view row 2 gives 0x08, view
    // row 3 gives U+FFFE, and null or plain values give nothing.
    EXPECT_EQ(found(1), (std::vector<std::pair<int, unsigned>>{{0, 0x00}, {3, 0x1F}}));
    EXPECT_EQ(found(2), (std::vector<std::pair<int, unsigned>>{{2, 0x08}, {3, 0xFFFE}}));
    // The integer column holds no text, so nothing is found in it.
    EXPECT_TRUE(found(0).empty());
}

// Three cases are kept apart. A null value has no attribute at all, giving an empty ROW. Integer
// zero is written as 0. Empty text is an attribute with an empty value. On reading, null and empty
// text stay distinct.
TEST(PacketWriter, NullIsLeftOutZeroIsWrittenEmptyTextIsAnEmptyAttribute)
{
    RecordSet rs({FieldDef::integer("N"), FieldDef::text("T", 10)});
    rs.appendRecord({Value(), Value()});
    rs.appendRecord({0, ""});
    rs.mergeChangeLog();
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Ansi);
    EXPECT_TRUE(bytes.contains("<ROWDATA><ROW/><ROW N=\"0\" T=\"\"/></ROWDATA>")) << bytes.toStdString();
    RecordSet back;
    Packet::fromBytes(bytes, back);
    EXPECT_TRUE(back.value(0, 0).isNull());
    EXPECT_TRUE(back.value(0, 1).isNull());
    EXPECT_EQ(back.value(1, 0), Value(0));
    EXPECT_EQ(back.value(1, 1), Value(""));
}

TEST(PacketWriter, AccentedTextIsUtf8InOneFormAndWindows1252InTheOther)
{
    RecordSet rs({FieldDef::text("T", 10)});
    rs.appendRecord({QStringLiteral("Ação")});
    rs.mergeChangeLog();
    const QByteArray utf8 = Packet::toBytes(rs, Packet::Encoding::Utf8);
    const QByteArray ansi = Packet::toBytes(rs, Packet::Encoding::Ansi);
    // The same text appears as multibyte UTF-8 in one form and as single Windows-1252 bytes in the
    // other. The ANSI declaration names no encoding, yet both forms read back to the same string.
    EXPECT_TRUE(utf8.contains("T=\"A\xC3\xA7\xC3\xA3o\""));
    EXPECT_TRUE(ansi.contains("T=\"A\xE7\xE3o\""));
    EXPECT_TRUE(ansi.startsWith(AnsiDeclaration));
    for (const QByteArray& bytes : {utf8, ansi}) {
        RecordSet back;
        Packet::fromBytes(bytes, back);
        EXPECT_EQ(back.value(0, 0).asText(), QStringLiteral("Ação"));
    }
}

TEST(PacketWriter, EveryColumnKindHasItsValueForm)
{
    // A name with a space and parentheses is not an XML name. It is written as fieldname, with
    // attrname VALOR__R__, in which each of those characters is replaced by an underscore.
    FieldDef spaced = FieldDef::text("VALOR (R$)", 5);
    RecordSet rs({FieldDef::integer("I1", FieldKind::Int8), FieldDef::integer("I2", FieldKind::Int16),
                  FieldDef::integer("I8", FieldKind::Int64), FieldDef::integer("U4", FieldKind::UInt32),
                  FieldDef::boolean("B"), FieldDef::float8("M", true), FieldDef::float8("R8"), FieldDef::float4("R4"),
                  FieldDef::decimal("D", 15, 2), FieldDef::date("DT"), FieldDef::time("TM"), FieldDef::dateTime("TS"),
                  FieldDef::dateTime("TS0"), FieldDef::wideText("W", 10), spaced});
    // The values follow the column order. Decimal(-1234567, 2) stands for -12345.67, and QTime
    // values carry milliseconds to exercise the three-digit millisecond suffix.
    rs.appendRecord({-5, 300, std::int64_t(-9000000000LL), std::int64_t(4000000000LL), true, 1234.5, 100.0,
                     0.1, Decimal(-1234567, 2), QDate(2015, 3, 5), QTime(14, 5, 7, 250),
                     QDateTime(QDate(2015, 3, 5), QTime(14, 5, 7, 250)), QDateTime(QDate(2015, 3, 5), QTime(0, 0)),
                     QStringLiteral("çé€"), "ok"});
    // The second row leaves the four integers null and gives no values for the last six columns,
    // so none of them gets an attribute in its ROW.
    rs.appendRecord({Value(), Value(), Value(), Value(), false, 1e20, -2.5e-7, 1.0 / 3, Decimal(5, 2)});
    rs.mergeChangeLog();
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    const QString fields = QStringLiteral(
        "<FIELD attrname=\"I1\" fieldtype=\"i1\"/><FIELD attrname=\"I2\" fieldtype=\"i2\"/>"
        "<FIELD attrname=\"I8\" fieldtype=\"i8\"/><FIELD attrname=\"U4\" fieldtype=\"ui4\"/>"
        "<FIELD attrname=\"B\" fieldtype=\"boolean\"/><FIELD attrname=\"M\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"R8\" fieldtype=\"r8\"/><FIELD attrname=\"R4\" fieldtype=\"r4\"/>"
        "<FIELD attrname=\"D\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
        "<FIELD attrname=\"DT\" fieldtype=\"date\"/><FIELD attrname=\"TM\" fieldtype=\"time\"/>"
        "<FIELD attrname=\"TS\" fieldtype=\"dateTime\"/><FIELD attrname=\"TS0\" fieldtype=\"dateTime\"/>"
        "<FIELD attrname=\"W\" fieldtype=\"string.uni\" WIDTH=\"10\"/>"
        "<FIELD fieldname=\"VALOR (R$)\" attrname=\"VALOR__R__\" fieldtype=\"string\" WIDTH=\"5\"/></FIELDS><PARAMS/>");
    // Forms traced from the expected rows: booleans are TRUE/FALSE, and the money column is r8
    // with SUBTYPE Money. A dateTime at midnight drops its time (TS0 gives 20150305). Wide text is
    // written as decimal references even in UTF-8. The r4 value 1.0/3 is written at float
    // precision as 0.33333334, and large or tiny doubles switch to E notation, as in 1E20 and
    // -2.5E-7.
    const QString rows = QStringLiteral(
        "<ROW I1=\"-5\" I2=\"300\" I8=\"-9000000000\" U4=\"4000000000\" B=\"TRUE\" M=\"1234.5\" R8=\"100\" R4=\"0.1\" "
        "D=\"-12345.67\" DT=\"20150305\" TM=\"14:05:07250\" TS=\"20150305T14:05:07250\" TS0=\"20150305\" "
        "W=\"&#231;&#233;&#8364;\" VALOR__R__=\"ok\"/>"
        "<ROW B=\"FALSE\" M=\"1E20\" R8=\"-2.5E-7\" R4=\"0.33333334\" D=\"0.05\"/>");
    EXPECT_EQ(str(bytes), str(packet(fields, rows)));
    expectRoundTrip(rs);
    RecordSet back;
    Packet::fromBytes(bytes, back);
    EXPECT_EQ(back.field(14).name, "VALOR (R$)");
    EXPECT_EQ(back.value(0, 8).asDecimal().toString(), "-12345.67");
    // The float4 column reads back as the value rounded to float, not the original double.
    EXPECT_EQ(back.value(1, 7).asDouble(), double(float(1.0 / 3)));
}

TEST(PacketWriter, FloatTextFormsReadBackToTheSameValues)
{
    RecordSet rs({FieldDef::float8("V")});
    // The values straddle the switch to exponent form: 1e15 is written as sixteen plain digits but
    // 1e16 as 1E16, and 0.0001 stays plain while 0.00001 becomes 1E-5.
    const double values[] = {0, -0.5, 1, 123456789012345.6, 1e15, 1e16, 0.0001, 0.00001, 1234.56, -1e-300, 1.7976931348623157e308};
    for (double v : values) rs.appendRecord({v});
    rs.mergeChangeLog();
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    for (const char* form : {"V=\"0\"", "V=\"-0.5\"", "V=\"1\"", "V=\"123456789012345.6\"", "V=\"1000000000000000\"",
                             "V=\"1E16\"", "V=\"0.0001\"", "V=\"1E-5\"", "V=\"1234.56\""})
        EXPECT_TRUE(bytes.contains(form)) << form;
    RecordSet back;
    Packet::fromBytes(bytes, back);
    // The largest finite double needs all seventeen significant digits to read back exactly.
    EXPECT_TRUE(bytes.contains("V=\"1.7976931348623157E308\""));
    // Exact equality for all eleven values, including -1e-300 whose text is not asserted, shows
    // that each written form parses back to the identical double.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(back.value(i, 0).asDouble(), values[i]) << i;
}

TEST(PacketWriter, ChangedAndDeletedRowsSavedUnmergedReadBackWithTheirChanges)
{
    RecordSet rs({FieldDef::integer("ID"), FieldDef::text("LOCAL_APLIC", 255)});
    rs.appendRecord({1, "C:\\old\\"});
    rs.appendRecord({2, "two"});
    rs.appendRecord({3, "three"});
    // Merging makes the three rows the unchanged base, so only the later edit, removal and append
    // enter the change log.
    rs.mergeChangeLog();
    rs.first();
    rs.edit();
    rs.setValue("LOCAL_APLIC", "C:\\new\\");
    rs.post();
    rs.next();
    // After post the cursor is still on ID 1; next moves to ID 2, which remove deletes.
    rs.remove();
    rs.appendRecord({4, "four"});

    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Ansi);
    // The rows are written as: the original of ID 1 with state 1, its edited version with state 8,
    // the deleted ID 2 with state 2, untouched ID 3 with no state, and the appended ID 4 with
    // state 4. The CHANGE_LOG triples 2 1 8, 3 0 2 and 5 0 4 pair each changed row's 1-based
    // position with the position it replaces (0 for none) and its state.
    EXPECT_TRUE(bytes.contains("<PARAMS CHANGE_LOG=\"2 1 8 3 0 2 5 0 4\"/>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<ROWDATA><ROW RowState=\"1\" ID=\"1\" LOCAL_APLIC=\"C:&#092;old&#092;\"/>"
                               "<ROW RowState=\"8\" ID=\"1\" LOCAL_APLIC=\"C:&#092;new&#092;\"/>"
                               "<ROW RowState=\"2\" ID=\"2\" LOCAL_APLIC=\"two\"/>"
                               "<ROW ID=\"3\" LOCAL_APLIC=\"three\"/><ROW RowState=\"4\" ID=\"4\" LOCAL_APLIC=\"four\"/></ROWDATA>"))
        << bytes.toStdString();

    RecordSet back;
    Packet::fromBytes(bytes, back);
    // On reading, the deleted row is hidden and the original/edited pair becomes one modified row,
    // leaving three visible rows with three pending changes.
    ASSERT_EQ(back.recordCount(), 3);
    EXPECT_EQ(back.value(0, 1).asText(), "C:\\new\\");
    EXPECT_EQ(back.originalValue(0, 1).asText(), "C:\\old\\");
    EXPECT_EQ(back.updateStatus(0), UpdateStatus::Modified);
    EXPECT_EQ(back.updateStatus(2), UpdateStatus::Inserted);
    EXPECT_EQ(back.changeCount(), 3);
    expectRoundTrip(rs);

    // Saved again as it was loaded, the packet is the same.
    EXPECT_EQ(str(Packet::toBytes(back, Packet::Encoding::Ansi)), str(bytes));
    // cancelUpdates restores the old path, brings ID 2 back in its place and drops the appended ID
    // 4, so the count stays three.
    back.cancelUpdates();
    ASSERT_EQ(back.recordCount(), 3);
    EXPECT_EQ(back.value(0, 1).asText(), "C:\\old\\");
    EXPECT_EQ(back.value(1, 1).asText(), "two");
}

TEST(PacketWriter, ParametersRoundTrip)
{
    RecordSet rs({FieldDef::integer("ID")});
    // Each parameter is name, value, type and roundtrip flag. The two without a type are written
    // as attributes of PARAMS. The typed one becomes a PARAM child with Roundtrip="True", so
    // PARAMS is no longer self-closed.
    rs.setParams({{"DEFAULT_ORDER", "1", {}, false}, {"LCID", "1046", {}, false}, {"my param", "x&y", "string", true}});
    rs.appendRecord({1});
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    EXPECT_TRUE(bytes.contains("<PARAMS DEFAULT_ORDER=\"1\" CHANGE_LOG=\"1 0 4\" LCID=\"1046\">"
                               "<PARAM Name=\"my param\" Value=\"x&amp;y\" Type=\"string\" Roundtrip=\"True\"/></PARAMS>"))
        << bytes.toStdString();
    RecordSet back;
    Packet::fromBytes(bytes, back);
    // The attribute parameters and the PARAM child come back as three entries with the child last,
    // in an order that rewrites to identical bytes.
    ASSERT_EQ(back.params().size(), 3);
    EXPECT_EQ(back.params()[2].name, "my param");
    EXPECT_EQ(back.params()[2].value, "x&y");
    EXPECT_TRUE(back.params()[2].roundtrip);
    EXPECT_EQ(str(Packet::toBytes(back, Packet::Encoding::Utf8)), str(bytes));
}

// The parameters of a column that a loaded packet carried (PROVFLAGS,
// ORIGIN, ...) are written back inside its FIELD and read back the same.
TEST(PacketWriter, ColumnParametersAreWrittenInsideTheirColumn)
{
    FieldDef code = FieldDef::integer("CODIGO");
    // required becomes required="true" on the FIELD. A column with parameters gets a closing FIELD
    // tag instead of a self-closed one.
    code.required = true;
    // Roundtrip="True" is written only for a parameter whose flag is set, so only "a b" carries
    // it; its value's <, & and > are written as entities.
    code.params = {{"PROVFLAGS", "7", "i4", false}, {"ORIGIN", "TAB.CODIGO", "string", false}, {"a b", "<&>", "string", true}};
    RecordSet rs({code, FieldDef::text("NOME", 30)});
    rs.appendRecord({1, "um"});
    rs.mergeChangeLog();
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    EXPECT_TRUE(bytes.contains("<FIELDS><FIELD attrname=\"CODIGO\" fieldtype=\"i4\" required=\"true\">"
                               "<PARAM Name=\"PROVFLAGS\" Value=\"7\" Type=\"i4\"/>"
                               "<PARAM Name=\"ORIGIN\" Value=\"TAB.CODIGO\" Type=\"string\"/>"
                               "<PARAM Name=\"a b\" Value=\"&lt;&amp;&gt;\" Type=\"string\" Roundtrip=\"True\"/></FIELD>"
                               "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"/></FIELDS><PARAMS/>"))
        << bytes.toStdString();
    RecordSet back;
    Packet::fromBytes(bytes, back);
    ASSERT_EQ(back.field(0).params.size(), 3);
    EXPECT_EQ(back.field(0).params[2].value, "<&>");
    EXPECT_TRUE(back.field(0).params[2].roundtrip);
    EXPECT_TRUE(back.field(1).params.isEmpty());
    expectSameContent(rs, back);
    EXPECT_EQ(str(Packet::toBytes(back, Packet::Encoding::Utf8)), str(bytes));
}

// A parameter whose name holds nothing but characters XML forbids (one read
// from "&#1;") would be written without a name, and no reader takes a file
// with such a PARAM: it is left out, and the file reads back.
TEST(PacketWriter, AParameterNamedOnlyByCharactersXmlForbidsIsLeftOut)
{
    FieldDef code = FieldDef::integer("CODIGO");
    // QChar(1) or QChar(2) alone as a name leaves nothing once forbidden characters are dropped,
    // so those two parameters are left out. ORIGIN and LCID stay in the output.
    code.params = {{QString(QChar(1)), "x", "string", false}, {"ORIGIN", "TAB.CODIGO", "string", false}};
    RecordSet rs({code});
    rs.setParams({{QString(QChar(2)), "y", "string", false}, {"LCID", "1046", {}, false}});
    rs.appendRecord({1});
    RecordSet back;
    ASSERT_NO_THROW(Packet::fromBytes(Packet::toBytes(rs, Packet::Encoding::Utf8), back));
    ASSERT_EQ(back.field(0).params.size(), 1);
    EXPECT_EQ(back.field(0).params[0].name, "ORIGIN");
    ASSERT_EQ(back.params().size(), 1);
    EXPECT_EQ(back.params()[0].name, "LCID");
}

TEST(PacketWriter, SaveWithoutFormWritesAnsiAndReplacesTheFile)
{
    const QDir dir(testsupport::tempDir("packet-writer"));
    const QString path = dir.filePath("ASSINATURA_RELATORIO.XML");
    RecordSet rs({FieldDef::text("NOME", 20)});
    rs.appendRecord({QStringLiteral("João")});
    // Without an encoding argument, save writes the ANSI form, byte for byte the same as toBytes
    // with Encoding::Ansi.
    Packet::save(rs, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_TRUE(bytes.startsWith(AnsiDeclaration));
    EXPECT_TRUE(bytes.contains("NOME=\"Jo\xE3o\""));
    EXPECT_EQ(bytes, Packet::toBytes(rs, Packet::Encoding::Ansi));

    // Saving the cleared set over the same path replaces the file, and the directory listing
    // proves that no second file is left beside it.
    rs.clear();
    Packet::save(rs, path, Packet::Encoding::Utf8);
    RecordSet back;
    Packet::load(path, back);
    EXPECT_EQ(back.recordCount(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ASSINATURA_RELATORIO.XML"});
}

TEST(PacketWriter, FailedSaveRaisesAndLeavesNoFile)
{
    const QDir dir(testsupport::tempDir("packet-writer"));
    RecordSet rs({FieldDef::text("T", 5)});
    // The path goes through a subdirectory the test never creates. The save must throw PacketError
    // and create nothing there.
    EXPECT_THROW(Packet::save(rs, dir.filePath("missing/OUT.XML")), PacketError);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/OUT.XML")));
}

TEST(PacketWriter, SaveThatFailsHalfWayKeepsTheOldFile)
{
    if (!testsupport::FileSizeLimit::supported())
        GTEST_SKIP() << "no file-size limit on this system";
    const QDir dir(testsupport::tempDir("packet-writer"));
    const QString path = dir.filePath("EMPENHO.XML");
    RecordSet old({FieldDef::text("T", 10)});
    old.appendRecord({"old"});
    Packet::save(old, path, Packet::Encoding::Utf8);
    const QByteArray before = Packet::toBytes(old, Packet::Encoding::Utf8);

    RecordSet big({FieldDef::text("T", 200)});
    // Twenty thousand rows of 150 characters make output of well over 3 MB, far beyond the 256 KB
    // limit, so the write fails partway.
    for (int i = 0; i < 20000; ++i) big.appendRecord({QString(150, QLatin1Char('x'))});
    // The disk "fills up" after 256 KB.
    {
        // The limit is scoped to this block, so it is lifted before the old file is read back.
        const testsupport::FileSizeLimit limit(256 * 1024);
        EXPECT_THROW(Packet::save(big, path, Packet::Encoding::Utf8), PacketError);
    }

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old content must be intact, so the failed save cannot have written into the target file
    // itself. The listing shows no partial file left beside it either.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"EMPENHO.XML"});
}

TEST(PacketWriter, ColumnNamesThatCannotBeAttributesAreRenamedAndKept)
{
    RecordSet rs({FieldDef::text("a b", 5), FieldDef::text("a_b", 5), FieldDef::text("x\"<y", 5)});
    rs.appendRecord({"1", "2", "3"});
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Utf8);
    // "a b" and "a_b" would both map to a_b, so the later column gets the suffix _1. Any column
    // whose attrname differs from its name keeps its real name in fieldname, escaped as XML text.
    EXPECT_TRUE(bytes.contains("<FIELD fieldname=\"a b\" attrname=\"a_b\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<FIELD fieldname=\"a_b\" attrname=\"a_b_1\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<FIELD fieldname=\"x&quot;&lt;y\" attrname=\"x__y\"")) << bytes.toStdString();
    expectRoundTrip(rs);
}

namespace {

// Whether any XML reader takes the bytes: every name legal, every reference
// in a value. The ANSI form is handed over as the text it spells.
void expectWellFormed(const QByteArray& bytes, Packet::Encoding form)
{
    QXmlStreamReader xml;
    // The ANSI declaration names no encoding, so an XML reader would take the raw bytes as UTF-8.
    // Decoding them as Windows-1252 first checks the text they actually spell.
    if (form == Packet::Encoding::Ansi) xml.addData(cp1252::decode(bytes));
    else xml.addData(bytes);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at " << xml.characterOffset() << ": " << bytes.toStdString();
}

const Packet::Encoding BothForms[] = {Packet::Encoding::Utf8, Packet::Encoding::Ansi};

} // namespace

// A column's name that is no XML name is written as `fieldname`, with an
// attribute name XML allows: the file reads in any XML reader and the
// column's values come back under its own name.
TEST(PacketWriter, AColumnNameThatIsNoXmlNameGetsALegalAttributeName)
{
    // Each illegal character becomes an underscore, and a name starting with a digit or hyphen
    // gets a leading underscore. A character beyond the basic plane yields a single underscore.
    // Names that are already XML names, including accented letters, or dots and hyphens after the
    // first character, keep attrname equal to the name and get no fieldname.
    const struct {
        const char* name;
        const char* attrName;   // nullptr: the name itself, no fieldname
    } cases[] = {
        {"CONTA\\SUB", "CONTA_SUB"}, {"1ANO", "_1ANO"},    {"-X", "_-X"},       {"N\xC2\xBA", "N_"},
        {"A,B;C@D+E", "A_B_C_D_E"},  {"x\"<y", "x__y"},    {"Código", nullptr}, {"NUM.ANO-1", nullptr},
        // Names that only some readers take: a prefix no namespace declares,
        // a character beyond the basic plane.
        {"NS:COL", "NS_COL"},        {"A\xF0\x9D\x84\x9E", "A_"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        RecordSet rs({FieldDef::integer("ID"), FieldDef::text(name, 10)});
        rs.appendRecord({42, "valor"});
        for (const auto form : BothForms) {
            const QByteArray bytes = Packet::toBytes(rs, form);
            const QString text = form == Packet::Encoding::Ansi ? cp1252::decode(bytes) : QString::fromUtf8(bytes);
            const QString attrName = c.attrName ? QString::fromUtf8(c.attrName) : name;
            // The value is looked up under the expected attribute name, and fieldname must appear
            // exactly when a renaming is expected.
            EXPECT_TRUE(text.contains(QStringLiteral(" %1=\"valor\"/>").arg(attrName))) << text.toStdString();
            EXPECT_EQ(text.contains(u"fieldname="), c.attrName != nullptr) << text.toStdString();
            expectWellFormed(bytes, form);
        }
        expectRoundTrip(rs);
    }
    // A packet written elsewhere with such a name loads and is written back
    // with its values.
    RecordSet loaded;
    // A packet from elsewhere that carries fieldname and attrname loads the column under its
    // fieldname. It is written back so that a second read finds the same name and value in either
    // form.
    Packet::fromBytes(packet(QStringLiteral("<FIELD fieldname=\"CONTA\\SUB\" attrname=\"CONTA_SUB\" fieldtype=\"i4\"/></FIELDS><PARAMS/>"),
                             QStringLiteral("<ROW CONTA_SUB=\"42\"/>")),
                      loaded);
    for (const auto form : BothForms) {
        RecordSet back;
        Packet::fromBytes(Packet::toBytes(loaded, form), back);
        EXPECT_EQ(back.field(0).name, "CONTA\\SUB");
        EXPECT_EQ(back.value(0, 0).asInt(), 42);
    }
}

// Column names and parameters keep every character: the UTF-8 form writes
// them as they are, the ANSI form writes what Windows-1252 lacks in a value
// as a character reference, never "?".
TEST(PacketWriter, NamesAndParametersKeepEveryCharacter)
{
    // The label mixes accented Latin letters, Greek, CJK, the euro sign, Cyrillic and a character
    // beyond the basic plane. In the ANSI form, some of these map to Windows-1252 bytes and the
    // rest need references.
    const QString label = QStringLiteral("Código Ω 中文 € Ж 𝄞");
    const QString greek = QStringLiteral("Ελλάδα");
    const auto fill = [&](RecordSet& rs, const QList<FieldDef>& fields) {
        QList<FieldDef> columns = fields;
        columns[0].params = {{"DISPLAYLABEL", label, "string", false}};
        rs.setFields(columns);
        rs.setParams({{"NOTA", greek, {}, false}, {"Ωmega", label, {}, false}, {"DISPLAYLABEL", label, "string", true}});
        QList<Value> row;
        for (int f = 0; f < columns.size(); ++f) row.append(Value(QString::number(f)));
        rs.appendRecord(row);
    };
    const auto expectKept = [&](const RecordSet& rs, Packet::Encoding form) {
        const QByteArray bytes = Packet::toBytes(rs, form);
        expectWellFormed(bytes, form);
        // A parameter named Ωmega must not be written as "?mega"; the check looks for exactly
        // those bytes.
        EXPECT_FALSE(bytes.contains('?' + QByteArray("mega"))) << bytes.toStdString();
        RecordSet back;
        Packet::fromBytes(bytes, back);
        expectSameContent(rs, back);
        ASSERT_EQ(back.field(0).params.size(), 1);
        EXPECT_EQ(back.field(0).params[0].value, label);
        QMap<QString, QString> params;
        for (const PacketParam& p : back.params()) params[p.name] = p.value;
        EXPECT_EQ(params.value("NOTA"), greek);
        EXPECT_EQ(params.value(QStringLiteral("Ωmega")), label);
        EXPECT_EQ(params.value("DISPLAYLABEL"), label);
    };
    {
        SCOPED_TRACE("UTF-8");
        RecordSet rs;
        // Column names outside Windows-1252 go only into the UTF-8 case. The ANSI case uses
        // Código, since the ANSI form refuses such names, as the next test shows.
        fill(rs, {FieldDef::text(QStringLiteral("名前"), 5), FieldDef::text(QStringLiteral("中文"), 5), FieldDef::text(QStringLiteral("Ωmega"), 5)});
        expectKept(rs, Packet::Encoding::Utf8);
    }
    {
        SCOPED_TRACE("ANSI");
        RecordSet rs;
        fill(rs, {FieldDef::text(QStringLiteral("Código"), 5)});
        expectKept(rs, Packet::Encoding::Ansi);
        const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Ansi);
        EXPECT_TRUE(bytes.contains("NOTA=\"&#917;&#955;&#955;&#940;&#948;&#945;\"")) << bytes.toStdString();
        // Characters Windows-1252 has are written as single bytes, and the others as decimal
        // references of their code points. The character beyond the basic plane becomes one
        // reference, 119070, not two surrogate halves.
        EXPECT_TRUE(bytes.contains("C\xF3" "digo &#937; &#20013;&#25991; \x80 &#1046; &#119070;")) << bytes.toStdString();
    }
}

// The ANSI form cannot spell a column name of a character Windows-1252
// lacks: an attribute name holds no character reference, and "?" would make
// another column (two such columns, one). The save is refused naming the
// column and the character, and the file keeps what it held.
TEST(PacketWriter, AColumnNameTheAnsiFormCannotSpellIsRefused)
{
    RecordSet rs({FieldDef::text("ID", 5), FieldDef::text(QStringLiteral("名前"), 5), FieldDef::text(QStringLiteral("中文"), 5)});
    rs.appendRecord({"1", "a", "b"});
    // The expected reason names the first offending column and its first offending character with
    // its U+ code, even though the third column cannot be spelled either.
    const QString reason = QStringLiteral("O nome da coluna 名前 tem o caractere \"名\" (U+540D), que não existe em Windows-1252 (ANSI), "
                                          "a codificação do arquivo.");
    try {
        // toBytes itself throws for the ANSI form, so the refusal comes before anything is
        // written.
        Packet::toBytes(rs, Packet::Encoding::Ansi);
        ADD_FAILURE() << "written";
    } catch (const PacketError& e) {
        EXPECT_EQ(e.message().toStdString(), reason.toStdString());
    }
    const QDir dir(testsupport::tempDir("packet-unspelled"));
    const QString path = dir.filePath("NOMES.XML");
    RecordSet before({FieldDef::text("ID", 5)});
    before.appendRecord({"x"});
    // save with no form writes ANSI, which this ID-only set can spell.
    Packet::save(before, path);
    const QByteArray held = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Encoding::Default must refuse just as ANSI does. save wraps the reason in a message that
    // names the path with native separators.
    for (const auto form : {Packet::Encoding::Ansi, Packet::Encoding::Default}) {
        try {
            Packet::save(rs, path, form);
            ADD_FAILURE() << "saved";
        } catch (const PacketError& e) {
            EXPECT_EQ(e.message().toStdString(),
                      QStringLiteral("Não foi possível gravar o arquivo \"%1\". %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The earlier file survives byte for byte, and nothing else appears in the directory.
    EXPECT_EQ(f.readAll(), held);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"NOMES.XML"});
    // The UTF-8 form writes them, and they read back.
    RecordSet back;
    Packet::fromBytes(Packet::toBytes(rs, Packet::Encoding::Utf8), back);
    expectSameContent(rs, back);
}

namespace {

// The message of the refusal to write `rs` in `form`; empty when written.
QString refusalOf(const RecordSet& rs, Packet::Encoding form)
{
    // Only PacketError is caught; any other exception propagates and fails the calling test.
    try {
        Packet::toBytes(rs, form);
    } catch (const PacketError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// A column whose attribute name is RowState would stand twice in each row
// that carries a change state, and no reader takes the file: the packet is
// refused before a byte is written, naming the column. Without changes, the
// column is written as any other and reads back.
TEST(PacketWriter, AColumnNamedRowStateIsRefusedWhileRowsCarryAState)
{
    // In a packet from elsewhere with a column named RowState, both RowState attributes are kept
    // as that column's values. With no change states, the writer reproduces the packet exactly.
    const QByteArray bytes = packet(QStringLiteral("<FIELD attrname=\"RowState\" fieldtype=\"string\" WIDTH=\"10\"/><FIELD attrname=\"N\" "
                                                   "fieldtype=\"i4\"/></FIELDS><PARAMS/>"),
                                    QStringLiteral("<ROW RowState=\"1\" N=\"1\"/><ROW RowState=\"ativo\" N=\"2\"/>"));
    RecordSet rs;
    Packet::fromBytes(bytes, rs);
    EXPECT_EQ(rs.value(1, "RowState").asText(), "ativo");
    EXPECT_EQ(str(Packet::toBytes(rs, Packet::Encoding::Utf8)), str(bytes));

    // One edit gives row 0 a change state, which would need a second RowState attribute. Both
    // forms are then refused, and save leaves no file behind.
    rs.first();
    rs.edit();
    rs.setValue("N", 5);
    rs.post();
    const QString reason = QStringLiteral(
        "A coluna RowState se grava no atributo RowState, o mesmo em que cada linha alterada, incluída ou excluída guarda "
        "o seu estado: o arquivo teria o atributo duas vezes e não seria lido de volta. Efetive ou desfaça as alterações "
        "antes de gravar, ou dê outro nome à coluna.");
    for (const auto form : {Packet::Encoding::Utf8, Packet::Encoding::Ansi})
        EXPECT_EQ(refusalOf(rs, form).toStdString(), reason.toStdString());
    const QDir dir(testsupport::tempDir("packet-row-state"));
    const QString path = dir.filePath("ESTADOS.XML");
    EXPECT_THROW(Packet::save(rs, path, Packet::Encoding::Utf8), PacketError);
    EXPECT_FALSE(QFile::exists(path));

    // Merging removes the change states, so the column is written like any other and reads back.
    rs.mergeChangeLog();
    RecordSet back;
    Packet::fromBytes(Packet::toBytes(rs, Packet::Encoding::Utf8), back);
    expectSameContent(rs, back);
}

// Dates outside the years 1 to 9999 have no eight-digit form: written, they
// would be another date or a file no reader takes. The packet is refused,
// naming the column, the row and the date; the first and last days of the
// range are written and read back.
TEST(PacketWriter, DatesOutsideTheYearsOneTo9999AreRefused)
{
    const struct {
        QDate date;
        const char* shown;
    } refused[] = {{QDate(12345, 6, 7), "07/06/12345"}, {QDate(10000, 1, 1), "01/01/10000"}, {QDate(-5, 3, 4), "04/03/-5"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.shown);
        for (const FieldDef& column : {FieldDef::date("DATA"), FieldDef::dateTime("DATA")}) {
            RecordSet rs({FieldDef::integer("N"), column});
            // A valid first row puts the bad date in row 2, which the message names as its row in
            // the packet.
            rs.appendRecord({1, QDate(2015, 3, 5)});
            rs.appendRecord({2, c.date});
            for (const auto form : {Packet::Encoding::Utf8, Packet::Encoding::Ansi})
                EXPECT_EQ(refusalOf(rs, form).toStdString(),
                          QStringLiteral("A coluna DATA tem, na linha 2 do pacote, a data %1, fora dos anos 1 a 9999 que um "
                                         "pacote de dados grava. Corrija a data antes de gravar.")
                              .arg(QLatin1String(c.shown))
                              .toStdString());
        }
    }
    RecordSet edges({FieldDef::date("DATA")});
    edges.appendRecord({QDate(1, 1, 1)});
    edges.appendRecord({QDate(9999, 12, 31)});
    // Year 1 is zero-padded to four digits, giving 00010101.
    EXPECT_TRUE(Packet::toBytes(edges, Packet::Encoding::Utf8).contains("<ROW RowState=\"4\" DATA=\"00010101\"/><ROW RowState=\"4\" DATA=\"99991231\"/>"));
    expectRoundTrip(edges);
}

// Windows-1252 leaves the bytes 81, 8D, 8F, 90 and 9D undefined: the ANSI
// form writes them (in values and parameters alike) as character
// references, which read back to the same text.
TEST(PacketWriter, TheAnsiFormWritesTheBytesWindows1252LeavesUndefinedAsReferences)
{
    const QString undefined = QStringLiteral("a\u0081b\u008D\u008F\u0090\u009D");
    RecordSet rs({FieldDef::text("T", 20)});
    // Parameter values go through the same escaping as row values, so the same references are
    // expected in both.
    rs.setParams({{QStringLiteral("NOTA"), undefined, {}, false}});
    rs.appendRecord({undefined});
    const QByteArray bytes = Packet::toBytes(rs, Packet::Encoding::Ansi);
    EXPECT_TRUE(bytes.contains("T=\"a&#129;b&#141;&#143;&#144;&#157;\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("NOTA=\"a&#129;b&#141;&#143;&#144;&#157;\"")) << bytes.toStdString();
    // None of the undefined bytes may appear raw anywhere in the output.
    for (const char b : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        EXPECT_FALSE(bytes.contains(b)) << int(static_cast<unsigned char>(b));
    expectRoundTrip(rs);
}
