/*
 * Tests GeneralSettings and its window against a fresh test database. Each test builds
 * GeneralSettings over the fixture's connection and two temporary folders, acts through it or
 * through GeneralSettingsWindow, then reads back the stores directly: the client row in CADCLI,
 * the PR_SEQGERENCIA rows, TCEMTPARAM.INI in the data folder and the parameter XML in the program
 * folder. A scripted message service records every message, so tests count and read them instead
 * of showing dialogs.
 */
#include "tests/platform/db/DbTestFixture.h"
#include "tests/platform/ui/ModalDriver.h"

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/text/IniFile.h"
#include "platform/messages/ScriptedMessageService.h"
#include "core/GeneralSettings.h"
#include "registers/GeneralSettingsWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace generalsettings;

namespace {

// The general settings on a fresh database with one client record, a program
// folder and a year data folder.
class GeneralSettingsTest : public DbTest {
protected:
    // DbTest::SetUp runs first because it provides the connection. The single client row starts
    // with ZEVAZ_NIVELDETALHA NULL, ZEVAZ_CONTA 'R' and ZEVAZ_NUMLIC 'S'.
    void SetUp() override
    {
        DbTest::SetUp();
        // The trailing slash matters because file names are appended directly, as in dataFolder +
        // "TCEMTPARAM.INI".
        programFolder = testsupport::tempDir(QStringLiteral("settings-program")) + QLatin1Char('/');
        dataFolder = testsupport::tempDir(QStringLiteral("settings-data")) + QLatin1Char('/');
        connection.execute(QStringLiteral("INSERT INTO CADCLI (CLNT1, MEXER, ZEVAZ_NIVELDETALHA, ZEVAZ_CONTA, "
                                          "ZEVAZ_NUMLIC) VALUES ('PREFEITURA', '2015', NULL, 'R', 'S')"));
        // The sequence table is created only when the catalog lacks it, so a database that already
        // has it does not fail on CREATE TABLE.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PR_SEQGERENCIA'"))
                .asInt() == 0)
            connection.execute(QStringLiteral("CREATE TABLE PR_SEQGERENCIA (IDPESSOA INTEGER, MES VARCHAR(2), "
                                              "ANO VARCHAR(4), TABELA VARCHAR(100), ULTSEQ INTEGER)"));
    }

    // A new object on each call, so every load or confirm reads the stores afresh rather than
    // state kept from an earlier call.
    GeneralSettings settings() { return GeneralSettings(connection, programFolder, dataFolder); }

    // Trimmed so that trailing blanks in the column do not break comparisons with one-letter
    // codes.
    QString client(const QString& column) { return scalar(QStringLiteral("SELECT %1 FROM CADCLI").arg(column)).asText().trimmed(); }

    // The day goes into the IDPESSOA column; sequenceRows reads only rows of the default table, so
    // other table names act as noise rows.
    void sequenceRow(int day, const char* month, const char* year, int last, const char* table = "PROCESSO_LICITATORIO_DOCUMENTO.XML")
    {
        connection.execute(QStringLiteral("INSERT INTO PR_SEQGERENCIA (IDPESSOA, MES, ANO, TABELA, ULTSEQ) VALUES (?, ?, ?, ?, ?)"),
                           {Value(day), Value(month), Value(year), Value(table), Value(last)});
    }

    // Every sequence row as "day/month/year=last", in date order.
    QStringList sequenceRows()
    {
        db::Query q(connection);
        // Sorting the text columns gives date order only because months are written with two
        // digits and years with four.
        q.prepare(QStringLiteral("SELECT IDPESSOA, MES, ANO, ULTSEQ FROM PR_SEQGERENCIA WHERE TABELA = "
                                 "'PROCESSO_LICITATORIO_DOCUMENTO.XML' ORDER BY ANO, MES, IDPESSOA"));
        q.execute();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1/%2/%3=%4").arg(q.value(0).asText(), q.value(1).asText(), q.value(2).asText(),
                                                      q.value(3).asText());
        return rows;
    }

    QString programFolder;
    QString dataFolder;
    msg::ScriptedMessageService messages;
    // Declared after messages, so the scope is built after the service it installs and destroyed
    // before it.
    msg::ScopedService scope{messages};
};

} // namespace

