// The municipal pension scheme's registers (benefits, contribution rates,
// expenses, insured payroll, origin of resources) on the demo municipality,
// opened as the menu opens them.

#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/registers/ManualEntryWindowTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Fixture adding nothing to ManualEntryWindowTest; the tests use its law number and year, data
// module, message list and its open, click, enter, focused and scalar helpers.
class PensionSchemeRegisters : public regtest::ManualEntryWindowTest {};

TEST_F(PensionSchemeRegisters, EachWindowRefusesItsFirstMissingFieldAndSavesACompleteRow)
{
    // The benefit and contribution rows are entered with the fixture's law, so an empty law number
    // would make them fail for a reason unrelated to the test.
    ASSERT_FALSE(lawNumber.isEmpty());
    const msg::Kind dialog = msg::Kind::StandardDialog;
    const QString entity = regtest::EntityRequired;
    // Each entry gives the window class, its table, the expected first refusal with its text, kind
    // and field, the values to enter, and a condition the saved row must meet. Decimals are typed
    // with a comma and checked with a point: "14,5" becomes ALIQUOTA = 14.5 and "5000,10" becomes
    // 5000.10. The date typed as the digits 15042015 is checked as '15.04.2015'.
    expectEachRefusesItsFirstMissingFieldAndSaves({
        {"TFrmPrevBeneficio", "ZEVAZ_PREVBENEFICIO", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"TIPOBENEFICIO", "38-Auxílio Creche"}, {"LEI_NUMERO", lawNumber}, {"ANOLEI", lawYear}},
         "TIPOBENEFICIO = '38-Auxílio Creche' and EMPRESA = 1", dialog},
        {"TFrmPrevContribuicao", "ZEVAZ_PREVCONTRIBUICAO", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"TIPOCONTRIBUICAO", "3-Inativo"}, {"LEI_NUMERO", lawNumber}, {"ANOLEI", lawYear},
          {"ALIQUOTA", "14,5"}},
         "TIPOCONTRIBUICAO = '3-Inativo' and ALIQUOTA = 14.5 and EMPRESA = 1", dialog},
        {"TFrmPrevDespesa", "ZEVAZ_PREVDESPESA", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"TIPODESPESA", "06-Serviço de Calculo Atuarial"}, {"MES", "03-Março"}, {"VALOR", "5000,10"}},
         "TIPODESPESA = '06-Serviço de Calculo Atuarial' and MES = '03-Março' and VALOR = 5000.10", dialog},
        {"TFrmPrevFolha", "ZEVAZ_PREVFOLHA", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"TIPOENTIDADE", "6-Saúde"}, {"TIPORFOLHA", "2-Inativo"}, {"MES", "11-Novembro"},
          {"UGCODIGO", "1234567"}, {"VALOR", "100"}},
         "TIPOENTIDADE = '6-Saúde' and TIPORFOLHA = '2-Inativo' and MES = '11-Novembro' and UGCODIGO = '1234567'", dialog},
        {"TFrmPrevRecurso", "ZEVAZ_PREVRECURSO", entity, dialog, "EMPRESA",
         {{"EMPRESA", "1"}, {"TIPOENTIDADE", "8-Consórcio"}, {"TIPORECURSO", "6-Parcelamento de Dívida"},
          {"MES", "04-Abril"}, {"DATA", "15042015"}, {"VALOR", "2,5"}, {"UGCODIGO", "7654321"}},
         "TIPORECURSO = '6-Parcelamento de Dívida' and MES = '04-Abril' and DATA = '15.04.2015' and VALOR = 2.5", dialog},
    });
}

