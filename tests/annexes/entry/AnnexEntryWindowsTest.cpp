// The annex data-entry windows over the demo municipality: their checks in
// order, a complete row saved with its month and year, the cancel of a new
// row, the CPF of annex XXX, a key change of annex XLII, and each window
// opened from the annex window's "Digitação".

#include "annexes/AnnexWindow.h"
#include "annexes/entry/AnnexEntry.h"
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

// The demo municipality without its standard files; the windows open through
// the program's composition as the menu opens them.
class AnnexEntryWindows : public regtest::DemoWindowTest {
protected:
    // A demo database under its own name, without the demo's standard files.
    void SetUp() override
    {
        // The prefix and name length keep these databases apart from those of other test files.
        openDemo({.prefix = QStringLiteral("anxdig-"), .nameLength = 30, .demoStandardFiles = false});
    }

    // Wraps the statement in its own transaction and commits it at once, so the change is stored
    // before any window reads the tables.
    void run(const QString& sql)
    {
        dataModule.connection.startTransaction();
        db::Query q(dataModule.connection);
        q.prepare(sql);
        q.execute();
        q.close();
        dataModule.connection.commit();
    }

    // Types into a field's control and leaves it.
    static void type(RegisterForm& f, const QString& field, const QString& text)
    {
        // Fails the test if the field has no control in this window.
        QWidget* control = f.control(field);
        ASSERT_TRUE(control) << field.toStdString();
        // Focus goes to the control first, as a user's click would, so the control's leave
        // handling runs when focus later moves away.
        control->setFocus();
        // A memo takes the text as it is, line breaks included, and gets no editingFinished.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            memo->setPlainText(text);
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(control);
        ASSERT_TRUE(e) << field.toStdString();
        // Replaces the whole content: insert acts as typed input, so the edit's validator still
        // applies; text a digits-only edit refuses leaves an empty edit empty.
        e->selectAll();
        e->insert(text);
        // Programmatic insertion does not emit editingFinished, so it is emitted here to run the
        // window's check on leaving.
        emit e->editingFinished();
    }
    // Rows the window's grid currently lists.
    static int rows(RegisterForm& f) { return f.grid()->model()->rowCount(); }
};

// A check of "Confirmar": its message and field, and what the user then types there.
struct Step {
    // The exact warning expected after "Confirmar"; null for optional fields, which are typed
    // without a check.
    const char* message;
    // The field whose control must hold the focus after the warning, and where the value is typed
    // next.
    const char* field;
    const char* typed;
};

struct WindowCase {
    const char* windowClass;
    const char* table;
    // In the order the window checks them, since each "Confirmar" reports only the first field
    // still missing.
    QList<Step> steps;          // every check in its order
    // Typed before the final "Confirmar"; the window requires none of them.
    QList<Step> optional{};     // further fields typed before the last "Confirmar"
};

const char* const entityMissing = "Campo Entidade Obrigatório!";
const char* const monthMissing = "Campo Mês Obrigatório!";