TEST_F(GeneralSettingsTest, ConfirmWritesEveryStoreAndTheyReadBack)
{
    Values v;
    v.standardFilesFolder = QStringLiteral("/opt/KORV_8/TABDEF/MT/");
    v.detailLevel = DetailLevel::ByElement;
    v.tenderNumbering = TenderNumbering::ByModality;
    v.journalDate = JournalDate::FinalPreviousYear;
    // One confirm writes all stores: CADCLI columns, the INI key and the parameter XML.
    settings().confirm(v);

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    // The detail level the generation requires, and the other court settings.
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NIVELDETALHA")), QStringLiteral("E"));
    // ZEVAZ_CONTA becomes "C" although Values sets no such field and the row held 'R'.
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_CONTA")), QStringLiteral("C"));
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NUMLIC")), QStringLiteral("M"));
    // FinalPreviousYear is stored as the text "FINAL".
    EXPECT_EQ(IniFile(dataFolder + QStringLiteral("TCEMTPARAM.INI")).readString(QStringLiteral("ZEVAZ"), QStringLiteral("DATAMOVDIARIO")),
              QStringLiteral("FINAL"));

    // The parameter file: a UTF-8 data packet, one row, LOCAL_APLIC of width 255.
    QFile file(programFolder + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    data::RecordSet packet;
    data::Packet::load(file.fileName(), packet);
    ASSERT_EQ(packet.recordCount(), 1);
    EXPECT_EQ(packet.field(QStringLiteral("LOCAL_APLIC")).size, 255);

    // Reading back through a new object proves that the values come from the stores.
    const Values back = settings().load();
    EXPECT_EQ(back.standardFilesFolder, v.standardFilesFolder);
    EXPECT_EQ(back.detailLevel, DetailLevel::ByElement);
    EXPECT_EQ(back.tenderNumbering, TenderNumbering::ByModality);
    EXPECT_EQ(back.journalDate, JournalDate::FinalPreviousYear);

    v.detailLevel = DetailLevel::ByModality;
    v.tenderNumbering = TenderNumbering::Sequential;
    v.journalDate = JournalDate::InitialCurrentYear;
    // A second confirm overwrites: ByModality is stored as "M", Sequential as "S", and
    // InitialCurrentYear replaces FINAL.
    settings().confirm(v);
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NIVELDETALHA")), QStringLiteral("M"));
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NUMLIC")), QStringLiteral("S"));
    EXPECT_EQ(settings().load().journalDate, JournalDate::InitialCurrentYear);
}

TEST_F(GeneralSettingsTest, NothingChosenLeavesTheColumnAsItWas)
{
    // Codes that load does not know, 'X' and 'Q', come back as None, and confirming None must
    // leave those columns unchanged.
    connection.execute(QStringLiteral("UPDATE CADCLI SET ZEVAZ_NIVELDETALHA = 'X', ZEVAZ_NUMLIC = 'Q'"));
    const Values shown = settings().load();
    EXPECT_EQ(shown.detailLevel, DetailLevel::None);
    EXPECT_EQ(shown.tenderNumbering, TenderNumbering::None);
    EXPECT_EQ(shown.journalDate, JournalDate::InitialCurrentYear);   // no settings file yet
    EXPECT_TRUE(shown.standardFilesFolder.isEmpty());                 // no parameter file yet
    settings().confirm(shown);
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NIVELDETALHA")), QStringLiteral("X"));
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NUMLIC")), QStringLiteral("Q"));
    // ZEVAZ_CONTA is still set to "C" even when nothing else is chosen.
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_CONTA")), QStringLiteral("C"));

    IniFile(dataFolder + QStringLiteral("TCEMTPARAM.INI")).writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATAMOVDIARIO"), QStringLiteral("final"));
    // Only the exact text "FINAL" maps to FinalPreviousYear; lowercase "final" falls back to
    // InitialCurrentYear.
    EXPECT_EQ(settings().load().journalDate, JournalDate::InitialCurrentYear);
}

TEST_F(GeneralSettingsTest, SequenceWithoutEarlierRowsGoesToTheDayBefore)
{
    // With no row before the reference date, the number shown is "0".
    EXPECT_EQ(settings().sequenceBefore(QStringLiteral("01/05/2015")), QStringLiteral("0"));
    EXPECT_TRUE(settings().updateSequence(QStringLiteral("01/05/2015"), QStringLiteral("123456")));
    // The row goes to the day before the reference date (01/05/2015 gives 30/04/2015), and
    // "123456" is stored as its first five digits, 12345.
    EXPECT_EQ(sequenceRows(), QStringList{QStringLiteral("30/04/2015=12345")});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração da sequência do mês de referência efetuada com sucesso!"));
    EXPECT_EQ(settings().sequenceBefore(QStringLiteral("01/05/2015")), QStringLiteral("12345"));
}

TEST_F(GeneralSettingsTest, SequenceReplacesTheLatestRowBeforeTheReferenceDate)
{
    sequenceRow(10, "03", "2015", 4);
    sequenceRow(20, "04", "2015", 9);
    // A row of another table, even the latest before 01/05, is ignored.
    sequenceRow(25, "04", "2015", 77, "OUTRA_TABELA.XML");
    EXPECT_EQ(settings().sequenceBefore(QStringLiteral("01/05/2015")), QStringLiteral("9"));
    // Only rows strictly before the date count: for 20/04 the 20/04 row is skipped and 10/03 gives
    // 4.
    EXPECT_EQ(settings().sequenceBefore(QStringLiteral("20/04/2015")), QStringLiteral("4"));
    EXPECT_TRUE(settings().updateSequence(QStringLiteral("01/05/2015"), QStringLiteral("  ")));
    // A blank number is stored as 0, and it replaces the latest earlier row (20/04) instead of
    // adding a row for 30/04.
    EXPECT_EQ(sequenceRows(), (QStringList{"10/03/2015=4", "20/04/2015=0"}));
    EXPECT_TRUE(settings().updateSequence(QStringLiteral("01/05/2015"), QStringLiteral("42")));
    EXPECT_EQ(sequenceRows(), (QStringList{"10/03/2015=4", "20/04/2015=42"}));
}

TEST_F(GeneralSettingsTest, SequenceFailuresWriteNothing)
{
    // A date nobody can read fails before anything is written.
    EXPECT_ANY_THROW(settings().updateSequence(QStringLiteral("31/02/2015"), QStringLiteral("5")));
    EXPECT_ANY_THROW(settings().sequenceBefore(QStringLiteral("xx/yy/zzzz")));
    // A failure inside the transaction rolls back without a message.
    sequenceRow(20, "04", "2015", 9);
    // "12a" fails inside the transaction: false is returned, the row keeps 9, no transaction is
    // left open and no message is shown.
    EXPECT_FALSE(settings().updateSequence(QStringLiteral("01/05/2015"), QStringLiteral("12a")));
    EXPECT_EQ(sequenceRows(), QStringList{QStringLiteral("20/04/2015=9")});
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(GeneralSettingsTest, WindowShowsTheStoredValuesAndTakesOnlyDigitsAsTheNumber)
{
    sequenceRow(20, "04", "2015", 9);
    IniFile ini(dataFolder + QStringLiteral("TCEMTPARAM.INI"));
    ini.writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATATEMPESTIVO"), QStringLiteral("01/05/2015"));
    ini.writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATAMOVDIARIO"), QStringLiteral("FINAL"));
    connection.execute(QStringLiteral("UPDATE CADCLI SET ZEVAZ_NIVELDETALHA = 'M'"));

    // The window reads DATATEMPESTIVO for the reference date and shows the sequence number in
    // force before it, 9 from the 20/04 row.
    GeneralSettingsWindow window(settings());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Configurações"));
    EXPECT_EQ(window.referenceDateEdit->text(), QStringLiteral("01/05/2015"));
    EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("9"));   // the number in force before the date
    // ZEVAZ_NIVELDETALHA 'M' is expected as button id 1, and ZEVAZ_CONTA as id 2 in a disabled
    // box.
    EXPECT_EQ(window.detailLevelGroup->checkedId(), 1);
    EXPECT_EQ(window.bankAccountGroup->checkedId(), 2);
    EXPECT_FALSE(window.bankAccountBox->isEnabled());
    EXPECT_EQ(window.tenderNumberingGroup->checkedId(), 1);
    EXPECT_EQ(window.journalDateCombo->currentText(), QStringLiteral("Data Final do Exercicio Anterior"));
    EXPECT_TRUE(window.standardFolderEdit->isReadOnly());

    window.sequenceEdit->clear();
    QTest::keyClicks(window.sequenceEdit, QStringLiteral("1a2-b3"));
    // Non-digit keystrokes are dropped, so "1a2-b3" leaves "123".
    EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("123"));

    window.chooseFolder(QStringLiteral("/opt/KORV_8/TABDEF/MT"));
    // The chosen folder gets a trailing slash.
    EXPECT_EQ(window.standardFolderEdit->text(), QStringLiteral("/opt/KORV_8/TABDEF/MT/"));
    window.confirm();
    EXPECT_EQ(settings().load().standardFilesFolder, QStringLiteral("/opt/KORV_8/TABDEF/MT/"));
    EXPECT_EQ(client(QStringLiteral("ZEVAZ_NIVELDETALHA")), QStringLiteral("M"));

    window.sequenceEdit->clear();
    window.updateSequence();
    // An empty number is written as 0 over the 20/04 row, and the edit then shows "0".
    EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(sequenceRows(), QStringList{QStringLiteral("20/04/2015=0")});
}

