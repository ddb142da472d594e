/*
 * Tests the pension fund's four governance windows: policy, evaluation, manager and reserve. Two
 * plain tests call the reserve-number and attachment-name functions directly. The rest open each
 * window over a demo database through the `GovernanceWindows` fixture, press its buttons and fill
 * its controls. They then check the captured `messages`, the controller's mode and the stored
 * rows, read back with `scalar` or `db::Query`. The fixture writes a small PDF once per test and
 * gives every prepared form a file chooser that returns it, so clicking any attach button picks
 * that file.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/PensionFundData.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/data/DataError.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/FieldControls.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pensionfund/Governance.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

// Each part is stripped of blanks and left-padded with zeros: the number to eleven digits, the
// year to four. For example "12 3/20 5" becomes "123" and "205", then "00000000123/0205". Input
// without any digit comes back unchanged.
TEST(ReserveNumbers, ArePaddedOnLeavingOrKeptWithoutDigits)
{
    // One typed text and the text the edit must hold after it is left.
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"123/", "00000000123/0000"},                 // a short number without a year
        {"123        /2015", "00000000123/2015"},
        {"12 3/20 5", "00000000123/0205"},            // blanks inside the parts go
        {"12345678901/15", "12345678901/0015"},
        {"00000000000/0000", "00000000000/0000"},     // zeros are accepted
        {"7", "00000000007/0000"},                    // no "/" at all
        {"           /    ", "           /    "},     // no digit: kept as it is
        {"", ""},
    };
    // Streaming the typed text labels a failing case with its input.
    for (const Case& c : cases)
        EXPECT_EQ(reg::pensionfund::normalisedReserveNumber(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept))
            << c.typed;
}

// Names are the window's prefix, the year and month of the period, and the document number padded
// to five digits. For example DATADOC "15/12/2014" and NUMDOC "1" give "PAINV_" + "201412" +
// "_00001" + ".PDF", which is 22 characters.
TEST(GovernanceAttachmentNames, FollowEachWindowsPrefixAndPeriod)
{
    using namespace reg::pensionfund;
    // A window description, the field texts it reads, and the expected name and its length.
    struct Case {
        const reg::RegisterDescription* window;
        QHash<QString, QString> texts;
        QString name;
        int width;
    };
    const QList<Case> cases = {
        {&policyRegister, {{"DATADOC", "15/12/2014"}, {"NUMDOC", "1"}}, "PAINV_201412_00001.PDF", 22},
        {&evaluationRegister, {{"ANO", "2015"}, {"MES", "05"}, {"NUMDOC", "2"}}, "RAINV_201505_00002.PDF", 22},
        {&managerRegister, {{"ANO", "2015"}, {"MES", "01"}, {"NUMDOC", "A-17"}}, "RESPINV_201501_00017.PDF", 24},
        {&reserveRegister, {{"ANORESERVA", "2014"}, {"MES", "05"}, {"NUMDOC", "3"}}, "RESC_201405_00003.PDF", 21},
        {&reserveRegister, {{"MES", "05"}, {"NUMDOC", "3"}}, "RESC_05_00003.PDF", 17},   // reserve year empty
    };
    for (const Case& c : cases) {
        // The lookup returns the case's text for a field, or an empty QString for a field the case
        // lacks. That is how the last case leaves out the reserve year, giving
        // "RESC_05_00003.PDF".
        EXPECT_EQ(reg::attachmentName(*c.window->attachment, [&c](const QString& f) { return c.texts.value(f); }), c.name);
        // The width is checked separately, so a wrong padding length fails even if the expected
        // name was mistyped in the same way.
        EXPECT_EQ(c.name.size(), c.width);
    }
}

// The demo municipality with the pension fund's registers, the demo standard
// files and a data folder for the attachments.
class GovernanceWindows : public regtest::DemoWindowTest {
protected:
    // The separate folders give each test its own attachments and data folders. The written bytes
    // are only a PDF header and end marker, enough for a file to be attached and copied.
    void SetUp() override
    {
        openDemo({.prefix = QStringLiteral("gov-"), .separateFolders = true});
        chosenPdf = root + QStringLiteral("escolhido.pdf");
        QFile f(chosenPdf);
        // An ASSERT in SetUp ends the test before its body runs if the file can't be created.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    }

    // Hook of the base fixture applied to forms it hands out. Every such form gets a chooser that
    // ignores its arguments and always returns `chosenPdf`.
    void prepare(RegisterForm& form) override
    {
        form.setFileChooser([this](QWidget*, const QString&) { return chosenPdf; });
    }

    // Collects every item text of a list control, so tests can compare the whole list at once.
    static QStringList items(RegisterForm& f, const char* field)
    {
        QStringList texts;
        for (int i = 0; i < list(f, field)->count(); ++i)
            texts << list(f, field)->itemText(i);
        return texts;
    }
    // Radio button `item` of the certificate choice. In these tests item 0 stores "S" and item 1
    // is the "Não" choice.
    static QAbstractButton* certificate(RegisterForm& f, int item)
    {
        return reg::radioButtons(f.control(QStringLiteral("POSSUICERT")))->button(item);
    }
    // The four certificate controls must switch together, either all enabled or all disabled. The
    // attach button must be enabled exactly when they are. These are EXPECTs, so a mixed panel
    // records a failure but still returns false.
    static bool panelUsable(RegisterForm& f)
    {
        bool all = true, none = true;
        for (const char* field : {"CODIF", "DATAVALCERT", "NUMDOC", "NOMEARQ"}) {
            const bool on = f.control(QString::fromLatin1(field))->isEnabled();
            all = all && on;
            none = none && !on;
        }
        const bool attach = f.attachButton()->isEnabled();
        EXPECT_TRUE(all || none);
        EXPECT_EQ(attach, all);
        return all;
    }
    // The creditor of type "01" that certifies the demo's fund manager.
    int certifier() { return int(scalar(QStringLiteral("select min(CODIF) from DESFOR where CODTIP = '01'")).asInt()); }

    // Full path of the PDF written in SetUp; the file chooser returns it.
    QString chosenPdf;
};

// Each window's checks of "Confirmar" in their order: a check's message, then
// what fills its control; after the last the row is saved without a word.
TEST_F(GovernanceWindows, EachWindowChecksInItsOrder)
{
    using Fill = std::function<void(RegisterForm&)>;
    // The warning a press of "Confirmar" must show, and what then fills the missing control.
    struct Step {
        const char* message;
        Fill fill;
    };
    // A window, an optional first action after "Incluir", its steps in order, and a count query
    // for the saved row.
    struct Case {
        const char* window;
        Fill start;
        QList<Step> steps;
        const char* saved;   // counts the saved row
    };
    const Fill entity = [](RegisterForm& f) { type(f, "ENTIDADE", QStringLiteral("1")); };
    const Fill month = [](RegisterForm& f) { choose(f, "MES", 6); };   // "05"
    const Fill year = [](RegisterForm& f) { type(f, "ANO", QStringLiteral("2015")); };
    // Read once before the cases are built; the manager's last step types it into CODIF by
    // reference capture.
    const int body = certifier();
    const QList<Case> cases = {
        {"TFrmRPPSPol", {},
         {{"Campo Entidade Obrigatório!", entity}, {"Campo Mês Obrigatório!", month},
          {"Campo Ano Obrigatório!", [&](RegisterForm& f) {
               // TIPODOC item 1 is stored as '2'. The date is typed as digits only and stored as
               // 04.05.2015, as the count query checks.
               year(f);
               choose(f, "TIPODOC", 1);
               type(f, "DATADOC", QStringLiteral("04052015"));
           }}},
         "select count(*) from ZEVAZ_RPPS_POL where TIPODOC = '2' and DATADOC = '04.05.2015' and ANO = '2015' and MES = '05'"},
        {"TFrmRPPSAval", {},
         {{"Campo Entidade Obrigatório!", entity}, {"Campo Mês Obrigatório!", month},
          {"Campo Ano Obrigatório!", [&](RegisterForm& f) {
               // TIPOPER item 0 stores '1' and PERREF item 3 stores '4'.
               year(f);
               choose(f, "TIPOPER", 0);
               choose(f, "PERREF", 3);
           }}},
         "select count(*) from ZEVAZ_RPPS_AVAL where TIPOPER = '1' and PERREF = '4' and MES = '05'"},
        {"TFrmRPPSResp", [](RegisterForm& f) { certificate(f, 0)->click(); },
         {{"Campo Entidade Obrigatório!", entity}, {"Campo Mês Obrigatório!", month},
          {"Validade do Certificado Obrigatório!", [](RegisterForm& f) { type(f, "DATAVALCERT", QStringLiteral("31032017")); }},
          {"Nº do Documento Obrigatório!", [](RegisterForm& f) { type(f, "NUMDOC", QStringLiteral("9")); }},
          {"Nome do Documento Obrigatório!", [](RegisterForm& f) { f.attachButton()->click(); }},
          {"Ano Obrigatório!", [&](RegisterForm& f) {
               // The year check comes last in the manager window, after the document checks. The
               // attachment was named before the year existed, hence "RESPINV_05_00009.PDF".
               year(f);
               type(f, "PESS_MATRICULA", QStringLiteral("1002"));
               type(f, "CODIF", QString::number(body));
           }}},
         // The file was attached before the year was typed: the name has no year.
         "select count(*) from ZEVAZ_RPPS_RESP where PESS_MATRICULA = '1002' and POSSUICERT = 'S' and "
         "DATAVALCERT = '31.03.2017' and NUMDOC = '9' and NOMEARQ = 'RESPINV_05_00009.PDF'"},
        {"TFrmRPPSReserva", {},
         {{"Campo Entidade Obrigatório!", entity}, {"Campo Mês Obrigatório!", month}, {"Campo Ano Obrigatório!", year},
          {"Campo Nº da Reserva Obrigatório!", [](RegisterForm& f) { type(f, "NUMATA", QStringLiteral("4")); }},
          {"Campo Ano da Reserva Obrigatório!", [](RegisterForm& f) { type(f, "ANORESERVA", QStringLiteral("2014")); }},
          {"Campo Valor da Reserva Obrigatório!", [](RegisterForm& f) { type(f, "VALORRESERVA", QStringLiteral("1.500,25")); }},
          {"Campo Nº do Documumento Obrigatório!", [](RegisterForm& f) { type(f, "NUMDOC", QStringLiteral("4")); }},
          {"Campo Nome do Documento Obrigatório!", [](RegisterForm& f) { f.attachButton()->click(); }}},
         "select count(*) from ZEVAZ_RPPS_RESERVA where NUMATA = '00000000004/0000' and ANORESERVA = '2014' and "
         "VALORRESERVA = 1500.25 and NOMEARQ = 'RESC_201405_00004.PDF'"},
    };
    // The count is taken before "Incluir", so exactly one more matching row proves this confirm
    // saved it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto form = open(c.window);
        ASSERT_TRUE(form);
        const Value before = scalar(QString::fromLatin1(c.saved));
        click(*form, "BtnIncluir");
        if (c.start)
            c.start(*form);
        for (const Step& step : c.steps) {
            // Cleared before each press, so the count of 1 belongs to this press alone.
            messages.clear();
            click(*form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1) << step.message;
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(step.message));
            // A refused confirm must leave the form editing, or the next step's fill would hit a
            // browsing form.
            EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
            step.fill(*form);
        }
        messages.clear();
        click(*form, "BtnConfirmar");
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
        EXPECT_EQ(scalar(QString::fromLatin1(c.saved)), Value(before.asInt() + 1));
        // Only the reserve window is checked for its copied file; the other windows pass through
        // the second operand.
        EXPECT_TRUE(QFile::exists(form->attachmentsFolder() + QStringLiteral("RESC_201405_00004.PDF"))
                    || QString::fromLatin1(c.window) != QLatin1String("TFrmRPPSReserva"));
    }
}

TEST_F(GovernanceWindows, TheCertificatePanelFollowsTheChoiceAndNaoEmptiesItOnConfirm)
{
    // The form opens browsing its first row, which the demo gives a certificate.
    auto form = open("TFrmRPPSResp");
    ASSERT_TRUE(form);
    // The demo's first manager holds a certificate: browsing leaves the panel unusable.
    EXPECT_EQ(form->controlValue(QStringLiteral("POSSUICERT")), Value("S"));
    EXPECT_FALSE(panelUsable(*form));

    // A new row starts on "Não", so the panel is off until item 0 is chosen.
    click(*form, "BtnIncluir");
    EXPECT_TRUE(certificate(*form, 1)->isChecked());   // "Não"
    EXPECT_FALSE(panelUsable(*form));
    certificate(*form, 0)->click();
    EXPECT_TRUE(panelUsable(*form));
    certificate(*form, 1)->click();
    EXPECT_FALSE(panelUsable(*form));
    click(*form, "BtnFechar");

    // A certified manager altered to "Não": the validity, document number and
    // file name go, the institution stays.
    const Value code = scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_RESP where POSSUICERT = 'S'"));
    const Value body = scalar(QStringLiteral("select CODIF from ZEVAZ_RPPS_RESP where CODIGO = ?"), {code});
    ASSERT_FALSE(body.isNull());
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    ASSERT_EQ(form->data().value(QStringLiteral("CODIGO")), code);
    click(*form, "BtnAlterar");
    EXPECT_TRUE(panelUsable(*form));
    certificate(*form, 1)->click();
    EXPECT_FALSE(panelUsable(*form));
    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    // Read straight from the table, so the check sees what was stored, not what the form still
    // shows.
    db::Query q(dataModule.connection);
    q.prepare(QStringLiteral("select POSSUICERT, DATAVALCERT, NUMDOC, NOMEARQ, CODIF from ZEVAZ_RPPS_RESP where CODIGO = ?"));
    q.execute({code});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value("N"));
    EXPECT_TRUE(q.value(1).isNull());
    // Either NULL or an empty text counts as cleared for the document number and file name.
    EXPECT_TRUE(q.value(2).isNull() || q.value(2).asText().isEmpty());
    EXPECT_TRUE(q.value(3).isNull() || q.value(3).asText().isEmpty());
    // The institution code is the one read before altering.
    EXPECT_EQ(q.value(4), body);
}

TEST_F(GovernanceWindows, ANoCertificateChoiceIsRequiredAndABlankPersonOpensTheSearch)
{
    // A row without POSSUICERT; code 0 puts it last in the grid, which the null check below
    // confirms.
    dataModule.connection.execute(QStringLiteral(
        "insert into ZEVAZ_RPPS_RESP (CODIGO, ENTIDADE, ANO, MES, PESS_MATRICULA) values (0, 1, '2015', '06', '1001')"));
    auto form = open("TFrmRPPSResp");
    ASSERT_TRUE(form);
    const int last = form->grid()->model()->rowCount() - 1;
    form->grid()->setCurrentIndex(form->grid()->model()->index(last, 0));
    EXPECT_TRUE(form->data().value(QStringLiteral("POSSUICERT")).isNull());
    click(*form, "BtnAlterar");
    // A stored null leaves both radio buttons unchecked, and confirming then asks for the choice.
    EXPECT_FALSE(certificate(*form, 0)->isChecked() || certificate(*form, 1)->isChecked());
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Possui Certificado Obrigatório!"));

    // The person is sought whatever was typed: a blank one opens the search,
    // whose choice brings the name beside the edit.
    QString heading;
    // The callback runs when the search window shows. It records its heading and confirms it,
    // which picks the search's current row; that row is person 1001.
    testui::whenModalShown([&](QWidget* modal) {
        heading = modal->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    // Leaving the edit blank starts the person search rather than skipping it.
    type(*form, "PESS_MATRICULA", QString());
    EXPECT_EQ(heading, QStringLiteral("Pesquisar Responsável "));
    EXPECT_EQ(form->controlText(QStringLiteral("PESS_MATRICULA")), QStringLiteral("1001"));
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("PESS_MATRICULA"))->text(), QStringLiteral("Antônio Carlos Siqueira"));
}

TEST_F(GovernanceWindows, TheEvaluationsReferenceListFollowsThePeriodTypeAndKeepsTheReference)
{
    // A quarterly evaluation of reference '4', placed last in the grid by code 0.
    dataModule.connection.execute(QStringLiteral(
        "insert into ZEVAZ_RPPS_AVAL (CODIGO, ENTIDADE, ANO, MES, TIPOPER, PERREF, NUMDOC) values (0, 1, '2015', '12', '1', '4', '8')"));
    auto form = open("TFrmRPPSAval");
    ASSERT_TRUE(form);
    // Shown on the first row: a quarterly report of the first quarter.
    EXPECT_EQ(list(*form, "TIPOPER")->currentText(), QStringLiteral("1 - Trimestral"));
    EXPECT_EQ(list(*form, "PERREF")->currentText(), QStringLiteral("1 - Trimestre"));

    const int last = form->grid()->model()->rowCount() - 1;
    const QModelIndex row = form->grid()->model()->index(last, 0);
    form->grid()->setCurrentIndex(row);
    // Both the current index and the clicked signal are given, as a user's click on the row would
    // give them.
    emit form->grid()->clicked(row);
    EXPECT_EQ(list(*form, "PERREF")->currentText(), QStringLiteral("4 - Trimestre"));
    const Value code = form->data().value(QStringLiteral("CODIGO"));

    click(*form, "BtnAlterar");
    // Item 1 switches to half-years. The list offers no reference 4, so it shows nothing, but the
    // form's data still holds '4'.
    choose(*form, "TIPOPER", 1);
    EXPECT_EQ(items(*form, "PERREF"), QStringList({"1 - Semestre", "2 - Semestre"}));
    EXPECT_EQ(list(*form, "PERREF")->currentIndex(), -1);
    EXPECT_EQ(form->data().value(QStringLiteral("PERREF")).asText(), QStringLiteral("4"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    // TIPOPER and PERREF concatenated: "24" is type '2' with the untouched reference '4'.
    EXPECT_EQ(scalar(QStringLiteral("select TIPOPER || PERREF from ZEVAZ_RPPS_AVAL where CODIGO = ?"), {code}), Value("24"));
    // Clicked again: the half-year list, with no item for reference 4.
    form->grid()->setCurrentIndex(row);
    emit form->grid()->clicked(row);
    ASSERT_EQ(form->data().value(QStringLiteral("CODIGO")), code);
    EXPECT_EQ(list(*form, "TIPOPER")->currentText(), QStringLiteral("2 - Semestral"));
    EXPECT_EQ(items(*form, "PERREF"), QStringList({"1 - Semestre", "2 - Semestre"}));
    EXPECT_EQ(list(*form, "PERREF")->currentIndex(), -1);

    click(*form, "BtnAlterar");
    // Item 1 of the half-year list stores '2', so the stored pair becomes "22".
    choose(*form, "PERREF", 1);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(scalar(QStringLiteral("select TIPOPER || PERREF from ZEVAZ_RPPS_AVAL where CODIGO = ?"), {code}), Value("22"));
}

TEST_F(GovernanceWindows, APolicyWithoutDocumentTypeIsRefusedByTheDataset)
{
    auto form = open("TFrmRPPSPol");
    ASSERT_TRUE(form);
    const Value rows = scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_POL"));
    click(*form, "BtnIncluir");
    type(*form, "ENTIDADE", QStringLiteral("1"));
    choose(*form, "MES", 2);
    type(*form, "ANO", QStringLiteral("2015"));
    type(*form, "DATADOC", QStringLiteral("02012015"));
    // Called on the controller directly rather than through the button, so the dataset's DataError
    // reaches the test. The form stays in Edit and no row is added.
    EXPECT_THROW(form->controller().confirm(), data::DataError);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_POL")), rows);
}

TEST_F(GovernanceWindows, AReserveNumberIsPaddedOnLeavingOrStaysEmptyWithoutDigits)
{
    auto form = open("TFrmRPPSReserva");
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    // Leaving the edit pads the bare number, as in the first test.
    type(*form, "NUMATA", QStringLiteral("123"));
    EXPECT_EQ(edit(*form, "NUMATA")->text(), QStringLiteral("00000000123/0000"));
    // A blank number has no digit and stays empty, so confirming asks for it.
    type(*form, "NUMATA", QString());
    type(*form, "ENTIDADE", QStringLiteral("1"));
    choose(*form, "MES", 2);
    type(*form, "ANO", QStringLiteral("2015"));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Nº da Reserva Obrigatório!"));
    // The year takes digits alone.
    QTest::keyClicks(edit(*form, "ANORESERVA"), QStringLiteral("20a1-4"));
    EXPECT_EQ(edit(*form, "ANORESERVA")->text(), QStringLiteral("2014"));
}

TEST_F(GovernanceWindows, TheDemoRowsNameTheirPdfsAndResponsiblePersons)
{
    // Every manager row names a person that exists in ZEVAZ_RESP.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_RESP R where not exists "
                                    "(select 1 from ZEVAZ_RESP P where P.PESS_MATRICULA = R.PESS_MATRICULA)")),
              Value(0));
    // Every attachment the four registers name stands in the attachments folder.
    const QString notes = dataFolder + QStringLiteral("NOTAS/");
    // Writes a PDF into NOTAS for each name the demo rows hold.
    fixture::writeDemoPensionFundPdfs(database, notes);
    int named = 0;
    for (const char* table : {"ZEVAZ_RPPS_POL", "ZEVAZ_RPPS_AVAL", "ZEVAZ_RPPS_RESP", "ZEVAZ_RPPS_RESERVA"}) {
        db::Query q(dataModule.connection);
        q.prepare(QStringLiteral("select NOMEARQ from %1 where NOMEARQ <> ''").arg(QString::fromLatin1(table)));
        q.execute();
        while (q.next()) {
            ++named;
            // Trimmed so trailing blanks in a stored name don't change the path looked up.
            EXPECT_TRUE(QFile::exists(notes + q.value(0).asText().trimmed())) << q.value(0).asText().toStdString();
        }
    }
    // At least seven rows across the four tables name a file.
    EXPECT_GE(named, 7);
    for (const char* window : {"TFrmRPPSPol", "TFrmRPPSAval", "TFrmRPPSResp", "TFrmRPPSReserva"}) {
        auto form = open(window);
        ASSERT_TRUE(form);
        EXPECT_GT(form->grid()->model()->rowCount(), 0) << window;
        EXPECT_EQ(messages.count(), 0) << window;
    }
}

// Enter alone moves on in the manager window and from the reserve's entity
// and period; the reserve's other edits move with Down too. Leaving the
// year looks the entity up again.
TEST_F(GovernanceWindows, KeysMoveOnAsEachWindowSaysAndTheYearLooksTheEntityUp)
{
    // A window, one of its edits, and whether Down leaves that edit.
    struct Case {
        const char* window;
        const char* field;
        bool downMoves;
    };
    const Case cases[] = {
        {"TFrmRPPSResp", "ENTIDADE", false},
        {"TFrmRPPSResp", "ANO", false},
        {"TFrmRPPSReserva", "ENTIDADE", false},
        {"TFrmRPPSReserva", "ANO", true},
        {"TFrmRPPSReserva", "ANORESERVA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.field);
        auto form = open(c.window);
        ASSERT_TRUE(form);
        // The window must be active for key presses to move focus and for focusWidget to show it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        click(*form, "BtnIncluir");
        QWidget* control = form->control(QString::fromLatin1(c.field));
        control->setFocus();
        // Focus is reset before each key, so Down and Return are judged from the same edit.
        QTest::keyClick(control, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget() != control, c.downMoves);
        control->setFocus();
        // Return moves on from every listed edit, whatever Down did.
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), control);
    }

    auto form = open("TFrmRPPSReserva");
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    // cancelNext arms the cancelling of the next search window; `count` and `heading` record the
    // searches shown.
    regtest::CancelledSearches searches;
    searches.cancelNext();
    // An unknown entity code opens the entity search, which is cancelled.
    type(*form, "ENTIDADE", QStringLiteral("987"));
    EXPECT_EQ(searches.count, 1);
    EXPECT_EQ(searches.heading, QStringLiteral("Pesquisar Entidades"));
    searches.cancelNext();
    // Leaving the year runs the entity lookup again, so a second search opens and the typed code
    // stays.
    type(*form, "ANO", QStringLiteral("2015"));
    EXPECT_EQ(searches.count, 2);
    EXPECT_EQ(form->controlText(QStringLiteral("ENTIDADE")), QStringLiteral("987"));   // kept as typed
}

// A picture of the manager window altering a certified manager, its
// certificate panel usable, when a folder for pictures is given.
TEST_F(GovernanceWindows, DISABLED_PictureOfTheManagerWindowWithItsCertificate)
{
    // gtest skips DISABLED_ tests unless disabled tests are asked for.
    const QString pictures = testsupport::picturesFolder();
    auto form = open("TFrmRPPSResp");
    ASSERT_TRUE(form);
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    click(*form, "BtnAlterar");
    ASSERT_TRUE(panelUsable(*form));
    // Pending paints are run before the grab so the picture shows the panel's current state.
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir(pictures).filePath(QStringLiteral("18.06-certificate.png"))));
}

} // namespace
