/*
 * Tests for the documents register on three levels. Plain rule functions are called directly:
 * period checks, court type, amendment number, gazette, load type and files folder. The register
 * controller is run over a fake record chain, where a fake query runner answers only the next-code
 * query. The register's windows are opened by form class name on a demo database, and what they
 * save is checked with SQL. The controller and window tests read the scripted message service for
 * every message, and check which field receives focus when a rule refuses.
 */
#include "core/MainDataModule.h"
#include "core/TextRoutines.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/documents/Documents.h"
#include "registers/engine/RegisterForm.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using reg::RegisterForm;
using namespace reg::documents;

namespace {

// --- Period rules -----------------------------------------------------------------

TEST(DocumentPeriodRules, AreTestedInTheirOrder)
{
    // A null message means the three values are accepted. Otherwise, focus names the field the
    // failure points to.
    struct Case {
        const char* type;
        const char* kind;
        const char* number;
        const char* message;   // nullptr: accepted
        const char* focus;
    };
    // Several cases break more than one rule. The message expected shows which rule is checked
    // first: for example, a wrong period kind is reported before a missing number.
    const Case cases[] = {
        {"107 - RREO", "Qua", "1", "Para Tipo de Documento \"107\" informar Tipo de Período Bimestre.", "TIPO_PERIODO"},
        {"107 - RREO", "Bim", "", "Para Tipo de Documento \"RREO\" informar Bimestres (1,2,3,4,5 ou 6).", "NRO_PERIODO"},
        {"107 - RREO", "Bim", "6", nullptr, ""},
        {"108 - RGF", "Bim", "1",
         "Para Tipo de Documento \"108\" ou \"124\" informar Tipo de Período Quadrimestre ou Semestre.", "TIPO_PERIODO"},
        {"124 - RGF", "", "1",
         "Para Tipo de Documento \"108\" ou \"124\" informar Tipo de Período Quadrimestre ou Semestre.", "TIPO_PERIODO"},
        {"108 - RGF", "Qua", "4", "Para Tipo de Período Quadrimestre, informar Quadrimestre (1,2 ou 3).", "NRO_PERIODO"},
        {"124 - RGF", "Qua", "", "Para Tipo de Período Quadrimestre, informar Quadrimestre (1,2 ou 3).", "NRO_PERIODO"},
        {"108 - RGF", "Sem", "3", "Para Tipo de Período Semestre, informar Semestre (1 ou 2).", "NRO_PERIODO"},
        {"124 - RGF", "Sem", "2", nullptr, ""},
        {"108 - RGF", "Qua", "3", nullptr, ""},
        {"120 - Parecer", "Bim", "", "Para esse Tipo de Documento, Tipo de Período não deve ser informado.", "TIPO_PERIODO"},
        {"120 - Parecer", "", "1", "Para esse Tipo de Documento, Número do Período não deve ser informado.", "NRO_PERIODO"},
        {"120 - Parecer", "", "", nullptr, ""},
        {"109 - RGF", "Sem", "1", "Para Tipo de Documento \"109\" informar Tipo de Período Quadrimestre.", "TIPO_PERIODO"},
        {"109 - RGF", "Qua", "5", "Para Tipo de Documento \"RREO\" informar Quadrimestres (1,2 ou 3).", "NRO_PERIODO"},
        {"109 - RGF", "Qua", "", "Para Tipo de Documento \"RREO\" informar Quadrimestres (1,2 ou 3).", "NRO_PERIODO"},
        {"109 - RGF", "Qua", "2", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.kind + " / " + c.number);
        // The document type is read as UTF-8, and the period kind and number as Latin-1. A failure
        // carries both a message and a field name.
        const auto failure = periodCheck(QString::fromUtf8(c.type), QString::fromLatin1(c.kind), QString::fromLatin1(c.number));
        if (!c.message) {
            EXPECT_FALSE(failure) << qPrintable(failure->message);
            continue;
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->field, QString::fromLatin1(c.focus));
    }
}

TEST(DocumentRules, SmallRules)
{
    // The "00" item and no item keep no court type; another item keeps its code.
    EXPECT_TRUE(courtTypeOf(noDocumentType, QStringLiteral("0")).isNull());
    EXPECT_TRUE(courtTypeOf(QString(), QString()).isNull());
    // With another item, the code passed as the second argument is kept as a 64-bit integer.
    EXPECT_EQ(courtTypeOf(QStringLiteral("03 - Ata de Julgamento"), QStringLiteral("3")), Value(std::int64_t(3)));

    // The part after the slash is kept, and the number before it becomes five zeros: "0012/15"
    // gives "00000/15".
    EXPECT_EQ(contractItselfAmendment(QStringLiteral("0012/15")), QStringLiteral("00000/15"));

    EXPECT_TRUE(publicationHasGazette(QStringLiteral("2 - DOE – Diário Oficial do MT")));
    EXPECT_FALSE(publicationHasGazette(QStringLiteral("5 - Outros")));
    EXPECT_FALSE(publicationHasGazette(QString()));
    EXPECT_TRUE(loadTypeHasReferenceDate(QStringLiteral("CARGA DE ENVIO IMEDIATO")));
    EXPECT_FALSE(loadTypeHasReferenceDate(QStringLiteral("CARGA MENSAL")));

    // Up to 2012 the files come from the next year's folder.
    EXPECT_EQ(miscDocumentFilesFolder(QStringLiteral("C:\\APLIC\\2012\\"), 2012), QStringLiteral("C:\\APLIC\\2013\\"));
    EXPECT_EQ(miscDocumentFilesFolder(QStringLiteral("/aplic/2011/"), 2011), QStringLiteral("/aplic/2012/"));
    EXPECT_EQ(miscDocumentFilesFolder(QStringLiteral("/aplic/2013/"), 2013), QStringLiteral("/aplic/2013/"));
}

// --- The next code and the required fields, without a database ----------------------

// The greatest code of the chain's rows.
class GreatestCode final : public reg::QueryRunner {
public:
    // The fake answers only SQL starting exactly with "Select Max(Codigo)". Any other query gets
    // nullopt. It scans every row of the set it was given.
    explicit GreatestCode(data::RecordSet& rs) : m_rs(rs) {}
    std::optional<QList<Value>> firstRow(const QString& sql, const QList<Value>&) override
    {
        if (!sql.startsWith(QLatin1String("Select Max(Codigo)")))
            return std::nullopt;
        std::optional<std::int64_t> greatest;
        for (int row = 0; row < m_rs.recordCount(); ++row) {
            const Value v = m_rs.value(row, QStringLiteral("CODIGO"));
            if (!v.isNull())
                greatest = std::max(greatest.value_or(v.asInt()), v.asInt());
        }
        // An empty table, or one with only null codes, gives a single null Value, which is what a
        // SQL MAX returns over no rows.
        return QList<Value>{greatest ? Value(*greatest) : Value()};
    }

private:
    data::RecordSet& m_rs;
};

// CODIGO is an integer, followed by eleven text fields of length 60 and four integer fields.
// Sixteen fields in all, enough for the miscellaneous-document register to bind to.
QList<data::FieldDef> documentFields()
{
    QList<data::FieldDef> fields{data::FieldDef::integer(QStringLiteral("CODIGO"))};
    for (const char* f : {"DD_NUMERO", "DD_EXERCICIO", "MES", "DD_MESCOMPETENCIA", "DD_NOMEARQPDF", "TIPO",
                          "DDP_LOCALPUBLICACAO", "DDP_NOMEARQPDF", "DDP_NUMDIARIO", "TIPO_PERIODO", "NRO_PERIODO"})
        fields << data::FieldDef::text(QString::fromLatin1(f), 60);
    for (const char* f : {"TDD_CODIGO", "LCPUBL_CODIGO", "DDP_TIPOPUBLICACAO", "DDP_PAGINA"})
        fields << data::FieldDef::integer(QString::fromLatin1(f));
    return fields;
}

// The miscellaneous-document register's controller over a chain without a
// database, shown.
class MiscDocumentController : public ::testing::Test {
protected:
    // Members are built in declaration order, so the chain, the query fake and the view exist
    // before the controller that refers to them. shown() runs last, in the constructor body.
    MiscDocumentController() { controller.shown(); }

    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    regtest::FakeChain chain{documentFields()};
    GreatestCode queries{chain.rs};
    regtest::FakeView view;
    reg::RegisterController controller{miscDocumentRegister, *chain.data, queries, view};
};

TEST_F(MiscDocumentController, TheNextCodeIsTakenAtIncluir)
{
    // Over an empty table, the null maximum gives the first code 1. Cancel leaves no row behind.
    controller.include();   // an empty table
    EXPECT_EQ(chain.data->value(QStringLiteral("CODIGO")), Value(std::int64_t(1)));
    controller.cancel();
    EXPECT_EQ(chain.rs.recordCount(), 0);

    // Codes up to 41, those in between deleted.
    for (std::int64_t code : {3, 41}) {
        chain.rs.append();
        chain.rs.setValue(QStringLiteral("CODIGO"), Value(code));
        chain.rs.post();
    }
    // The change log is merged before Incluir, so the rows with codes 3 and 41 are part of the
    // set's data when the next code is asked for.
    chain.rs.mergeChangeLog();
    controller.include();
    // The next code is the greatest plus one, 42. The deleted codes in between are not reused.
    EXPECT_EQ(chain.data->value(QStringLiteral("CODIGO")), Value(std::int64_t(42)));
}

TEST_F(MiscDocumentController, GazetteNumberAndPageAreRequiredOnlyForAGazette)
{
    controller.include();
    // Every field the register requires is filled except the gazette number and page. The
    // publication is a gazette, so those two become required.
    view.texts = {{"DD_NOMEARQPDF", "DOCDIV_201505_00001"}, {"DD_NUMERO", "1"}, {"TDD_CODIGO", "101 - Lei"},
                  {"LCPUBL_CODIGO", "1 - Diário Oficial"}, {"DDP_TIPOPUBLICACAO", "2 - DOE – Diário Oficial do MT"},
                  {"DD_EXERCICIO", "2015"}, {"MES", "05"}, {"DD_MESCOMPETENCIA", "05"}};
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo \"Numero do Diário/Jornal\" Obrigatório!!!"));
    // Focus moves to the first missing field, the gazette number.
    EXPECT_EQ(view.focused, QStringLiteral("DDP_NUMDIARIO"));
    view.texts[QStringLiteral("DDP_NUMDIARIO")] = QStringLiteral("1234");
    EXPECT_FALSE(controller.confirm());
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo \"Número da Página\" Obrigatório!!!"));

    // With the publication set to "5 - Outros", an empty gazette number and page are accepted. The
    // row is saved with code 1.
    view.texts[QStringLiteral("DDP_NUMDIARIO")] = QString();
    view.texts[QStringLiteral("DDP_TIPOPUBLICACAO")] = QStringLiteral("5 - Outros");
    EXPECT_TRUE(controller.confirm());
    EXPECT_EQ(chain.rs.recordCount(), 1);
    EXPECT_EQ(chain.rs.value(0, QStringLiteral("CODIGO")), Value(std::int64_t(1)));
}