// Dates are typed as eight digits (day, month, year) and amounts with a decimal comma; month "7"
// is stored as "07".
const QList<WindowCase> windowCases = {
    {"TFrmDigXXIII", "ZEVAZ_ANX_XXIII",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "1"}, {"Campo Processo Obrigatório!", "PROCESSO", "EF-1/2015"},
      {"Campo Nome do Executado Obrigatório!", "EXCECUTADO", "Fulano de Tal"},
      {"Campo Valor Obrigatório!", "VALOR", "1.234,56"}, {"Campo Situação Obrigatório!", "SITUACAO", "Citado"}}},
    {"TFrmDigXXIV", "ZEVAZ_ANX_XXIV",
     {{entityMissing, "ENTIDADE", "1"}, {"Campo Lei Obrigatório!", "LEI", "9001/2015"},
      {"Campo Data da Lei Obrigatório!", "DATA", "10032015"}, {"Campo Vigência Obrigatório!", "VIGENCIA", "31122015"},
      {"Campo Segmento Obrigatório!", "SEGMENTO", "Indústria"}, {"Campo Valor Obrigatório!", "VALOR", "10,00"},
      {"Campo Tipo Benefício Obrigatório!", "TIPOBENEFICIO", "Isenção"},
      {"Campo Finalidade Obrigatório!", "FINALIDADE", "Emprego"}}},
    {"TFrmDigXXV", "ZEVAZ_ANX_XXV",
     {{entityMissing, "ENTIDADE", "1"}, {"Campo Lei Obrigatório!", "LEI", "9001/2015"},
      {"Campo Data da Lei Obrigatório!", "DATA", "10032015"}, {"Campo Vigência Obrigatório!", "VIGENCIA", "31122015"},
      {entityMissing, "EMPRESA", "Empresa Beneficiária Ltda"}}},
    {"TFrmDigXXIX", "ZEVAZ_ANX_XXIX",
     {{entityMissing, "ENTIDADE", "2"}, {"Campo Data Obrigatório!", "DATA", "05052015"},
      {"Campo Processo Obrigatório!", "PROCESSO", "TCE-9/2015"}, {"Campo Responsável Obrigatório!", "RESPONSAVEL", "Beltrano"},
      {"Campo Motivo Obrigatório!", "MOTIVO", "Omissão"}}},
    {"TFrmDigXXX", "ZEVAZ_ANX_XXX",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "2"}, {"Campo Processo Obrigatório!", "PROCESSO", "TCE-3/2014"},
      {"Campo Período das Contas Obrigatório!", "PERIODO", "2014"},
      {"Campo Responsável Obrigatório!", "RESPONSAVEL", "Sicrano"},
      {"Campo CPF do Responsável Obrigatório!", "CPF", "529.982.247-25"}},
     {{nullptr, "VALOR", "99,90"}}},
    {"TFrmDigXXXII", "ZEVAZ_ANX_XXXII",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "3"}}, {{nullptr, "VL_PROV", "100,50"}}},
    {"TFrmDigXXXIII", "ZEVAZ_ANX_XXXIII",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "3"}}, {{nullptr, "VL_INAT", "7,25"}}},
    {"TFrmDigXXXIV", "ZEVAZ_ANX_XXXIV",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "3"}}, {{nullptr, "AL_PATRONAL", "13,20"}}},
    {"TFrmDigXLI", "ZEVAZ_ANX_XLI",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "3"},
      {"Campo Identificação da Despesa Obrigatório!", "DESCRICAO", "Taxa de administração"},
      {"Campo Valor Obrigatório!", "VALOR", "300,00"}}},
    {"TFrmDigXLII", "ZEVAZ_ANX_XLII",
     {{monthMissing, "MES", "7"}, {entityMissing, "ENTIDADE", "1"}, {"Campo Item Obrigatório!", "N_ITEM", "9"},
      {"Campo Documento Obrigatório!", "DOCUMENTO", "Balancete"}, {"Campo Motivo Obrigatório!", "MOTIVO", "Linha 1\nLinha 2"}}},
};

