// The fiscal registers of the manual entries (impact estimates, non-official
// banks, consortia, contingent liabilities, legislative decrees) on the demo
// municipality, opened as the menu opens them.

#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/ManualEntryWindowTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using regtest::Entry;
using regtest::LawMissing;
using regtest::RowSaved;

// Adds nothing of its own. open, click, enter, focused, lawNumber, lawYear, standardFiles and the
// expectEach… checks come from ManualEntryWindowTest.
class FiscalRegisters : public regtest::ManualEntryWindowTest {};

TEST_F(FiscalRegisters, EachWindowRefusesItsFirstMissingFieldAndSavesACompleteRow)
{
    // The bank case types lawNumber, so the demo must supply a registered law.
    ASSERT_FALSE(lawNumber.isEmpty());
    const msg::Kind dialog = msg::Kind::StandardDialog;
    const QString entity = regtest::EntityRequired;
    // Each entry gives the window and its table, the refusal for the first missing field with its
    // message kind and the field that gets focus, the values typed, the where clause that must
    // find the saved row, and the kind of the success message. The values are converted on saving:
    // "10032015" typed into DATA is stored as '10.03.2015', "032015" into MESANO as '03/2015',
    // "1.234,56" into VALOR as 1234.56, and "Renúncia de receita" as TIPO = 3.
    expectEachRefusesItsFirstMissingFieldAndSaves({
        {"TFrmEstimativa", "ZEVAZ_LRF_ESTIMATIVA", entity, dialog, "ENTIDADE",
         {{"ENTIDADE", "1"}, {"DATA", "10032015"}, {"TIPO", "Renúncia de receita"}, {"DECLARACAO", "S"},
          {"ATO", "Decreto 15/2015"}},
         "ATO = 'Decreto 15/2015' and TIPO = 3 and DECLARACAO = 'S' and ENTIDADE = 1 and DATA = '10.03.2015'", dialog},
        {"TFrmBcoNOficial", "ZEVAZ_BCONOF", "Informe o Mês e o Ano de Refêrencia!!!", msg::Kind::SystemBox, "MESANO",
         {{"MESANO", "032015"}, {"CODIGO_BANCO", "999"}, {"LEI_NUMERO", lawNumber}, {"ANOLEI", lawYear}, {"EMPRESA", "1"}},
         "MESANO = '03/2015' and CODIGO_BANCO = '999' and EMPRESA = 1", msg::Kind::Plain},
        {"TFrmConsorcio", "ZEVAZ_CONSORCIO", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"CODIGOMUNICIPIO", "510999"}, {"DATAINICIO", "01022015"}, {"DATAFIM", "31122015"}},
         "CODIGOMUNICIPIO = '510999' and DATAINICIO = '01.02.2015' and DATAFIM = '31.12.2015'", dialog},
        // No field of a contingent liability is required: the empty row is saved.
        {"TFrmLdoRisco", "ZEVAZ_LDORISCO", {}, dialog, "",
         {{"LEI", "1750"}, {"TIPO", "Demandas Judiciais"}, {"VALOR", "1.234,56"}, {"PASSIVO", "Ações trabalhistas"},
          {"PROVIDENCIA", "Reserva de contingência"}},
         "LEI = '1750' and TIPO = 1 and VALOR = 1234.56 and PASSIVO = 'Ações trabalhistas'", dialog},
        {"TFrmDecretoLegislativo", "ZEVAZ_DECRETO_LEGISLATIVO", entity, dialog, "ENTIDADE",
         {{"ENTIDADE", "1"}, {"DATA", "20062015"}, {"ANO", "2013"},
          {"COD_DECISAO", "2 - Decisão favorável a decisão do TCE"}, {"COD_JULGAMENTO", "2 - Contas Aprovadas"}},
         "ANO = '2013' and COD_DECISAO = 2 and COD_JULGAMENTO = 2 and DATA = '20.06.2015'", dialog},
    });
}

