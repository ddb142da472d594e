/*
 * Tests the pension-fund investment registers. Attachment naming and investment-number
 * normalisation are checked as plain functions; the document, investment and movement windows are
 * checked over the demo municipality database. The InvestmentWindows fixture opens the demo with
 * separate folders and writes a sample PDF outside the data folder. It replaces each form's file
 * chooser with one that returns toChoose and records how often it was called and how many messages
 * had been shown by then. Window tests drive the forms with the support helpers (click, type,
 * choose, list, edit), then check the scripted messages and, through scalar queries, the rows
 * actually stored.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/data/DataError.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pensionfund/Investments.h"
#include "registers/pick/PickWindow.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

// A small PDF: what the windows copy is never read, only its bytes matter.
const QByteArray samplePdf = QByteArrayLiteral(
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");

// The ASSERT returns only from this helper; the QFile destructor closes and flushes the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing file never equals samplePdf.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names of the attachment rule over plain texts: each attaching window's
// prefix, period cuts and "_".
TEST(AttachmentNames, AreBuiltFromPrefixPeriodAndNumber)
{
    using reg::AttachmentRule;
    // The document rule comes from the register itself; the other three are built here to cover a
    // year field, a period with no underscore, an empty year and sliced year and month texts.
    const AttachmentRule document = *reg::pensionfund::investmentDocumentRegister.attachment;
    const AttachmentRule custodian{.field = "NOMEARQ", .prefix = "TPUBSCUST_", .year = {"ANO"}, .month = {"MES"},
                                   .underscore = false, .numberField = "NUMDOC"};
    const AttachmentRule reserve{.field = "NOMEARQ", .prefix = "RESC_", .year = {"ANORESERVA"}, .month = {"MES"},
                                 .underscore = true, .numberField = "NUMDOC"};
    const AttachmentRule evaluation{.field = "NOMEARQ", .prefix = "RAINV_", .year = {"ANO", 1, 4},
                                    .month = {"MES", 1, 2}, .underscore = true, .numberField = "NUMDOC"};
    struct Case {
        const AttachmentRule* rule;
        QHash<QString, QString> texts;
        QString name;
    };
    // Traced cases: the date "10/03/2015" gives period 201503; the number keeps only its digits,
    // padded or cut to the last five ("2015/000123" gives 00123, "abc" gives 00000, "N. 45" gives
    // 00045). An empty year leaves only the month ("RESC_06"). The slices {1,4} and {1,2} take
    // "2015" from "20151" and "12" from "12 - Dezembro". With underscore false, the number follows
    // the period directly.
    const QList<Case> cases = {
        {&document, {{"DATADOC", "10/03/2015"}, {"NUMDOC", "12"}}, "INVDOC_201503_00012.PDF"},
        {&document, {{"DATADOC", "10/03/2015"}, {"NUMDOC", "2015/000123"}}, "INVDOC_201503_00123.PDF"},
        {&document, {{"DATADOC", "10/03/2015"}, {"NUMDOC", "abc"}}, "INVDOC_201503_00000.PDF"},
        {&document, {{"DATADOC", "10/03"}, {"NUMDOC", "7"}}, "INVDOC_03_00007.PDF"},
        {&custodian, {{"ANO", "2015"}, {"MES", "06"}, {"NUMDOC", "7"}}, "TPUBSCUST_20150600007.PDF"},
        {&reserve, {{"ANORESERVA", ""}, {"MES", "06"}, {"NUMDOC", "7"}}, "RESC_06_00007.PDF"},
        {&evaluation, {{"ANO", "20151"}, {"MES", "12 - Dezembro"}, {"NUMDOC", "N. 45"}}, "RAINV_201512_00045.PDF"},
    };
    for (const Case& c : cases) {
        // The reader gives each field's text from the case; a field not in the hash reads as an
        // empty string.
        const QString name = reg::attachmentName(*c.rule, [&c](const QString& f) { return c.texts.value(f); });
        EXPECT_EQ(name, c.name);
    }
    // The longest name here has 23 characters, the width the comment gives for NOMEARQ.
    EXPECT_EQ(QString("INVDOC_201503_00012.PDF").size(), 23);   // the width of NOMEARQ
}

TEST(InvestmentNumbers, AreNormalisedOrRefused)
{
    struct Case {
        const char* typed;
        std::optional<QString> kept;
    };
    // Only a full "NNNNN/YYYY" of ten characters with a non-zero number and a four-digit year is
    // kept.
    const Case cases[] = {
        {"00012/2015", QString("00012/2015")},
        {"-0012/2015", QString("00012/2015")},   // a sign the mask admits is dropped
        {"00000/2015", std::nullopt},
        {"/2015", std::nullopt},                 // the year alone
        {"     /2015", std::nullopt},
        {"12/2015", std::nullopt},               // shorter than ten characters
        {"00012/    ", std::nullopt},
        {"abcde/fghi", std::nullopt},            // no digit: number part "00000"
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reg::pensionfund::normalisedInvestmentNumber(QString::fromLatin1(c.typed)), c.kept) << c.typed;
}

// The demo municipality with its investments, the demo standard files and a
// data folder for the attachments.
class InvestmentWindows : public regtest::DemoWindowTest {
protected:
    void SetUp() override
    {
        // With separate folders, the data folder holding NOTAS differs from the root, where the
        // chosen PDF is written.
        openDemo({.prefix = QStringLiteral("inv-"), .separateFolders = true});
        chosenPdf = root + QStringLiteral("escolhido.pdf");
        writeFile(chosenPdf, samplePdf);
    }

    void prepare(RegisterForm& form) override
    {
        // An empty toChoose stands for a cancelled dialog; messagesWhenChoosing lets a test prove
        // that no check message came before the choice.
        form.setFileChooser([this](QWidget*, const QString& filter) {
            ++chooserCalls;
            messagesWhenChoosing = messages.count();
            EXPECT_EQ(filter, reg::attachmentDialogFilter);
            return toChoose;
        });
    }

    QString chosenPdf, toChoose;
    int chooserCalls = 0;
    int messagesWhenChoosing = -1;
};

TEST_F(InvestmentWindows, ADocumentIsSavedWithItsAttachedPdf)
{
    auto form = open("TFrmRPPSInvestDoc");
    const QString notes = dataFolder + QStringLiteral("NOTAS/");
    EXPECT_TRUE(QDir(notes).exists());   // created with its parents when shown
    const int documents = form->grid()->model()->rowCount();
    ASSERT_EQ(documents, 3);
    // The demo's documents are of type 7, the fourth item of the file.
    EXPECT_EQ(list(*form, "TIPODOC")->currentText(), QStringLiteral("007 - Termo de Adesão ao Fundo de Investimento"));
    EXPECT_EQ(list(*form, "TIPODOC")->itemText(2), QStringLiteral("010 - Ata do Comitê de Investimentos"));

    // Including turns the close button into "Cancelar", which BtnFechar does later in the
    // attachment test.
    click(*form, "BtnIncluir");
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancelar"));
    type(*form, "CODIGOINVEST", QStringLiteral("2"));
    // Item 2 of the list is type 010, which the insert below must store as 10.
    choose(*form, "TIPODOC", 2);
    type(*form, "DATADOC", QStringLiteral("10032015"));
    type(*form, "NUMDOC", QStringLiteral("12"));
    toChoose = chosenPdf;
    // Attaching copies the chosen file into NOTAS under the name the rule gives, fills NOMEARQ and
    // leaves the source file in place.
    form->attachButton()->click();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(edit(*form, "NOMEARQ")->text(), QStringLiteral("INVDOC_201503_00012.PDF"));
    EXPECT_EQ(readFile(notes + QStringLiteral("INVDOC_201503_00012.PDF")), samplePdf);
    EXPECT_EQ(readFile(chosenPdf), samplePdf);   // the chosen file stays

    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);   // no word on success
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(form->grid()->model()->rowCount(), documents + 1);
    // The key is read back by the file name, since the database assigned it.
    const Value code = scalar(QStringLiteral("select CODIGO from ZEVAZ_INVEST_DOC where NOMEARQ = ?"),
                              {Value("INVDOC_201503_00012.PDF")});
    ASSERT_FALSE(code.isNull());
    EXPECT_GT(code.asInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select TIPODOC from ZEVAZ_INVEST_DOC where CODIGO = ?"), {code}), Value(10));
    EXPECT_EQ(scalar(QStringLiteral("select CODIGOINVEST from ZEVAZ_INVEST_DOC where CODIGO = ?"), {code}), Value(2));

    // The reopened rows carry the key the database gave; the list shows the
    // stored code's item when a row is clicked.
    const int last = form->grid()->model()->rowCount() - 1;
    // The current index alone does not move the list; the emitted click is what sets it to the
    // row's stored type.
    form->grid()->setCurrentIndex(form->grid()->model()->index(last, 0));
    emit form->grid()->clicked(form->grid()->model()->index(last, 0));
    EXPECT_EQ(form->data().value(QStringLiteral("CODIGO")), code);
    EXPECT_EQ(list(*form, "TIPODOC")->currentText(), QStringLiteral("010 - Ata do Comitê de Investimentos"));
    // Moving with the keys leaves the list on the row last clicked.
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    EXPECT_EQ(edit(*form, "NUMDOC")->text(), QStringLiteral("1"));
    EXPECT_EQ(list(*form, "TIPODOC")->currentText(), QStringLiteral("010 - Ata do Comitê de Investimentos"));
    // Enter, the keyboard's double click, alters the row reached with the
    // list on that row's item, as the click of a double click puts it.
    const std::int64_t firstType = form->data().value(QStringLiteral("TIPODOC")).asInt();
    ASSERT_NE(firstType, 10);
    QTest::keyClick(form->grid(), Qt::Key_Return);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_EQ(list(*form, "TIPODOC")->currentText().left(3).toInt(), firstType);
}

TEST_F(InvestmentWindows, AttachingChecksAfterTheChoiceReplacesAndReportsAFailedCopy)
{
    auto form = open("TFrmRPPSInvestDoc");
    const QString notes = form->attachmentsFolder();
    click(*form, "BtnIncluir");

    // Cancelling the dialog does nothing.
    toChoose.clear();
    form->attachButton()->click();
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(messages.count(), 0);

    // The checks come after the file was chosen.
    toChoose = chosenPdf;
    form->attachButton()->click();
    EXPECT_EQ(messagesWhenChoosing, 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Necessário informar o Numero do Documento primeiramente."));
    // A number made only of blanks counts as missing.
    type(*form, "NUMDOC", QStringLiteral("  "));
    form->attachButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Necessário informar o Numero do Documento primeiramente."));
    type(*form, "NUMDOC", QStringLiteral("7"));
    // The number is checked before the date, so with a number present, the date is what is asked
    // for next.
    form->attachButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Necessário informar a Data do Documento primeiramente."));
    EXPECT_TRUE(edit(*form, "NOMEARQ")->text().isEmpty());
    EXPECT_TRUE(QDir(notes).entryList(QDir::Files).isEmpty());

    // A file of that name is replaced.
    type(*form, "DATADOC", QStringLiteral("05062015"));
    const QString target = notes + QStringLiteral("INVDOC_201506_00007.PDF");
    writeFile(target, QByteArrayLiteral("old"));
    const int shown = messages.count();
    form->attachButton()->click();
    EXPECT_EQ(messages.count(), shown);
    EXPECT_EQ(readFile(target), samplePdf);

    // The very file of the folder chosen again stays whole.
    toChoose = target;
    form->attachButton()->click();
    EXPECT_EQ(readFile(target), samplePdf);
    EXPECT_EQ(edit(*form, "NOMEARQ")->text(), QStringLiteral("INVDOC_201506_00007.PDF"));

    // A failed copy is told and the edit keeps the previous name.
    type(*form, "NUMDOC", QStringLiteral("8"));
    toChoose = root + QStringLiteral("nao-existe.pdf");
    form->attachButton()->click();
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Não foi possível copiar o arquivo \"%1\" para \"%2\". Arquivo não encontrado.\r"
                             "O nome do documento não foi alterado.")
                  .arg(QDir::toNativeSeparators(toChoose),
                       QDir::toNativeSeparators(notes + QStringLiteral("INVDOC_201506_00008.PDF"))));
    EXPECT_EQ(edit(*form, "NOMEARQ")->text(), QStringLiteral("INVDOC_201506_00007.PDF"));
    EXPECT_FALSE(QFile::exists(notes + QStringLiteral("INVDOC_201506_00008.PDF")));

    // Cancelling the edit drops the name, the copied file stays.
    click(*form, "BtnFechar");
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_NE(edit(*form, "NOMEARQ")->text(), QStringLiteral("INVDOC_201506_00007.PDF"));
}

TEST_F(InvestmentWindows, TheAttachButtonWorksInBrowseModeWithoutChangingTheRow)
{
    auto form = open("TFrmRPPSInvestDoc");
    EXPECT_TRUE(form->attachButton()->isEnabled());
    const Value stored = form->data().value(QStringLiteral("NOMEARQ"));
    // The number is set straight on the edit while browsing; the attach button builds the name
    // from the edit's text.
    edit(*form, "NUMDOC")->setText(QStringLiteral("99"));
    toChoose = chosenPdf;
    form->attachButton()->click();
    // Only the NOMEARQ edit shows the new name; the dataset field and its browse state stay as
    // they were.
    EXPECT_TRUE(edit(*form, "NOMEARQ")->text().endsWith(QStringLiteral("_00099.PDF")));
    EXPECT_EQ(form->data().value(QStringLiteral("NOMEARQ")), stored);
    EXPECT_EQ(form->data().state(), data::EditState::Browse);
}

TEST_F(InvestmentWindows, AnInvestmentIsCheckedInOrderAndSaved)
{
    auto form = open("TFrmRPPSInvest");
    ASSERT_EQ(form->grid()->model()->rowCount(), 3);
    // The labels follow the current row: the fund of the savings is a creditor
    // without type "01".
    EXPECT_FALSE(form->descriptionLabel(QStringLiteral("TIPO"))->text().isEmpty());
    EXPECT_FALSE(form->descriptionLabel(QStringLiteral("CODIF_FUNDO"))->text().isEmpty());

    click(*form, "BtnIncluir");
    // Each check clears the messages and expects exactly one warning; the ASSERT returns only from
    // the lambda.
    const auto confirmSays = [&](const QString& text) {
        messages.clear();
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(messages.last().text, text);
    };
    // The required fields are checked one at a time in this order: Entidade, Mês, Número, Tipo and
    // CNPJ Fundo.
    confirmSays(QStringLiteral("Campo Entidade Obrigatório!"));
    type(*form, "ENTIDADE", QStringLiteral("1"));
    confirmSays(QStringLiteral("Campo Mês Obrigatório!"));
    list(*form, "MES")->setCurrentIndex(1);   // "99"
    confirmSays(QStringLiteral("Campo Numero do Investimento Obrigatório!"));

    // Leaving the number edit tests it when it holds a digit.
    messages.clear();
    // The nine digits fill the mask as "00000/2015"; the zero number is refused when the edit is
    // left and again on confirm.
    type(*form, "NUM_INVEST", QStringLiteral("000002015"));   // fills "00000/2015"
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Numero do Investimento Inválido!"));
    confirmSays(QStringLiteral("Campo Numero do Investimento Inválido!"));
    type(*form, "NUM_INVEST", QStringLiteral("000072015"));
    EXPECT_EQ(edit(*form, "NUM_INVEST")->text(), QStringLiteral("00007/2015"));
    confirmSays(QStringLiteral("Campo Tipo de Investimento Obrigatório!"));
    type(*form, "TIPO", QStringLiteral("2"));
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("TIPO"))->text(), QStringLiteral("Fundos de Investimento em Renda Fixa"));
    confirmSays(QStringLiteral("Campo CNPJ Fundo Obrigatório!"));

    // A creditor of any type is accepted when typed; the search lists type "01" only.
    messages.clear();
    // DESFOR codes 5 and 10 are checked first to be of a type other than "01", so typing them
    // shows that the fund field accepts any creditor type.
    for (const int creditor : {5, 10}) {   // a natural person ("02") and a creditor without type
        EXPECT_NE(scalar(QStringLiteral("select coalesce(CODTIP, '') from DESFOR where CODIF = ?"), {creditor}), Value("01"));
        type(*form, "CODIF_FUNDO", QString::number(creditor));
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(form->descriptionLabel(QStringLiteral("CODIF_FUNDO"))->text(),
                  scalar(QStringLiteral("select NOME from DESFOR where CODIF = ?"), {creditor}).asText());
    }
    QString heading;
    bool onlyFirms = true;
    int listed = 0;
    // The unknown code 987654 opens the pick window; the handler reads its heading, checks that
    // every listed row has CODTIP "01" and cancels, so the label stays empty.
    testui::whenModalShown([&](QWidget* modal) {
        heading = modal->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
        auto* pick = qobject_cast<reg::pick::PickWindow*>(modal);
        data::RecordSet& rows = pick->rows();
        listed = rows.recordCount();
        for (int r = 0; r < rows.recordCount(); ++r)
            onlyFirms = onlyFirms && rows.value(r, QStringLiteral("CODTIP")).asText() == QLatin1String("01");
        modal->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click();
    });
    type(*form, "CODIF_FINAN", QStringLiteral("987654"));
    EXPECT_EQ(heading, QStringLiteral("Pesquisar Fornecedor "));
    EXPECT_GT(listed, 0);
    EXPECT_TRUE(onlyFirms);
    EXPECT_TRUE(form->descriptionLabel(QStringLiteral("CODIF_FINAN"))->text().isEmpty());
    type(*form, "CODIF_FINAN", QStringLiteral("2"));

    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(form->grid()->model()->rowCount(), 4);
    // CODIF_FUNDO is 10 because the last creditor typed in the loop above remains.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_INVEST where NUM_INVEST = '00007/2015' and MES = '99' "
                                    "and TIPO = 2 and CODIF_FUNDO = 10 and CODIF_FINAN = 2 and CODIGO > 0")),
              Value(1));
}

TEST_F(InvestmentWindows, AMissingTypeFileIsReportedOnce)
{
    // Without the type file the TIPO label cannot be filled; moving over the three rows and
    // repainting would load it again, yet only one message may name the file.
    QFile::remove(standardFiles + QStringLiteral("TIPO_INVESTIMENTO.XML"));
    auto form = open("TFrmRPPSInvest");
    for (int row = 0; row < 3; ++row)
        form->grid()->setCurrentIndex(form->grid()->model()->index(row, 0));
    form->grid()->viewport()->repaint();
    int missing = 0;
    for (const msg::Request& r : messages.shown())
        missing += r.text.contains(QLatin1String("TIPO_INVESTIMENTO")) ? 1 : 0;
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(form->descriptionLabel(QStringLiteral("TIPO"))->text().isEmpty());
}

TEST_F(InvestmentWindows, MovementsNeedTheirOperationTypeAndKeepAmounts)
{
    auto form = open("TFrmRPPSInvestMov");
    const int movements = form->grid()->model()->rowCount();
    ASSERT_EQ(movements, 6);
    EXPECT_EQ(list(*form, "TIPOOPERACAO")->currentText(), QStringLiteral("1 - Saldo"));
    // Amounts show with "." for thousands and "," for decimals in both the edit and grid column 4.
    EXPECT_EQ(edit(*form, "QTDEQUOTA")->text(), QStringLiteral("1.250,40"));
    EXPECT_EQ(form->grid()->model()->index(0, 4).data().toString(), QStringLiteral("1.250,40"));

    click(*form, "BtnIncluir");
    // The unbound list still shows the previous row's item.
    EXPECT_EQ(list(*form, "TIPOOPERACAO")->currentText(), QStringLiteral("1 - Saldo"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Investimento Obrigatório!"));
    type(*form, "CODIGOINVEST", QStringLiteral("3"));
    type(*form, "DATAMOV", QStringLiteral("20052015"));
    messages.clear();
    type(*form, "NUMAUTORIZACAO", QStringLiteral("00000"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Numero da Autorização Inválido!"));
    type(*form, "NUMAUTORIZACAO", QStringLiteral("000042015"));
    // "1.000,5" is read as 1000.5 and stored as 1000.50, as the query below checks.
    type(*form, "QTDEQUOTA", QStringLiteral("1.000,5"));
    type(*form, "VALORQUOTA", QStringLiteral("2,37"));
    // No operation chosen: the dataset refuses the row and the window stays in edit mode.
    EXPECT_THROW(form->controller().confirm(), data::DataError);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_INVEST_MOV")), Value(movements));

    // Item 2 of the operation list stores TIPOOPERACAO 3.
    choose(*form, "TIPOOPERACAO", 2);
    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_INVEST_MOV where TIPOOPERACAO = 3 and "
                                    "NUMAUTORIZACAO = '00004/2015' and QTDEQUOTA = 1000.50 and VALORQUOTA = 2.37")),
              Value(1));
}

TEST_F(InvestmentWindows, AlteringAfterDeletingTheOnlyRowSaysThereIsNone)
{
    // Everything but the lowest CODIGO is deleted, leaving exactly one movement.
    dataModule.connection.execute(QStringLiteral("delete from ZEVAZ_INVEST_MOV where CODIGO > (select min(CODIGO) from ZEVAZ_INVEST_MOV)"));
    auto form = open("TFrmRPPSInvestMov");
    ASSERT_EQ(form->grid()->model()->rowCount(), 1);
    // The queued Yes answers the delete confirmation, so the one row is removed.
    messages.enqueue(msg::Yes);
    click(*form, "BtnExcluir");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_INVEST_MOV")), Value(0));
    messages.clear();
    click(*form, "BtnAlterar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Não há Registros para Alterar!"));
}

} // namespace