// For each window: the title, the demo's 4 rows, each required-field warning in order, then a
// silent save that adds exactly one row.
TEST_F(AnnexEntryWindows, EachWindowChecksInOrderAndSavesACompleteRow)
{
    // The year of every save comes from the client record, whatever the row held.
    run(QStringLiteral("UPDATE CADCLI SET MEXER = 2015"));
    // Each case opens its own window, and failures are traced to its class.
    for (const WindowCase& c : windowCases) {
        SCOPED_TRACE(c.windowClass);
        const QString table = QString::fromLatin1(c.table);
        auto form = open(QString::fromLatin1(c.windowClass));
        ASSERT_TRUE(form);
        // Every entry window shares this title; the label below carries the annex number.
        EXPECT_EQ(form->windowTitle(), QStringLiteral("ZUV - UZ"));
        // Characters after the first seven of the class name ("TFrmDig") are the annex number, for
        // example "XXIII".
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text(),
                  QStringLiteral("Digitação do Anexo ") + QString::fromLatin1(c.windowClass).mid(7));
        const int before = scalar(QStringLiteral("select count(*) from ") + table).asInt();
        // The demo holds two entities in two months for each table.
        ASSERT_EQ(before, 4);   // two entities in two months
        EXPECT_EQ(rows(*form), before);

        click(*form, "BtnIncluir");
        // A new row puts the focus on the first field the checks will ask for.
        EXPECT_EQ(form->focusWidget(), form->control(QString::fromLatin1(c.steps.first().field)));
        // In edit mode the close button reads "Cancelar" and drops the row instead of closing.
        EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancelar"));
        for (const Step& s : c.steps) {
            messages.clear();
            // Exactly one warning per click, with the "Atenção" caption and a warning icon.
            click(*form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1) << s.message;
            EXPECT_EQ(messages.last().text, QString::fromUtf8(s.message));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            EXPECT_EQ(form->focusWidget(), form->control(QString::fromLatin1(s.field))) << s.message;
            // Typing the value asked for lets the next "Confirmar" reach the following check.
            type(*form, QString::fromLatin1(s.field), QString::fromUtf8(s.typed));
        }
        for (const Step& s : c.optional)
            type(*form, QString::fromLatin1(s.field), QString::fromUtf8(s.typed));
        // Cleared so that any message from the final save would be counted.
        messages.clear();
        click(*form, "BtnConfirmar");
        EXPECT_EQ(messages.count(), 0);   // no word on success
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
        // Back in browse mode the button closes the window again.
        EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Fechar"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table).asInt(), before + 1);
        EXPECT_EQ(rows(*form), before + 1);
        // Only windows with a month: the saved row holds "07" and the year 2015 set above.
        if (form->control(QStringLiteral("MES"))) {
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where MES = '07' and ANO = '2015'").arg(table)).asInt(), 1);
        }
    }
    // The typed values as the tables keep them.
    EXPECT_EQ(scalar(QStringLiteral("select VALOR from ZEVAZ_ANX_XXIII where MES = '07'")), Value(Decimal(123456, 2)));
    // "10032015" becomes 10 March 2015.
    EXPECT_EQ(scalar(QStringLiteral("select DATA from ZEVAZ_ANX_XXIV where LEI = '9001/2015'")), Value(QDate(2015, 3, 10)));
    EXPECT_EQ(scalar(QStringLiteral("select CPF from ZEVAZ_ANX_XXX where MES = '07'")), Value("529.982.247-25"));
    // The memo keeps its line break.
    EXPECT_EQ(scalar(QStringLiteral("select MOTIVO from ZEVAZ_ANX_XLII where N_ITEM = 9")), Value("Linha 1\nLinha 2"));
    // The new row got a code above the demo rows' codes.
    EXPECT_GT(scalar(QStringLiteral("select CODIGO from ZEVAZ_ANX_XLI where MES = '07'")).asInt(), 4);
}

