/*
 * Checks that the generated fixture database and demo folder match what the program expects. Every
 * table with a before-insert trigger named after it plus "_BI" must number rows from 1 when given
 * 0. The demo CADCLI, TABEMPRESA, VERSAO and RECTAB rows must hold known values, with valid CNPJ
 * check digits. Named random streams must repeat exactly, the demo folder must hold its INI, XML
 * packets and database, and packet text must escape attribute values. DbTest tests use the
 * fixture's `connection` and `scalar`, while the DemoMunicipality tests open their own connection.
 */
#include "tests/platform/db/DbTestFixture.h"

#include "fixtures/generator/DataPacketText.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "fixtures/generator/Random.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The fixture schema and the demo municipality behave as the accounting
// database does where the program depends on it.

TEST_F(DbTest, RegistersGetTheirKeyWhenInsertedWithZero)
{
    db::Query tables(connection);
    // Selects user tables whose trigger is the table name plus "_BI" with trigger type 1,
    // Firebird's before-insert type. TRIM is needed because RDB$RELATION_NAME is a blank-padded
    // CHAR and would not match the trigger name otherwise.
    tables.prepare("SELECT TRIM(T.RDB$RELATION_NAME) FROM RDB$TRIGGERS T WHERE T.RDB$SYSTEM_FLAG = 0 "
                   "AND T.RDB$TRIGGER_TYPE = 1 AND T.RDB$TRIGGER_NAME = TRIM(T.RDB$RELATION_NAME) || '_BI'");
    tables.execute();
    QStringList names;
    while (tables.next())
        names << tables.value(0).asText();
    EXPECT_TRUE(names.contains("ZEVAZ_DOCDIVERSOS"));
    EXPECT_TRUE(names.contains("ZEVAZ_RPPS_TITULO_CUSTO"));
    // The floor of 40 keeps the test from passing on a short or empty list, where the loop below
    // would check nothing.
    EXPECT_GE(names.size(), 40);
    for (const QString& table : names) {
        // Only CODIGO is supplied, so every other column of each table must accept null or have a
        // default. Two inserts of 0 must leave keys 1 and 2, which means each table has its own
        // sequence starting at 1.
        connection.execute(QString("INSERT INTO %1 (CODIGO) VALUES (0)").arg(table));
        connection.execute(QString("INSERT INTO %1 (CODIGO) VALUES (0)").arg(table));
        // LIST over an ordered subquery joins the keys in ascending order, e.g. "1,2". The table
        // name is streamed so a failure names the table.
        EXPECT_EQ(scalar(QString("SELECT LIST(CODIGO) FROM (SELECT CODIGO FROM %1 ORDER BY CODIGO)").arg(table)).asText(), "1,2")
            << table.toStdString();
    }
}

TEST(DemoMunicipality, ClientRecordEntitiesAndVersion)
{
    db::Connection c;
    c.open(testsupport::paramsFor(testsupport::demoDatabase("demo")));
    db::Query q(c);
    // CADCLI must hold exactly one row; the second next() below checks there is no other.
    q.prepare("SELECT MEXER, CLNT1, EMPRESA, ZEVAZ_NIVELDETALHA, ZEVAZ_CONTA, ZEVAZ_NUMLIC, BLOQBANCO FROM CADCLI");
    q.execute();
    ASSERT_TRUE(q.next());
    // The text 2015 agrees with the ARQ2015 folder and Ano=2015 written into the demo INI.
    EXPECT_EQ(q.value("MEXER").asText(), "2015");
    EXPECT_EQ(q.value("CLNT1").asText(), QString::fromUtf8("Município Exemplo"));
    EXPECT_EQ(q.value("EMPRESA").asInt(), 1);
    EXPECT_EQ(q.value("BLOQBANCO").asText(), "N");
    EXPECT_FALSE(q.next());

    q.prepare("SELECT EMPRESA, NOME, MNOME, CGC FROM TABEMPRESA ORDER BY EMPRESA");
    q.execute();
    QStringList names;
    while (q.next()) {
        names << q.value("NOME").asText();
        QString digits = q.value("CGC").asText();
        // CGC is stored formatted, so non-digits are stripped first. 11.222.333/0001-81 leaves
        // 11222333000181, whose last two digits "81" must equal the check digits of the first 12.
        digits.remove(QRegularExpression("[^0-9]"));
        ASSERT_EQ(digits.size(), 14);
        EXPECT_EQ(digits.right(2), fixture::cnpjCheckDigits(digits.left(12)));
    }
    // ORDER BY EMPRESA fixes this order: prefeitura, câmara, then the previdência fund.
    EXPECT_EQ(names, QStringList({"Prefeitura Municipal de Exemplo", QString::fromUtf8("Câmara Municipal de Exemplo"),
                                  QString::fromUtf8("Fundo de Previdência Social dos Servidores de Exemplo")}));

    q.prepare("SELECT NROSCRIPT FROM VERSAO");
    q.execute();
    ASSERT_TRUE(q.next());
    // Only a lower bound, so a newer script number still passes.
    EXPECT_GE(q.value(0).asInt(), 9336);

    // Revenue levels: N1..N4 the ancestors, N5..N8 the code itself for a level-5 code.
    q.prepare("SELECT N1, N2, N3, N4, N5, N7, N8 FROM RECTAB WHERE CODRE_ORIGEM = ?");
    // For origin 1112.02.00.00.00, N1 keeps the first digit and zeroes the rest
    // (1.0.0.0.00.00.00), up to N4 with four (1.1.1.2.00.00.00). N5, N7 and N8 all equal
    // 1.1.1.2.02.00.00.
    q.execute({"1112.02.00.00.00"});
    ASSERT_TRUE(q.next());
    const QStringList expected = {"1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00", "1.1.1.2.00.00.00",
                                  "1.1.1.2.02.00.00", "1.1.1.2.02.00.00", "1.1.1.2.02.00.00"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).asText(), expected[i]) << i;
}

