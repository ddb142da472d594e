#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

const QString lawMissing = QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!");
const QString savedMessage = QStringLiteral("Registro Gravado com Sucesso!!!");

// The demo municipality and its standard files; the windows open through the
// program's composition as the menu opens them.
class PlanningPensionRegisters : public regtest::DemoWindowTest {
protected:
    void SetUp() override
    {
        openDemo({.prefix = QStringLiteral("pp-"), .separateFolders = true});
        // A law of the demo: its number as typed and its year.
        db::Query q(dataModule.connection);
        q.prepare(QStringLiteral("select first 1 LEI_NUMERO, LEI_ANO from ZEVAZ_LEI order by LEI_ANO, LEI_NUMERO"));
        q.execute();
        if (q.next()) {
            lawNumber = QString::number(q.value(0).asText().trimmed().toLongLong());
            lawYear = QString::number(q.value(1).asInt());
        }
        q.close();
    }

    // Puts a text into a field's control as the user would: typed into an
    // edit, chosen by its text in a list, "S" ticks a check box.
    static void enter(RegisterForm& f, const QString& field, const QString& text)
    {
        QWidget* c = f.control(field);
        ASSERT_TRUE(c) << field.toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            edit->setFocus();
            edit->selectAll();
            edit->insert(text);
            emit edit->editingFinished();
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        } else if (auto* box = qobject_cast<QCheckBox*>(c)) {
            box->setChecked(text == QLatin1String("S"));
        }
    }
    // The field whose control holds (or takes, once the window is active) the focus.
    static QString focused(RegisterForm& f)
    {
        for (QWidget* w = f.focusWidget(); w && w != &f; w = w->parentWidget())
            if (const QVariant field = w->property("dataField"); field.isValid())
                return field.toString();
        return {};
    }

    QString lawNumber, lawYear;
};

struct Entry {
    const char* field;
    QString text;
};

struct Case {
    const char* window;
    const char* table;
    // What "Confirmar" on a new, empty row says first (empty: the row is saved).
    QString firstMessage;
    msg::Kind firstKind;
    const char* firstFocus;
    QList<Entry> row;            // a complete row
    const char* savedCondition;  // finds the saved row
    msg::Kind savedKind;         // how its save is reported
};

TEST_F(PlanningPensionRegisters, EachWindowRefusesItsFirstMissingFieldAndSavesACompleteRow)
{
    ASSERT_FALSE(lawNumber.isEmpty());
    const msg::Kind dialog = msg::Kind::StandardDialog;
    const QString entity = QStringLiteral("Campo Entidade Obrigatório!!!");
    const QList<Case> cases = {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        messages.clear();
        auto form = open(QString::fromLatin1(c.window));
        ASSERT_TRUE(form);
        const QString table = QString::fromLatin1(c.table);
        const std::int64_t before = scalar(QStringLiteral("select count(*) from ") + table).asInt();

        click(*form, "BtnIncluir");
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        if (c.firstMessage.isEmpty()) {
            EXPECT_EQ(messages.last().text, savedMessage);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table).asInt(), before + 1);
            click(*form, "BtnIncluir");
        } else {
            EXPECT_EQ(messages.last().text, c.firstMessage);
            EXPECT_EQ(messages.last().kind, c.firstKind);
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            EXPECT_EQ(focused(*form), QString::fromLatin1(c.firstFocus));
            EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        }

        messages.clear();
        for (const Entry& e : c.row)
            enter(*form, QString::fromLatin1(e.field), e.text);
        EXPECT_EQ(messages.count(), 0);
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, savedMessage) << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().kind, c.savedKind);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, QString::fromUtf8(c.savedCondition))),
                  Value(1));
        EXPECT_FALSE(dataModule.connection.inTransaction());
    }
}