// A law date that is no calendar date and a value with more decimals than
// its column are refused as invalid, on leaving and on "Confirmar", and
// nothing is saved until they are mended.
TEST_F(AnnexEntryWindows, AnInvalidDateOrValueIsRefusedAndNothingSaved)
{
    // Annex XXIV: a bad date and a value with too many decimals are each refused on leaving and
    // again on "Confirmar", and nothing is saved until they are put right.
    auto form = open(QStringLiteral("TFrmDigXXIV"));
    // Counts rows straight from the table, independent of the window's grid.
    const auto count = [this] { return scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XXIV")).asInt(); };
    const std::int64_t before = count();
    click(*form, "BtnIncluir");
    // Fills every other required field, so the date and value checks are the only ones left.
    for (const auto& [field, typed] : {std::pair{"ENTIDADE", "1"}, {"LEI", "9002/2015"}, {"VIGENCIA", "31122015"},
                                       {"SEGMENTO", "Comércio"}, {"TIPOBENEFICIO", "Isenção"}, {"FINALIDADE", "Renda"}})
        type(*form, QString::fromLatin1(field), QString::fromUtf8(typed));
    struct Case {
        const char* field;
        const char* typed;
        QString message;
    };
    // 31 February is no calendar date; three decimals exceed the column's two.
    const Case cases[] = {
        {"DATA", "31022015", QStringLiteral("Data Inválida no Campo Data Lei!")},
        {"VALOR", "10,555", QStringLiteral("Valor Inválido no Campo Valor!\rInforme no máximo 2 casas decimais.")},
    };
    // Good values first, so each case can put its field back and the final save succeeds.
    type(*form, QStringLiteral("DATA"), QStringLiteral("10032015"));
    type(*form, QStringLiteral("VALOR"), QStringLiteral("10,55"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromLatin1(c.field);
        // Saved so that the field can be restored after the bad value.
        const QString good = edit(*form, c.field)->text();
        messages.clear();
        // Leaving the edit alone shows the warning and puts the focus back on the field.
        type(*form, field, QString::fromLatin1(c.typed));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(form->focusWidget(), form->control(field));
        messages.clear();
        // "Confirmar" checks the field again instead of trusting the earlier warning.
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(count(), before);
        // Restores the good value before the next case, so only one field is wrong at a time.
        type(*form, field, good);
    }
    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(count(), before + 1);
    // Stored as 10.55 from the typed "10,55".
    EXPECT_EQ(scalar(QStringLiteral("select VALOR from ZEVAZ_ANX_XXIV where LEI = '9002/2015'")), Value(Decimal(1055, 2)));
}

// A row that is altered takes the year from the client record; annex XLII rows are found by their
// key columns both when altered and when deleted.
TEST_F(AnnexEntryWindows, AlteringTakesTheClientRecordsYearAndXliiRowsAreFoundByTheirKey)
{
    // The client record's year is 2015, while every annex XXXII row is set to 2014.
    run(QStringLiteral("UPDATE CADCLI SET MEXER = 2015"));
    run(QStringLiteral("UPDATE ZEVAZ_ANX_XXXII SET ANO = '2014'"));
    auto form = open(QStringLiteral("TFrmDigXXXII"));
    ASSERT_TRUE(form);
    // Alters the row the window starts on.
    click(*form, "BtnAlterar");
    // Month 3 typed as "3" is stored as "03", with ANO 2015.
    type(*form, QStringLiteral("MES"), QStringLiteral("3"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XXXII where MES = '03' and ANO = '2015'")), Value(1));
    // The other three rows keep 2014, so only the altered row took the new year.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XXXII where ANO = '2014'")), Value(3));

    // Annex XLII: month, year, item and entity are the row's key.
    run(QStringLiteral("UPDATE ZEVAZ_ANX_XLII SET ANO = '2014' WHERE ENTIDADE = 1 AND MES = '04'"));
    // One of entity 1's April rows now holds 2014, and altering it must still find it.
    auto xlii = open(QStringLiteral("TFrmDigXLII"));
    ASSERT_TRUE(xlii);
    ASSERT_EQ(rows(*xlii), 4);
    // The grid is ordered by month, so its first row is April's.
    xlii->grid()->setCurrentIndex(xlii->grid()->model()->index(0, 0));   // ordered by month: April first
    ASSERT_EQ(xlii->data().value(QStringLiteral("MES")).asText(), QStringLiteral("04"));
    ASSERT_EQ(xlii->data().value(QStringLiteral("ENTIDADE")).asInt(), 1);
    click(*xlii, "BtnAlterar");
    // Month and item are both key columns; the update has to locate the row by the key values it
    // had before.
    type(*xlii, QStringLiteral("MES"), QStringLiteral("6"));
    type(*xlii, QStringLiteral("N_ITEM"), QStringLiteral("12"));
    click(*xlii, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    // No entity-1 April row remains, so the altered row was updated in place.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLII where MES = '04' and ENTIDADE = 1")), Value(0));
    // The row moved to June, year 2015 and item 12, keeping its other columns.
    EXPECT_EQ(scalar(QStringLiteral("select DOCUMENTO from ZEVAZ_ANX_XLII where MES = '06' and ANO = '2015' and "
                                    "N_ITEM = 12 and ENTIDADE = 1")),
              Value("Extratos bancários da conta do FUNDEB"));
    // Still 4 rows: altering neither added nor removed any.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLII")), Value(4));

    // Deleting finds the row by its four key columns, its memo left aside.
    xlii->grid()->setCurrentIndex(xlii->grid()->model()->index(0, 0));
    // The key of the row about to be deleted, read before it goes.
    const Value item = xlii->data().value(QStringLiteral("N_ITEM"));
    const Value entity = xlii->data().value(QStringLiteral("ENTIDADE"));
    const Value month = xlii->data().value(QStringLiteral("MES"));
    messages.clear();
    // The question is answered by the fixture's message service; the row is then gone from grid
    // and table.
    click(*xlii, "BtnExcluir");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Deseja realmente Excluir o Registro?"));
    EXPECT_EQ(rows(*xlii), 3);
    // No row with the deleted row's month, item and entity remains.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLII where MES = ? and N_ITEM = ? and ENTIDADE = ?"),
                     {month, item, entity}),
              Value(0));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLII")), Value(3));
}

TEST_F(AnnexEntryWindows, CancellingANewRowDropsItAndAMonthThatIsNoMonthIsRefused)
{
    // Annex XLI: its month edit takes any text but refuses letters and months outside 1–12 on
    // "Confirmar"; cancelling then drops the new row.
    auto form = open(QStringLiteral("TFrmDigXLI"));
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    // "Incluir" puts the data in insert state.
    EXPECT_EQ(form->data().state(), data::EditState::Insert);
    type(*form, QStringLiteral("ENTIDADE"), QStringLiteral("3"));
    type(*form, QStringLiteral("DESCRICAO"), QStringLiteral("Material de expediente"));
    type(*form, QStringLiteral("VALOR"), QStringLiteral("10,00"));
    // This month edit takes any character; a month outside the year is no month either.
    for (const char* month : {"ab", "13", "0"}) {
        // Each refusal keeps the window in edit mode on MES, and the table keeps its 4 rows.
        SCOPED_TRACE(month);
        type(*form, QStringLiteral("MES"), QString::fromLatin1(month));
        messages.clear();
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Campo Mês Inválido!"));
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("MES")));
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLI")), Value(4));
    }

    // In edit mode this button cancels.
    click(*form, "BtnFechar");   // "Cancelar"
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(rows(*form), 4);
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Fechar"));
    // After the cancel, "Incluir" is available again and "Confirmar" is not.
    EXPECT_TRUE(form->button(QStringLiteral("BtnIncluir"))->isEnabled());
    EXPECT_FALSE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_ANX_XLI")), Value(4));

    // The other month edits take digits only.
    auto xxiii = open(QStringLiteral("TFrmDigXXIII"));
    // The annex XXIII month edit refuses "a1" entirely, so it stays empty.
    click(*xxiii, "BtnIncluir");
    type(*xxiii, QStringLiteral("MES"), QStringLiteral("a1"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(xxiii->control(QStringLiteral("MES")))->text(), QString());
}

TEST_F(AnnexEntryWindows, TheCpfOfAnnexXxxIsCheckedOnLeavingItsEdit)
{
    // Annex XXX checks the CPF on leaving its edit: a wrong one is refused with a warning and
    // keeps the focus, and an empty one is accepted.
    auto form = open(QStringLiteral("TFrmDigXXX"));
    ASSERT_TRUE(form);
    click(*form, "BtnIncluir");
    struct Case {
        const char* cpf;
        bool refused;
    };
    // Formatted and unformatted forms behave alike; the numbers differ only in their last digit.
    for (const Case& c : {Case{"529.982.247-26", true}, Case{"52998224726", true}, Case{"", false},
                          Case{"529.982.247-25", false}, Case{"52998224725", false}}) {
        SCOPED_TRACE(c.cpf);
        messages.clear();
        // Moves the focus off CPF first, so a refused CPF from the previous case no longer holds
        // it.
        type(*form, QStringLiteral("ENDRESP"), QStringLiteral("x"));   // the focus elsewhere
        type(*form, QStringLiteral("CPF"), QString::fromLatin1(c.cpf));
        // A refused CPF gives exactly one warning and keeps the focus on CPF.
        if (c.refused) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("CPF do responsável Inválido!"));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("CPF")));
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
    }
}