// --- The windows on the demo municipality ---------------------------------------

class DocumentWindows : public regtest::DemoWindowTest {
protected:
    // The demo database opens with its own prefix, so these tests do not share a database with the
    // others.
    void SetUp() override { openDemo({.prefix = QStringLiteral("docs_")}); }

    static void type(RegisterForm& f, const char* field, const QString& text) { retype(f, field, text); }
    static void clickRow(RegisterForm& f, int row)
    {
        f.grid()->setCurrentIndex(f.grid()->model()->index(row, 0));
        // setCurrentIndex does not emit clicked, so the signal is emitted by hand for the form's
        // row-click handling to run.
        emit f.grid()->clicked(f.grid()->model()->index(row, 0));
    }
};

TEST_F(DocumentWindows, ModelsKeepTheCourtTypeOrNone)
{
    auto form = open("TFrmParamDocumento");
    ASSERT_TRUE(form);
    // The models form has no "BtnIncluir": models can only be altered.
    EXPECT_FALSE(form->button(QStringLiteral("BtnIncluir")));
    QComboBox* types = list(*form, "CODIGO_TCE");
    ASSERT_GE(types->count(), 4);
    EXPECT_EQ(types->itemText(0), noDocumentType);
    EXPECT_EQ(types->itemText(3), QStringLiteral("03 - Ata de Julgamento"));
    const Value first = form->data().value(QStringLiteral("CODIGO"));

    click(*form, "BtnAlterar");
    // While altering, the title cannot be edited; only the court type can change.
    EXPECT_FALSE(form->control(QStringLiteral("TITULO"))->isEnabled());
    choose(*form, "CODIGO_TCE", 3);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(scalar(QStringLiteral("select CODIGO_TCE from MODELO_RTF where CODIGO = ?"), {first}),
              Value(std::int64_t(3)));

    click(*form, "BtnAlterar");
    choose(*form, "CODIGO_TCE", 0);
    click(*form, "BtnConfirmar");
    // Choosing item 0 stores NULL rather than a code.
    EXPECT_TRUE(scalar(QStringLiteral("select CODIGO_TCE from MODELO_RTF where CODIGO = ?"), {first}).isNull());
    // A later click on the row shows the "00" item again.
    types->setCurrentIndex(2);
    clickRow(*form, form->data().recordSet().currentRow());
    EXPECT_EQ(types->currentIndex(), 0);
}