TEST_F(PensionSchemeRegisters, ChecksComeInEachWindowsOwnOrder)
{
    // Each entry gives the window, the values entered, the message expected and the field it
    // should point at. Law number 9999 is expected to be reported as missing, with LEI_NUMERO
    // named.
    expectEachAsksInItsOwnOrder({
        // The rate is tested only once the law has been found.
        {"TFrmPrevContribuicao",
         {{"EMPRESA", "1"}, {"TIPOCONTRIBUICAO", "1-Patronal"}, {"LEI_NUMERO", "9999"}, {"ANOLEI", "2001"}},
         regtest::LawMissing, "LEI_NUMERO"},
        {"TFrmPrevContribuicao",
         {{"EMPRESA", "1"}, {"TIPOCONTRIBUICAO", "1-Patronal"}, {"LEI_NUMERO", lawNumber}, {"ANOLEI", lawYear}},
         "Campo Aliquota Obrigatório!!!", "ALIQUOTA"},
        {"TFrmPrevBeneficio",
         {{"EMPRESA", "1"}, {"TIPOBENEFICIO", "01-Salário Família"}, {"LEI_NUMERO", "9999"}, {"ANOLEI", lawYear}},
         regtest::LawMissing, "LEI_NUMERO"},
        {"TFrmPrevFolha",
         {{"EMPRESA", "1"}, {"TIPOENTIDADE", "1-Prefeitura"}, {"TIPORFOLHA", "1-Servidor"}, {"MES", "01-Janeiro"}},
         "Campo Código da UG Obrigatório!!!", "UGCODIGO"},
        {"TFrmPrevRecurso",
         {{"EMPRESA", "1"}, {"TIPOENTIDADE", "1-Prefeitura"}, {"TIPORECURSO", "1-Servidor"}, {"MES", "01-Janeiro"},
          {"DATA", "10012015"}},
         "Campo Valor da Despesa Obrigatório!!!", "VALOR"},
        // The tenth, empty entity kind counts as none.
        {"TFrmPrevRecurso", {{"EMPRESA", "1"}, {"TIPOENTIDADE", ""}}, "Campo Tipo de Entidade Obrigatório!!!",
         "TIPOENTIDADE"},
        {"TFrmPrevRecurso",
         {{"EMPRESA", "1"}, {"TIPOENTIDADE", "1-Prefeitura"}, {"TIPORECURSO", "1-Servidor"}, {"MES", "01-Janeiro"}},
         "Campo Data Obrigatório!!!", "DATA"},
    });
}

// The tables have no key: a row is found by the old values of all its
// columns, so one of two identical rows can be neither changed nor deleted.
TEST_F(PensionSchemeRegisters, TwoIdenticalRowsCanNeitherBeChangedNorDeleted)
{
    // Empty the table so the grid holds exactly the two identical rows inserted next.
    dataModule.connection.execute(QStringLiteral("delete from ZEVAZ_PREVDESPESA"));
    for (int i = 0; i < 2; ++i)
        dataModule.connection.execute(QStringLiteral(
            "insert into ZEVAZ_PREVDESPESA (EMPRESA, TIPODESPESA, MES, VALOR) values (1, '01-Proventos', '05-Maio', 10)"));
    auto form = open(QStringLiteral("TFrmPrevDespesa"));
    ASSERT_EQ(form->grid()->model()->rowCount(), 2);
    // The first row is current on opening, so its month shows in the MES combo box.
    EXPECT_EQ(qobject_cast<QComboBox*>(form->control(QStringLiteral("MES")))->currentText(), QStringLiteral("05-Maio"));

    click(*form, "BtnAlterar");
    // Editing starts with the focus on the first field, EMPRESA.
    EXPECT_EQ(focused(*form), QStringLiteral("EMPRESA"));
    enter(*form, QStringLiteral("VALOR"), QStringLiteral("20"));
    click(*form, "BtnConfirmar");
    // Both rows match the update's old values, so the save is refused and reported.
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    form->button(QStringLiteral("BtnFechar"))->click();   // cancels the refused change

    // Deleting meets the same two matching rows and is refused too.
    click(*form, "BtnExcluir");
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Excluir o Regitro!!!"));
    // Neither row took the new value 20, and neither was deleted.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_PREVDESPESA where VALOR = 10")), Value(2));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_PREVDESPESA")), Value(2));
    // The refused save and delete leave no transaction open on the connection.
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

} // namespace