TEST_F(PlanningPensionRegisters, TheBankWindowAsksForTheLawYearBeforeTheLawAndTheLawBeforeTheEntity)
{
    auto form = open(QStringLiteral("TFrmBcoNOficial"));
    EXPECT_FALSE(form->button(QStringLiteral("BtnAlterar"))->isVisible());
    click(*form, "BtnIncluir");
    EXPECT_EQ(focused(*form), QStringLiteral("MESANO"));
    enter(*form, QStringLiteral("MESANO"), QStringLiteral("002015"));
    enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("748"));
    enter(*form, QStringLiteral("LEI_NUMERO"), QStringLiteral("9999"));
    click(*form, "BtnConfirmar");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Informe o Ano da Lei!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));

    // An unregistered law is answered before the missing entity, as an error.
    enter(*form, QStringLiteral("ANOLEI"), QStringLiteral("2001"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, lawMissing);
    EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(focused(*form), QStringLiteral("LEI_NUMERO"));

    enter(*form, QStringLiteral("LEI_NUMERO"), lawNumber);
    enter(*form, QStringLiteral("ANOLEI"), lawYear);
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Informe a Entidade!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(focused(*form), QStringLiteral("EMPRESA"));

    // Deleting reports in a plain message window.
    form->button(QStringLiteral("BtnFechar"))->click();
    const std::int64_t rows = scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt();
    ASSERT_GT(rows, 0);
    click(*form, "BtnExcluir");
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluido com Sucesso!!!"));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt(), rows - 1);
}

// The demo's own bank authorisations name laws of the law register, which
// keeps five-digit numbers: the law is found whether typed plain or with its
// zeros, and one chosen in the law pick is found too.
TEST_F(PlanningPensionRegisters, TheBankWindowFindsTheDemosLawsHoweverTheNumberComes)
{
    const Value first = scalar(QStringLiteral("select first 1 LEI_NUMERO from ZEVAZ_BCONOF where MESANO starting '00/' "
                                              "and EMPRESA = 1"));
    ASSERT_EQ(first, Value(121));
    auto form = open(QStringLiteral("TFrmBcoNOficial"));
    const std::int64_t rows = scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt();
    int month = 0;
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
    for (const char* typed : {"121", "00121", "0121"}) {
        SCOPED_TRACE(typed);
        save(QString::fromLatin1(typed), QStringLiteral("2014"));
        ASSERT_GE(messages.count(), 1);
        EXPECT_NE(messages.last().text, lawMissing);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF where LEI_NUMERO = 121 and ANOLEI = '2014' "
                                    "and MESANO like '%/2016'")),
              Value(3));

    // The law pick: the register's "01531" of 2015.
    click(*form, "BtnIncluir");
    enter(*form, QStringLiteral("MESANO"), QStringLiteral("12/2016"));
    enter(*form, QStringLiteral("CODIGO_BANCO"), QStringLiteral("237"));
    enter(*form, QStringLiteral("EMPRESA"), QStringLiteral("1"));
    testui::whenModalShown([](QWidget* modal) {
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        const QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == QLatin1String("01531"))
                    grid->setCurrentIndex(model->index(r, 0));
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    form->pickButton(QStringLiteral("LEI_NUMERO"))->click();
    EXPECT_EQ(form->controlText(QStringLiteral("ANOLEI")), QStringLiteral("2015"));
    messages.clear();
    click(*form, "BtnConfirmar");
    ASSERT_GE(messages.count(), 1);
    EXPECT_NE(messages.last().text, lawMissing);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF where MESANO = '12/2016' and LEI_NUMERO = 1531 "
                                    "and ANOLEI = '2015'")),
              Value(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_BCONOF")).asInt(), rows + 4);
}