TEST_F(DocumentWindows, ADocumentIsIncludedWithTheNextCode)
{
    // The demo's greatest code is read before opening, so the expected code is that value plus
    // one.
    const std::int64_t greatest = scalar(QStringLiteral("select max(CODIGO) from ZEVAZ_DOCDIVERSOS")).asInt();
    auto form = open("TFrmDocumentosDiversos");
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("==> ATENÇÃO\r\r")));
    EXPECT_EQ(form->controlText(QStringLiteral("CODIGO")), QString::number(greatest + 1));
    // The type list starts with no selection, at index -1.
    EXPECT_EQ(list(*form, "TDD_CODIGO")->currentIndex(), -1);
    EXPECT_FALSE(form->control(QStringLiteral("DATA_TEMP"))->isEnabled());

    type(*form, "DD_NUMERO", QStringLiteral("77"));
    type(*form, "DD_EXERCICIO", QStringLiteral("2015"));
    type(*form, "MES", QStringLiteral("05"));
    type(*form, "DD_MESCOMPETENCIA", QStringLiteral("05"));
    type(*form, "DD_NOMEARQPDF", QStringLiteral("DOCDIV_201505_00077"));
    // The types file is not in code order, so "108" is found by its text instead of by a fixed
    // index.
    const int rgf = list(*form, "TDD_CODIGO")->findText(QStringLiteral("108"), Qt::MatchStartsWith);
    ASSERT_GE(rgf, 0);
    choose(*form, "TDD_CODIGO", rgf);
    choose(*form, "LCPUBL_CODIGO", 0);
    choose(*form, "DDP_TIPOPUBLICACAO", 4);   // "5 - Outros"
    EXPECT_FALSE(form->control(QStringLiteral("DDP_NUMDIARIO"))->isEnabled());
    choose(*form, "TIPO", 8);                 // "CARGA DE ENVIO IMEDIATO"
    EXPECT_TRUE(form->control(QStringLiteral("DATA_TEMP"))->isEnabled());
    // Index 3 of the period numbers is refused for "Sem" with the semester rule. Index 2 is
    // accepted, and is saved as "2" below.
    choose(*form, "TIPO_PERIODO", 3);         // "Sem"
    choose(*form, "NRO_PERIODO", 3);
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Para Tipo de Período Semestre, informar Semestre (1 ou 2)."));
    choose(*form, "NRO_PERIODO", 2);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    db::Query q(dataModule.connection);
    q.prepare(QStringLiteral("select TDD_CODIGO, LCPUBL_CODIGO, DDP_TIPOPUBLICACAO, TIPO_PERIODO, NRO_PERIODO, TIPO "
                             "from ZEVAZ_DOCDIVERSOS where CODIGO = ?"));
    q.execute({Value(greatest + 1)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value(std::int64_t(108)));
    EXPECT_EQ(q.value(1), Value(std::int64_t(1)));
    EXPECT_EQ(q.value(2), Value(std::int64_t(5)));
    // Period kind and number are compared after trimming, so padding in the stored text does not
    // matter.
    EXPECT_EQ(q.value(3).asText().trimmed(), QStringLiteral("Sem"));
    EXPECT_EQ(q.value(4).asText().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(q.value(5).asText(), QStringLiteral("CARGA DE ENVIO IMEDIATO"));
}

// The lists show the row's codes (the document types of the file are not in
// code order), and an altered demo document is saved.
TEST_F(DocumentWindows, ADemoDocumentIsAlteredAndSaved)
{
    auto form = open("TFrmDocumentosDiversos");
    ASSERT_TRUE(form);
    // Counting the codes below the first document with type 101 and publication 1 gives that
    // document's row. The test takes the grid to list documents in ascending CODIGO order.
    const int row = int(scalar(QStringLiteral("select count(*) from ZEVAZ_DOCDIVERSOS where CODIGO < (select min(CODIGO) "
                                              "from ZEVAZ_DOCDIVERSOS where TDD_CODIGO = 101 and DDP_TIPOPUBLICACAO = 1)"))
                            .asInt());
    clickRow(*form, row);
    const Value code = form->data().value(QStringLiteral("CODIGO"));
    click(*form, "BtnAlterar");
    // When altering, the lists show the row's stored codes and not list positions.
    EXPECT_TRUE(list(*form, "TDD_CODIGO")->currentText().startsWith(QStringLiteral("101 - ")));
    EXPECT_EQ(list(*form, "LCPUBL_CODIGO")->currentText(), QStringLiteral("1 - Diário Oficial"));
    EXPECT_TRUE(form->control(QStringLiteral("DDP_NUMDIARIO"))->isEnabled());
    choose(*form, "DDP_TIPOPUBLICACAO", 4);   // "5 - Outros"
    EXPECT_FALSE(form->control(QStringLiteral("DDP_NUMDIARIO"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("DDP_PAGINA"))->isEnabled());
    type(*form, "DDP_LOCALPUBLICACAO", QStringLiteral("Sítio oficial do município"));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select DDP_TIPOPUBLICACAO from ZEVAZ_DOCDIVERSOS where CODIGO = ?"), {code}),
              Value(std::int64_t(5)));
    EXPECT_EQ(scalar(QStringLiteral("select TDD_CODIGO from ZEVAZ_DOCDIVERSOS where CODIGO = ?"), {code}),
              Value(std::int64_t(101)));
}

TEST_F(DocumentWindows, AFollowUpIsSavedWithItsAttachedPdf)
{
    // The first contract of the demo is the one followed up.
    const QString contract = scalar(QStringLiteral("select first 1 CODIGO from CONTRATOS order by CODIGO")).asText();
    ASSERT_FALSE(contract.isEmpty());
    // A minimal PDF file is written into the test folder. The file chooser below returns its path
    // instead of opening a dialog.
    const QString pdf = folder + QStringLiteral("report.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    auto form = open("TFrmAcompanhaContrato");
    ASSERT_TRUE(form);
    form->setFileChooser([pdf](QWidget*, const QString&) { return pdf; });
    click(*form, "BtnIncluir");
    EXPECT_TRUE(form->attachButton()->isEnabled());
    type(*form, "CONTRATO", contract);
    type(*form, "TERMO", QString());
    // An empty term is filled with the contract's own amendment number.
    EXPECT_EQ(form->controlText(QStringLiteral("TERMO")), contractItselfAmendment(contract));
    type(*form, "DTLAN", QStringLiteral("10062015"));
    form->attachButton()->click();
    // The attached name is built from the month of the follow-up date, 201506, and the contract
    // code padded to five places by strZero. The file is copied into the attachments folder under
    // that name.
    const QString name = QStringLiteral("CONTAC_201506_") + strZero(5, contract) + QStringLiteral(".PDF");
    EXPECT_EQ(form->controlText(QStringLiteral("ARQPDF")), name);
    EXPECT_TRUE(QFile::exists(form->attachmentsFolder() + name));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // The date typed as "10062015" is stored as 10 June 2015.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CONTRATOSACOMPANHAMENTO where CONTRATO = ? and TERMO = ? "
                                    "and DTLAN = '10.06.2015' and ARQPDF = ?"),
                     {Value(contract), Value(contractItselfAmendment(contract)), Value(name)}),
              Value(std::int64_t(1)));
}