// The number keeps the five digits a row holds: a sixth is not taken, so
// that "Atualizar" stores the number the edit shows.
TEST_F(GeneralSettingsTest, TheNumberTakesFiveDigitsAndIsStoredAsShown)
{
    GeneralSettingsWindow window(settings());
    window.referenceDateEdit->setText(QStringLiteral("01/05/2015"));
    window.sequenceEdit->clear();
    QTest::keyClicks(window.sequenceEdit, QStringLiteral("1234567"));
    // The sixth and seventh keystrokes are refused, so the edit never shows more than a row
    // stores.
    EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("12345"));
    window.updateSequence();
    // With no earlier row, updating for 01/05 adds 30/04 with exactly the five digits shown.
    EXPECT_EQ(sequenceRows(), QStringList{QStringLiteral("30/04/2015=12345")});
}

// A reference date that is no calendar date is said as invalid when the edit
// is left and on "Atualizar"; the database is asked nothing and no number is
// written for it.
TEST_F(GeneralSettingsTest, AReferenceDateThatIsNoDateIsRefused)
{
    sequenceRow(20, "04", "2015", 9);
    GeneralSettingsWindow window(settings());
    const QStringList before = sequenceRows();
    // Typed as ddmmyyyy: 31 February, 29 February in the non-leap year 2015, and day 32 of month
    // 13 are all rejected.
    for (const char* typed : {"31022015", "29022015", "32132015"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        window.referenceDateEdit->setFocus();
        window.referenceDateEdit->selectAll();
        window.referenceDateEdit->insert(QString::fromLatin1(typed));
        // Leaving the edit gives exactly one warning, and pressing Atualizar gives the same text;
        // neither changes any row.
        emit window.referenceDateEdit->editingFinished();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Data Inválida no Campo Mês de Referência!"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        window.sequenceEdit->setText(QStringLiteral("77"));
        messages.clear();
        window.updateButton->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Data Inválida no Campo Mês de Referência!"));
        EXPECT_EQ(sequenceRows(), before);
    }
    messages.clear();
    window.referenceDateEdit->setText(QStringLiteral("01/05/2015"));
    // A valid date raises no message and reloads the number in force before it, 9, replacing the
    // 77 typed earlier.
    emit window.referenceDateEdit->editingFinished();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("9"));
}