TEST_F(PlanningPensionRegisters, ChecksComeInEachWindowsOwnOrder)
{
    struct OrderCase {
        const char* window;
        QList<Entry> row;
        QString message;
        const char* focus;
    };
    const QList<OrderCase> cases = {
        // The rate is tested only once the law has been found.
        {"TFrmPrevContribuicao",
         {{"EMPRESA", "1"}, {"TIPOCONTRIBUICAO", "1-Patronal"}, {"LEI_NUMERO", "9999"}, {"ANOLEI", "2001"}},
         lawMissing, "LEI_NUMERO"},
        {"TFrmPrevContribuicao",
         {{"EMPRESA", "1"}, {"TIPOCONTRIBUICAO", "1-Patronal"}, {"LEI_NUMERO", lawNumber}, {"ANOLEI", lawYear}},
         "Campo Aliquota Obrigatório!!!", "ALIQUOTA"},
        {"TFrmPrevBeneficio",
         {{"EMPRESA", "1"}, {"TIPOBENEFICIO", "01-Salário Família"}, {"LEI_NUMERO", "9999"}, {"ANOLEI", lawYear}},
         lawMissing, "LEI_NUMERO"},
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
        // The end date is required although the column takes nulls.
        {"TFrmConsorcio", {{"EMPRESA", "1"}, {"DATAINICIO", "01022015"}}, "Campo Data Fim Obrigatório!!!", "DATAFIM"},
        // A date showing only its mask is no date.
        {"TFrmDecretoLegislativo",
         {{"ENTIDADE", "1"}, {"COD_DECISAO", "1 - Decisão contrária a decisão do TCE"},
          {"COD_JULGAMENTO", "1 - Contas Reprovadas"}, {"ANO", "2014"}},
         "Campo Data Obrigatório!!!", "DATA"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto form = open(QString::fromLatin1(c.window));
        click(*form, "BtnIncluir");
        for (const Entry& e : c.row)
            enter(*form, QString::fromLatin1(e.field), e.text);
        messages.clear();
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().icon, c.message == lawMissing ? msg::Icon::Error : msg::Icon::Warning);
        EXPECT_EQ(focused(*form), QString::fromLatin1(c.focus));
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    }
}

TEST_F(PlanningPensionRegisters, AnImpactEstimateStartsUndeclaredAndSavesWithoutItsKindFile)
{
    QFile::remove(standardFiles + QStringLiteral("TIPO_IMPACTO_LRF.XML"));
    auto form = open(QStringLiteral("TFrmEstimativa"));
    auto* kinds = qobject_cast<QComboBox*>(form->control(QStringLiteral("TIPO")));
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->count(), 0);
    EXPECT_EQ(messages.count(), 0);
    click(*form, "BtnIncluir");
    auto* declared = qobject_cast<QCheckBox*>(form->control(QStringLiteral("DECLARACAO")));
    ASSERT_TRUE(declared);
    EXPECT_FALSE(declared->isChecked());
    EXPECT_EQ(declared->text(), QStringLiteral("Existe declaração do Ordenador"));
    enter(*form, QStringLiteral("ENTIDADE"), QStringLiteral("2"));
    enter(*form, QStringLiteral("DATA"), QStringLiteral("01072015"));
    enter(*form, QStringLiteral("ATO"), QStringLiteral("Lei 1.800/2015"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, savedMessage);
    EXPECT_EQ(scalar(QStringLiteral("select DECLARACAO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")), Value("N"));
    EXPECT_TRUE(scalar(QStringLiteral("select TIPO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")).isNull());
    // The refreshed rows carry the key the database gave.
    EXPECT_GT(scalar(QStringLiteral("select CODIGO from ZEVAZ_LRF_ESTIMATIVA where ATO = 'Lei 1.800/2015'")).asInt(), 0);
    EXPECT_GT(form->data().value(QStringLiteral("CODIGO")).asInt(), 0);
}

TEST_F(PlanningPensionRegisters, TwoIdenticalPensionRowsCanNeitherBeChangedNorDeleted)
{
    dataModule.connection.execute(QStringLiteral("delete from ZEVAZ_PREVDESPESA"));
    for (int i = 0; i < 2; ++i)
        dataModule.connection.execute(QStringLiteral(
            "insert into ZEVAZ_PREVDESPESA (EMPRESA, TIPODESPESA, MES, VALOR) values (1, '01-Proventos', '05-Maio', 10)"));
    auto form = open(QStringLiteral("TFrmPrevDespesa"));
    ASSERT_EQ(form->grid()->model()->rowCount(), 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(form->control(QStringLiteral("MES")))->currentText(), QStringLiteral("05-Maio"));

    click(*form, "BtnAlterar");
    EXPECT_EQ(focused(*form), QStringLiteral("EMPRESA"));
    enter(*form, QStringLiteral("VALOR"), QStringLiteral("20"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Regitro!!!"));
    form->button(QStringLiteral("BtnFechar"))->click();   // cancels the refused change

    click(*form, "BtnExcluir");
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Excluir o Regitro!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_PREVDESPESA where VALOR = 10")), Value(2));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_PREVDESPESA")), Value(2));
    EXPECT_FALSE(dataModule.connection.inTransaction());
}

} // namespace