TEST(DemoMunicipality, RandomStreamsAreFixedAndIdentityNumbersValid)
{
    // Two generators built from the same stream name must draw the same 100 values.
    fixture::Random a = fixture::Random::forStream("Budget");
    fixture::Random b = fixture::Random::forStream("Budget");
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
    // The sequence is part of the fixture: changing it changes every demo row.
    fixture::Random fixed(42);
    // A fixed seed gives the same between() result on a fresh generator too.
    EXPECT_EQ(fixed.between(1, 1000000), fixture::Random(42).between(1, 1000000));
    // 529982247 must yield check digits 25, and 112223330001 must yield 81.
    EXPECT_EQ(fixture::cpfCheckDigits("529982247"), "25");
    EXPECT_EQ(fixture::cnpjCheckDigits("112223330001"), "81");
    // cnpjOf appends branch 0001 and the same check digits cnpjCheckDigits gives for those 12
    // digits, then formats with dots, slash and dash.
    EXPECT_EQ(fixture::cnpjOf("11222333"), "11.222.333/0001-81");
}

TEST(DemoMunicipality, DemoFolderHasConfigurationDatabaseAndStandardFiles)
{
    const QString root = testsupport::tempDir("demofolder");
    const fixture::DemoFolder d = fixture::createDemoFolder(root, 1);
    // The database sits under KORV_8/DADOS/ARQ<year>/KORV<year>.FDB, here for 2015.
    EXPECT_EQ(d.database, QDir(root).filePath("KORV_8/DADOS/ARQ2015/KORV2015.FDB"));

    QFile ini(d.iniFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The INI is Windows-1252 text with CRLF line ends, so it is decoded with cp1252 and compared
    // with \r\n.
    const QString iniText = cp1252::decode(ini.readAll());
    EXPECT_TRUE(iniText.startsWith("[KORV]\r\nAno=2015\r\n"));
    // Caminho_Base_Dados names the DADOS folder with a trailing separator, not the year folder
    // beneath it.
    EXPECT_TRUE(iniText.contains("Caminho_Base_Dados=" + QDir(root).filePath("KORV_8/DADOS/") + "\r\n")) << iniText.toStdString();
    EXPECT_TRUE(QDir(QDir(root).filePath("KORV_8/TABDEF")).exists());

    QFile version(QDir(root).filePath("KORV_8/TABDEF/MT/VERSAO.XML"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the two spaces after the XML declaration and the self-closing
    // tags are part of the required format.
    EXPECT_EQ(version.readAll(),
              "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"VERSAO\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS><PARAMS/></METADATA>"
              "<ROWDATA><ROW VERSAO=\"8.0.0.192\"/></ROWDATA></DATAPACKET>");
    QFile param(QDir(root).filePath("PARAM_ZEVAZ_PCASP.XML"));
    ASSERT_TRUE(param.open(QIODevice::ReadOnly));
    // LOCAL_APLIC holds the TABDEF/MT path, with trailing separator, as UTF-8 bytes.
    EXPECT_TRUE(param.readAll().contains("<ROW LOCAL_APLIC=\"" + QDir(root).filePath("KORV_8/TABDEF/MT/").toUtf8() + "\"/>"));

    db::Connection c;
    c.open(testsupport::paramsFor(d.database));
    db::Query q(c);
    q.prepare("SELECT COUNT(*) FROM TABEMPRESA");
    q.execute();
    ASSERT_TRUE(q.next());
    // The demo database created in the folder holds the same three companies as the demo
    // municipality.
    EXPECT_EQ(q.value(0).asInt(), 3);
}

TEST(DemoMunicipality, PacketTextEscapesAttributeValues)
{
    // With the last flag false, quote, <, & and > become named entities, and backslash, CR and LF
    // become three-digit numeric references. The accented letters come out as one byte each.
    const QByteArray ansi = fixture::oneRowTextPacket("X", 20, QString::fromUtf8("a\"<&>\\\r\nção"), false);
    EXPECT_TRUE(ansi.endsWith("<ROW X=\"a&quot;&lt;&amp;&gt;&#092;&#013;&#010;\xE7\xE3o\"/></ROWDATA></DATAPACKET>"));
    // With the flag true, the same letters come out as two-byte UTF-8 sequences.
    const QByteArray utf8 = fixture::oneRowTextPacket("X", 20, QString::fromUtf8("ção"), true);
    EXPECT_TRUE(utf8.contains("<ROW X=\"\xC3\xA7\xC3\xA3o\"/>"));
}