TEST_F(FiscalRegisters, TheBankWindowAsksForTheLawYearBeforeTheLawAndTheLawBeforeTheEntity)
{
    auto form = open(QStringLiteral("TFrmBcoNOficial"));
    // No BtnAlterar is visible, so bank rows are only added or deleted here.
    EXPECT_FALSE(form->button(QStringLiteral("BtnAlterar"))->isVisible());
    click(*form, "BtnIncluir");
    EXPECT_EQ(focused(*form), QStringLiteral("MESANO"));
    // Month "00" draws no refusal of its own: the refusal that follows is about the law year. The
    // demo's own rows use month 00 too.
    enter(*form, QStringLiteral("MESANO"), QStringLiteral("002015"));
    enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("748"));
    enter(*form, QStringLiteral("LEI_NUMERO"), QStringLiteral("9999"));
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    // The law year is asked for before law 9999 is looked up.
    EXPECT_EQ(messages.last().text, QStringLiteral("Informe o Ano da Lei!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));

    // An unregistered law is answered before the missing entity, as an error.
    enter(*form, QStringLiteral("ANOLEI"), QStringLiteral("2001"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, LawMissing);
    EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(focused(*form), QStringLiteral("LEI_NUMERO"));

    // With a registered law and its year, only the entity is missing. Its refusal is a system box,
    // and focus moves to EMPRESA.
    enter(*form, QStringLiteral("LEI_NUMERO"), lawNumber);
    enter(*form, QStringLiteral("ANOLEI"), lawYear);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Informe a Entidade!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(focused(*form), QStringLiteral("EMPRESA"));

    // Deleting reports in a plain message window.
    form->button(QStringLiteral("BtnFechar"))->click();
    // The row count before the delete. The ASSERT makes sure there is a row to delete, so the drop
    // by exactly one proves a single row went.
    const std::int64_t rows = scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt();
    ASSERT_GT(rows, 0);
    click(*form, "BtnExcluir");
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluido com Sucesso!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt(), rows - 1);
}

// A save the database refuses is said in the same plain window as a success,
// with the icon of a failure, and the row stays to be mended.
TEST_F(FiscalRegisters, TheBankWindowSaysARefusedSaveAsAFailure)
{
    // The check constraint makes the database refuse bank code '998'. Every other field is filled
    // validly, so the refusal comes only from this constraint.
    connection.execute(QStringLiteral("ALTER TABLE ZEVAZ_BCONOF ADD CONSTRAINT CHK_BCONOF_BANK CHECK (CODIGO_BANCO <> '998')"));
    auto form = open(QStringLiteral("TFrmBcoNOficial"));
    click(*form, "BtnIncluir");
    enter(*form, QStringLiteral("MESANO"), QStringLiteral("042015"));
    enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("998"));
    enter(*form, QStringLiteral("LEI_NUMERO"), lawNumber);
    enter(*form, QStringLiteral("ANOLEI"), lawYear);
    enter(*form, QStringLiteral("EMPRESA"), QStringLiteral("1"));
    // The clear drops any messages raised while the fields were entered.
    messages.clear();
    click(*form, "BtnConfirmar");
    // More than one message may appear, so only the last one is checked: "Erro ao Gravar o
    // Registro!!!", plain kind, error icon.
    ASSERT_GE(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    // The window stays in Edit so the row can be mended.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
}

// The demo's own bank authorisations name laws of the law register, which
// keeps five-digit numbers: the law is found whether typed plain or with its
// zeros, and one chosen in the law pick is found too.
TEST_F(FiscalRegisters, TheBankWindowFindsTheDemosLawsHoweverTheNumberComes)
{
    const Value first = scalar(QStringLiteral("select first 1 LEI_NUMERO from ZEVAZ_BCONOF where MESANO starting '00/' "
                                              "and EMPRESA = 1"));
    // The demo's month-00 row names law 121, and it compares equal to the integer Value(121).
    ASSERT_EQ(first, Value(121));
    auto form = open(QStringLiteral("TFrmBcoNOficial"));
    const std::int64_t rows = scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt();
    int month = 0;
    // Adds one bank row for law number and year, then confirms. Each call raises month, so the
    // rows get "01/2016", "02/2016" and "03/2016": arg pads the month to two digits with '0'.
    const auto save = [&](const QString& number, const QString& year) {
        click(*form, "BtnIncluir");
        enter(*form, QStringLiteral("MESANO"), QStringLiteral("%1/2016").arg(++month, 2, 10, QLatin1Char('0')));
        enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("237"));
        if (!number.isEmpty()) {
            enter(*form, QStringLiteral("LEI_NUMERO"), number);
            enter(*form, QStringLiteral("ANOLEI"), year);
        }
        enter(*form, QStringLiteral("EMPRESA"), QStringLiteral("1"));
        messages.clear();
        click(*form, "BtnConfirmar");
    };
    // The plain "121" and the zero-padded "00121" and "0121" must all find the law. None may be
    // refused with LawMissing, and each save must return to Browse.
    for (const char* typed : {"121", "00121", "0121"}) {
        SCOPED_TRACE(typed);
        save(QString::fromLatin1(typed), QStringLiteral("2014"));
        ASSERT_GE(messages.count(), 1);
        EXPECT_NE(messages.last().text, LawMissing);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    }
    // All three rows are stored with LEI_NUMERO 121, whichever spelling was typed.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF where LEI_NUMERO = 121 and ANOLEI = '2014' "
                                    "and MESANO like '%/2016'")),
              Value(3));

    // The law pick: the register's "01531" of 2015.
    click(*form, "BtnIncluir");
    enter(*form, QStringLiteral("MESANO"), QStringLiteral("12/2016"));
    enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("237"));
    enter(*form, QStringLiteral("EMPRESA"), QStringLiteral("1"));
    // The handler runs when the law pick's modal window opens. It selects the row holding a cell
    // "01531" and confirms. If several cells match, the last row scanned is the one selected.
    testui::whenModalShown([](QWidget* modal) {
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        const QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == QLatin1String("01531"))
                    grid->setCurrentIndex(model->index(r, 0));
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    // Confirming the pick fills the law year as well: ANOLEI reads "2015" without being typed.
    form->pickButton(QStringLiteral("LEI_NUMERO"))->click();
    EXPECT_EQ(form->controlText(QStringLiteral("ANOLEI")), QStringLiteral("2015"));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_GE(messages.count(), 1);
    EXPECT_NE(messages.last().text, LawMissing);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    // The law picked as "01531" is stored as LEI_NUMERO 1531.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF where MESANO = '12/2016' and LEI_NUMERO = 1531 "
                                    "and ANOLEI = '2015'")),
              Value(1));
    // Four new rows: three from the loop and one from the pick.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt(), rows + 4);
}