// The generation window keeps an empty reference date as "00/00/0000"; the
// settings window then shows no date and asks the database nothing.
TEST_F(GeneralSettingsTest, TheGenerationWindowsEmptyDateIsNoReferenceDate)
{
    IniFile ini(dataFolder + QStringLiteral("TCEMTPARAM.INI"));
    // "00/00/0000" is taken as no date: no warning and no sequence lookup, so the number stays
    // empty.
    ini.writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATATEMPESTIVO"), QStringLiteral("00/00/0000"));
    GeneralSettingsWindow window(settings());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(window.sequenceEdit->text().isEmpty());
}

// "Atualizar" without a reference date (empty, or the generation window's
// "00/00/0000") says so in the window's own words and asks the database
// nothing; leaving such a date asks nothing either.
TEST_F(GeneralSettingsTest, AtualizarWithoutAReferenceDateAsksForIt)
{
    sequenceRow(20, "04", "2015", 9);
    const QStringList before = sequenceRows();
    // Both the generation window's empty date and a truly empty value must behave alike.
    for (const char* stored : {"00/00/0000", ""}) {
        SCOPED_TRACE(stored);
        IniFile(dataFolder + QStringLiteral("TCEMTPARAM.INI"))
            .writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATATEMPESTIVO"), QString::fromLatin1(stored));
        GeneralSettingsWindow window(settings());
        messages.clear();
        window.sequenceEdit->setText(QStringLiteral("7"));
        window.referenceDateEdit->setFocus();
        // Leaving an empty date neither warns nor reloads, so the typed 7 stays.
        emit window.referenceDateEdit->editingFinished();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(window.sequenceEdit->text(), QStringLiteral("7"));

        // Atualizar asks for the date with caption "Atenção" and a warning icon, writes nothing
        // and leaves no transaction open.
        window.updateButton->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Informe o Mês de Referência!!!"));
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(sequenceRows(), before);
        EXPECT_FALSE(connection.inTransaction());
    }
}