// Leaving "Entidade" with a code that finds no entity, however long, opens the
// entity pick, as the annex window does; a cancelled pick leaves the code
// with no other entity's name beside it, and "Confirmar" refuses a code no
// entity can have. Typed key by key on a laptop screen.
TEST_F(AnnexEntryWindows, AnEntityCodeThatFindsNoEntityOpensThePickWhenLeft)
{
    // Entity codes that find no entity open the entity pick on leaving; the test types key by key
    // on a laptop-sized screen, for annexes VII, VIII and XXIX.
    const testui::FittedScreen screen;
    for (const char* windowClass : {"TFrmDigVII", "TFrmDigVIII", "TFrmDigXXIX"}) {
        SCOPED_TRACE(windowClass);
        // The table name follows from the class name, for example "TFrmDigVII" gives
        // "ZEVAZ_ANX_VII".
        const QString table = QStringLiteral("ZEVAZ_ANX_") + QString::fromLatin1(windowClass).mid(7);
        const Value before = scalar(QStringLiteral("select count(*) from ") + table);
        auto form = open(windowClass);
        ASSERT_TRUE(form);
        form->activateWindow();
        // Real key events and focus changes need the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        click(*form, "BtnIncluir");
        // Annex XXIX has no month field.
        if (form->control(QStringLiteral("MES")))
            type(*form, QStringLiteral("MES"), QStringLiteral("5"));
        QLineEdit* entity = edit(*form, "ENTIDADE");
        ASSERT_TRUE(entity);
        // Null for annex XXIX, which shows no entity name.
        QLabel* name = form->descriptionLabel(QStringLiteral("ENTIDADE"));   // none in XXIX
        // Types the code key by key and leaves with Tab, so the edit's own leave handling runs as
        // it would for a user.
        const auto typeAndLeave = [entity, &form](const QString& code) {
            // The window is active again once a pick has closed.
            form->activateWindow();
            // A pick that just closed could leave another window active, so the form is made
            // active again.
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            entity->setFocus();
            entity->selectAll();
            QTest::keyClicks(entity, code);
            QTest::keyClick(entity, Qt::Key_Tab);
        };
        messages.clear();
        // A short code and a ten-digit code; neither finds an entity.
        for (const QString& code : {QStringLiteral("77"), QStringLiteral("9999999999")}) {
            SCOPED_TRACE(code.toStdString());
            // A valid code first: focus moves on and the name is shown, so the clearing below is
            // visible.
            typeAndLeave(QStringLiteral("1"));
            EXPECT_NE(QApplication::focusWidget(), entity);
            if (name) {
                EXPECT_EQ(name->text(), QStringLiteral("Prefeitura Municipal de Exemplo"));
            }
            QString pick;
            // When the pick opens, its name is recorded and the pick is cancelled, as a user
            // closing it would.
            testui::whenModalShown([&pick](QWidget* modal) {
                pick = modal->objectName();
                qobject_cast<QDialog*>(modal)->reject();
            });
            typeAndLeave(code);
            // The pick for entities opened on leaving the code.
            EXPECT_EQ(pick, QStringLiteral("FrmLocEmpresa"));
            // The cancelled pick leaves the typed code unchanged and puts the focus back on the
            // entity edit.
            EXPECT_EQ(entity->text(), code);
            EXPECT_EQ(form->focusWidget(), entity);
            if (name) {
                // The entity 1 name shown earlier is cleared, not left beside a code it does not
                // belong to.
                EXPECT_EQ(name->text(), QString());
            }
            EXPECT_EQ(messages.count(), 0);
        }
        // "Confirmar" refuses the code as invalid, and the row stays in edit mode.
        click(*form, "BtnConfirmar");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Valor Inválido no Campo Entidade!"));
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        // The row is dropped directly, and the table keeps its count.
        form->controller().cancel();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table), before);
    }
}