TEST_F(DocumentWindows, AFollowUpOfAnUnknownContractIsRefused)
{
    auto form = open("TFrmAcompanhaContrato");
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    type(*form, "TERMO", QStringLiteral("00000/99"));
    type(*form, "ARQPDF", QStringLiteral("CONTAC_201506_09999.PDF"));
    // Put in without leaving the edit: the contract pick does not open.
    qobject_cast<QLineEdit*>(form->control(QStringLiteral("CONTRATO")))->setText(QStringLiteral("9999/99"));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    // The missing date is reported before the unknown contract: the date rule is checked first.
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Data do Acompanhamento Obrigatório!"));
    auto* date = qobject_cast<QLineEdit*>(form->control(QStringLiteral("DTLAN")));
    date->setText(QStringLiteral("10/06/2015"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Código do Contrato não existem no cadastro!!!"));
    // After the refusal, the form stays in Edit mode, so the entry can still be corrected.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CONTRATOSACOMPANHAMENTO where CONTRATO = '9999/99'")),
              Value(std::int64_t(0)));
}

// The test is skipped unless disabled tests are run. It saves a picture of the form while a
// document is being altered.
TEST_F(DocumentWindows, DISABLED_PictureOfAMiscellaneousDocument)
{
    const QString pictures = testsupport::picturesFolder();
    auto form = open("TFrmDocumentosDiversos");
    ASSERT_TRUE(form);
    // A four-month fiscal-management report published in the state gazette.
    const int row = int(scalar(QStringLiteral("select count(*) from ZEVAZ_DOCDIVERSOS where CODIGO < (select min(CODIGO) "
                                              "from ZEVAZ_DOCDIVERSOS where TDD_CODIGO = 108)")).asInt());
    clickRow(*form, row);
    click(*form, "BtnAlterar");
    QApplication::processEvents();
    EXPECT_TRUE(form->grab().save(QDir(pictures).filePath(QStringLiteral("TFrmDocumentosDiversos.png"))));
}

} // namespace