TEST_F(FiscalRegisters, ChecksComeInEachWindowsOwnOrder)
{
    // Each entry gives the values typed, then the refusal expected on confirm and the field that
    // gets focus.
    expectEachAsksInItsOwnOrder({
        // The end date is required although the column takes nulls.
        {"TFrmConsorcio", {{"EMPRESA", "1"}, {"DATAINICIO", "01022015"}}, "Campo Data Fim Obrigatório!!!", "DATAFIM"},
        // A date showing only its mask is no date.
        {"TFrmDecretoLegislativo",
         {{"ENTIDADE", "1"}, {"COD_DECISAO", "1 - Decisão contrária a decisão do TCE"},
          {"COD_JULGAMENTO", "1 - Contas Reprovadas"}, {"ANO", "2014"}},
         "Campo Data Obrigatório!!!", "DATA"},
    });
}

TEST_F(FiscalRegisters, AnImpactEstimateStartsUndeclaredAndSavesWithoutItsKindFile)
{
    // The kinds file is deleted before the window opens, so the TIPO combo loads no entries and
    // raises no message.
    QFile::remove(standardFiles + QStringLiteral("TIPO_IMPACTO_LRF.XML"));
    auto form = open(QStringLiteral("TFrmEstimativa"));
    auto* kinds = qobject_cast<QComboBox*>(form->control(QStringLiteral("TIPO")));
    ASSERT_TRUE(kinds);
    // An empty kind list is not reported: the message count stays at 0.
    EXPECT_EQ(kinds->count(), 0);
    EXPECT_EQ(messages.count(), 0);
    click(*form, "BtnIncluir");
    auto* declared = qobject_cast<QCheckBox*>(form->control(QStringLiteral("DECLARACAO")));
    ASSERT_TRUE(declared);
    // A new estimate starts with DECLARACAO unchecked.
    EXPECT_FALSE(declared->isChecked());
    EXPECT_EQ(declared->text(), QStringLiteral("Existe declaração do Ordenador"));
    // TIPO is left empty, since the combo offers nothing to choose.
    enter(*form, QStringLiteral("ENTIDADE"), QStringLiteral("2"));
    enter(*form, QStringLiteral("DATA"), QStringLiteral("01072015"));
    enter(*form, QStringLiteral("ATO"), QStringLiteral("Lei 1.800/2015"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, RowSaved);
    // The unchecked box is stored as 'N', and with no kind chosen TIPO is stored as null.
    EXPECT_EQ(scalar(QStringLiteral("select DECLARACAO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")), Value("N"));
    EXPECT_TRUE(scalar(QStringLiteral("select TIPO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")).isNull());
    // The refreshed rows carry the key the database gave.
    EXPECT_GT(scalar(QStringLiteral("select CODIGO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")).asInt(), 0);
    // The form's current row carries the database-given CODIGO too, so the rows were read back
    // after the insert.
    EXPECT_GT(form->data().value(QStringLiteral("CODIGO")).asInt(), 0);
}

} // namespace