TEST_F(AnnexEntryWindows, EachOpensFromTheAnnexWindowsTyping)
{
    // The annex window, for each entry window: choosing its item shows the typing button, and the
    // button opens that window modally as a child with the demo's 4 rows.
    annex::AnnexWindow annexes(dataModule);
    annexes.show();
    // One pass per registered entry window.
    for (const reg::RegisterDescription* d : annex::entry::entryDescriptions()) {
        SCOPED_TRACE(d->windowClass.toStdString());
        int index = -1;
        // The item's position in the annex list is the list row to choose; it is found by the
        // item's address within annexItems().
        for (const annex::AnnexItem& item : annex::annexItems())
            if (item.entryWindow && QString::fromLatin1(item.entryWindow) == d->windowClass)
                index = int(&item - annex::annexItems().data());
        // Every entry window must belong to some annex item.
        ASSERT_GE(index, 0);
        annexes.chooseItem(annexes.annexList()->item(index));
        ASSERT_TRUE(annexes.typingButton()->isVisibleTo(&annexes));
        QString opened;
        QWidget* owner = nullptr;
        bool placeholder = true;
        int listed = -1;
        // The modal is recorded and then rejected, so the click returns and the loop can go on.
        testui::whenModalShown([&](QWidget* modal) {
            opened = modal->objectName();
            owner = modal->parentWidget();
            placeholder = windows::isPlaceholder(modal);
            if (auto* form = qobject_cast<RegisterForm*>(modal))
                listed = form->grid()->model()->rowCount();
            qobject_cast<QDialog*>(modal)->reject();
        });
        annexes.typingButton()->click();
        // "TFrmDigXXIII" opens a window named "FrmDigXXIII": the first four characters of the
        // class are replaced by "Frm".
        EXPECT_EQ(opened, QStringLiteral("Frm") + d->windowClass.mid(4));
        EXPECT_EQ(owner, &annexes);
        // A real entry window, not a placeholder.
        EXPECT_FALSE(placeholder);
        EXPECT_EQ(listed, 4);
        EXPECT_EQ(messages.count(), 0);
    }
}

// A picture of annex XXX on its demo rows, for the eye (taken by take-pictures).
TEST_F(AnnexEntryWindows, DISABLED_PictureOfAnnexXxx)
{
    // Disabled; run on purpose to save two pictures of annex XXX into the pictures folder.
    const QString pictures = testsupport::picturesFolder();
    auto form = open(QStringLiteral("TFrmDigXXX"));
    ASSERT_TRUE(form);
    // The demo's second row, for a picture of a filled record in browse mode.
    form->grid()->setCurrentIndex(form->grid()->model()->index(1, 0));
    QApplication::processEvents();
    form->grab().save(QDir(pictures).filePath(QStringLiteral("annex-xxx-entry.png")));
    // The second picture shows the same row in edit mode.
    click(*form, "BtnAlterar");
    QApplication::processEvents();
    form->grab().save(QDir(pictures).filePath(QStringLiteral("annex-xxx-entry-editing.png")));
}

} // namespace
