// The entity settings window on the demo municipality: entities are changed,
// never added nor deleted; a refused update keeps what was typed; each office
// holder's CPF is checked with the role's own words.

#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "registers/entity/EntitySettings.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

// Each test starts from the demo opened with the "ent-" prefix and demoStandardFiles set to false,
// and opens its own window through open().
class EntitySettings : public regtest::DemoWindowTest {
protected:
    void SetUp() override { openDemo({.prefix = QStringLiteral("ent-"), .demoStandardFiles = false}); }

    // Builds the window registered as "TFrmEntidade", takes ownership of it as a RegisterForm,
    // then shows and activates it and waits until it is the active window.
    std::unique_ptr<RegisterForm> open()
    {
        // The registry lookup is dereferenced as it stands, so "TFrmEntidade" must be registered.
        // The null parent makes the window top-level.
        QWidget* window = windows::create(*windows::find(QStringLiteral("TFrmEntidade")), nullptr);
        // The unique_ptr owns the window, so it is deleted when the test's form goes out of scope.
        // The second test relies on this: its first form lives in an inner block, and the window
        // is opened again after that block ends.
        std::unique_ptr<RegisterForm> form(qobject_cast<RegisterForm*>(window));
        EXPECT_TRUE(form);
        form->show();
        form->activateWindow();
        // The focus checks later compare against QApplication::focusWidget(), which only points
        // into this window once the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(EntitySettings, TheWindowShowsTheEntitiesOnTabsAndOnlyAlters)
{
    auto form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Configurações da Entidade"));
    // The demo holds three entities, each shown as one grid row.
    EXPECT_EQ(form->grid()->model()->rowCount(), 3);
    EXPECT_EQ(form->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Entidade"));
    EXPECT_EQ(form->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome da Entidade"));
    // button() gives null for a name the window never creates, so this window has no include
    // button and no delete button.
    EXPECT_FALSE(form->button(QStringLiteral("BtnIncluir")));
    EXPECT_FALSE(form->button(QStringLiteral("BtnExcluir")));
    // In browse mode "Confirmar" exists but is disabled. "Alterar" enables it.
    EXPECT_FALSE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Fechar"));

    QTabWidget* tabs = form->tabs();
    ASSERT_TRUE(tabs);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    // The tabs hold the entity's own data first, then one tab per office holder. The CPF test
    // relies on this order: role r's field sits on tab r + 1.
    EXPECT_EQ(captions, (QStringList{"Dados Entidade", "Dados Autoridade", "Dados Contador", "Dados Tesoureiro",
                                     "Autorizador de Despesa", "Secretário de Finanças"}));
    // The accountant has no post; the accountant's state is a list of the 27 states.
    EXPECT_FALSE(form->control(QStringLiteral("CARGO_CONT")));
    // The finance secretary has a post field, which the accountant does not.
    EXPECT_TRUE(form->control(QStringLiteral("CARGO_FINAN")));
    auto* uf = qobject_cast<QComboBox*>(form->control(QStringLiteral("UF_CRC_CONT")));
    ASSERT_TRUE(uf);
    // With 27 entries and "MT" selected, the demo's stored state matches a list entry exactly. The
    // third test shows what happens when it does not.
    EXPECT_EQ(uf->count(), 27);
    EXPECT_EQ(uf->currentText(), QStringLiteral("MT"));
    EXPECT_EQ(edit(*form, QStringLiteral("NOME_FINAN"))->text(), QStringLiteral("Francisca Oliveira Brandão"));

    // The edit starts from tab 3, so the check below shows that "Alterar" returns to tab 0
    // whichever tab was open.
    tabs->setCurrentIndex(3);
    click(*form, "BtnAlterar");
    EXPECT_EQ(tabs->currentIndex(), 0);   // back to the entity's data, CNPJ first
    EXPECT_EQ(QApplication::focusWidget(), form->control(QStringLiteral("CGC")));
    // While editing, the key and the name stay read-only, and the grid is disabled so the edited
    // entity cannot be switched mid-edit.
    EXPECT_FALSE(form->control(QStringLiteral("EMPRESA"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("NOME"))->isEnabled());
    EXPECT_FALSE(form->grid()->isEnabled());
    // In edit mode the close button reads "Cancelar". Clicking it then restores the stored values
    // instead of closing, as the next test shows.
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(EntitySettings, ConfirmSavesTheChangedColumnsSilentlyAndCancelRestores)
{
    // TIPO is not a control of this window. Its value is read before the save and compared after
    // it, which shows that the update writes only the columns the window shows.
    const Value bank = scalar(QStringLiteral("select TIPO from TABEMPRESA where EMPRESA = 1"));
    {
        // This form is scoped to the block, so it is destroyed before the window is opened again
        // at the end of the test.
        auto form = open();
        click(*form, "BtnAlterar");
        type(*form, QStringLiteral("COD_TCE"), QStringLiteral("7777"));
        // Typed as eleven bare digits but read back below as "529.982.247-25", so the CPF mask's
        // points and dash are stored with the value.
        type(*form, QStringLiteral("CPF_TESOU"), QStringLiteral("52998224725"));
        // Index 0 of the state list is stored as "AC" below.
        qobject_cast<QComboBox*>(form->control(QStringLiteral("UF_CRC_CONT")))->setCurrentIndex(0);
        click(*form, "BtnConfirmar");
        // A successful save raises no message.
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
        EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Fechar"));
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(scalar(QStringLiteral("select COD_TCE from TABEMPRESA where EMPRESA = 1")), Value("7777"));
        EXPECT_EQ(scalar(QStringLiteral("select CPF_TESOU from TABEMPRESA where EMPRESA = 1")), Value("529.982.247-25"));
        EXPECT_EQ(scalar(QStringLiteral("select UF_CRC_CONT from TABEMPRESA where EMPRESA = 1")), Value("AC"));
        // The columns the window does not show are kept.
        EXPECT_EQ(scalar(QStringLiteral("select TIPO from TABEMPRESA where EMPRESA = 1")), bank);

        // "Cancelar" puts back what is stored.
        click(*form, "BtnAlterar");
        type(*form, QStringLiteral("COD_TCE"), QStringLiteral("1234"));
        type(*form, QStringLiteral("NOME_AUTORID"), QStringLiteral("Outro Nome"));
        // In edit mode BtnFechar cancels: the mode returns to Browse, the window stays open, and
        // the stored COD_TCE still holds the earlier "7777".
        click(*form, "BtnFechar");
        EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
        EXPECT_EQ(edit(*form, QStringLiteral("COD_TCE"))->text(), QStringLiteral("7777"));
        // This is the demo's value. The first save did not change NOME_AUTORID.
        EXPECT_EQ(edit(*form, QStringLiteral("NOME_AUTORID"))->text(), QStringLiteral("José da Silva Câmara"));
        EXPECT_EQ(scalar(QStringLiteral("select COD_TCE from TABEMPRESA where EMPRESA = 1")), Value("7777"));
        // The same button in browse mode closes the window, so it is no longer visible, though the
        // form object still exists.
        click(*form, "BtnFechar");   // closes in browse mode
        EXPECT_FALSE(form->isVisible());
    }
    // Reopened: the saved values are shown.
    auto again = open();
    EXPECT_EQ(edit(*again, QStringLiteral("COD_TCE"))->text(), QStringLiteral("7777"));
    EXPECT_EQ(edit(*again, QStringLiteral("CPF_TESOU"))->text(), QStringLiteral("529.982.247-25"));
}

// A state the list does not hold (written by another program) shows as no
// choice and stays stored when the entity is saved.
TEST_F(EntitySettings, AStoredStateOutsideTheListIsKept)
{
    // The lowercase 'mt' matches no list entry ("MT" is uppercase), so the combo opens with index
    // -1.
    connection.execute(QStringLiteral("update TABEMPRESA set UF_CRC_CONT = 'mt' where EMPRESA = 1"));
    auto form = open();
    EXPECT_EQ(qobject_cast<QComboBox*>(form->control(QStringLiteral("UF_CRC_CONT")))->currentIndex(), -1);
    click(*form, "BtnAlterar");
    type(*form, QStringLiteral("CRC_CONT"), QStringLiteral("MT-000123/O-5"));
    click(*form, "BtnConfirmar");
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select CRC_CONT from TABEMPRESA where EMPRESA = 1")), Value("MT-000123/O-5"));
    // The save wrote the typed CRC_CONT but left UF_CRC_CONT as 'mt': a combo with no choice does
    // not overwrite the stored state.
    EXPECT_EQ(scalar(QStringLiteral("select UF_CRC_CONT from TABEMPRESA where EMPRESA = 1")), Value("mt"));
}

TEST_F(EntitySettings, ARefusedUpdateKeepsEditModeAndTheTypedValues)
{
    // The exception and the trigger make the database refuse any update that sets COD_TCE to
    // '9999'. Other values pass.
    connection.execute(QStringLiteral(
        "create exception E_TABEMPRESA_REFUSED 'TABEMPRESA is locked by the accounting product'"));
    connection.execute(QStringLiteral(
        "create trigger TABEMPRESA_REFUSE for TABEMPRESA before update as begin "
        "if (new.COD_TCE = '9999') then exception E_TABEMPRESA_REFUSED; end"));
    auto form = open();
    click(*form, "BtnAlterar");
    type(*form, QStringLiteral("COD_TCE"), QStringLiteral("9999"));
    // FAX is typed before the refused confirm, to show that it survives the refusal and is saved
    // by the second confirm.
    type(*form, QStringLiteral("FAX"), QStringLiteral("(65) 3322-9999"));
    click(*form, "BtnConfirmar");
    // Exactly one message, a system box with caption "Erro" and the error icon.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!"));
    // The window stays in Edit with both typed values, so the user can mend the record without
    // retyping.
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
    EXPECT_EQ(edit(*form, QStringLiteral("COD_TCE"))->text(), QStringLiteral("9999"));
    EXPECT_EQ(edit(*form, QStringLiteral("FAX"))->text(), QStringLiteral("(65) 3322-9999"));
    // The refused update leaves no open transaction, and COD_TCE keeps the demo's "1001".
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(scalar(QStringLiteral("select COD_TCE from TABEMPRESA where EMPRESA = 1")), Value("1001"));

    // Mended and confirmed again.
    type(*form, QStringLiteral("COD_TCE"), QStringLiteral("1011"));
    click(*form, "BtnConfirmar");
    // The count is still 1: the accepted confirm adds no message to the one left from the refusal.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select COD_TCE from TABEMPRESA where EMPRESA = 1")), Value("1011"));
    EXPECT_EQ(scalar(QStringLiteral("select FAX from TABEMPRESA where EMPRESA = 1")), Value("(65) 3322-9999"));
}

TEST_F(EntitySettings, EachRoleChecksItsCpfWithItsOwnMessage)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    // The last case is valid, so after the loop every role's CPF field holds a valid CPF again.
    // The final save therefore meets only the one invalid CPF typed after the loop.
    const Case cases[] = {
        {"", false},               // only the mask
        {"12345678900", true},     // wrong check digits
        {"11111111111", true},     // one repeated digit
        {"1234567", true},         // too few digits
        {"52998224725", false},    // valid
    };
    // The messages are listed in the order of officeholders::roles(), so expected[r] belongs to
    // role r.
    const QStringList expected = {
        "Campo CPF DA AUTORIDADE Inválido!", "Campo CPF DO CONTADOR Inválido!", "Campo CPF DO TESOUREIRO Inválido!",
        "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"};
    auto form = open();
    click(*form, "BtnAlterar");
    const auto& roles = officeholders::roles();
    ASSERT_EQ(roles.size(), expected.size());
    for (int r = 0; r < roles.size(); ++r) {
        // The field name is "CPF_" followed by the role's suffix. CPF_TESOU and CPF_FINAN, used
        // elsewhere in this file, are two such names.
        const QString field = QStringLiteral("CPF_") + roles[r].suffix;
        for (const Case& c : cases) {
            SCOPED_TRACE((field + QStringLiteral(" ") + QString::fromLatin1(c.typed)).toStdString());
            // Clearing the messages for each case makes the count refer only to this typing.
            messages.clear();
            type(*form, field, QString::fromLatin1(c.typed));
            if (!c.refused) {
                EXPECT_EQ(messages.count(), 0);
                continue;
            }
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, expected[r]);
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            // A refused CPF brings forward its role's tab (r + 1, since tab 0 is the entity's
            // data) and puts focus back on the field.
            EXPECT_EQ(form->tabs()->currentIndex(), r + 1);
            EXPECT_EQ(QApplication::focusWidget(), form->control(field));
        }
    }
    // A CPF left invalid only warns: it is saved as typed.
    type(*form, QStringLiteral("CPF_FINAN"), QStringLiteral("12345678900"));
    // Typing the invalid CPF raises its warning. The clear keeps that warning from counting
    // against the save.
    messages.clear();
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    // The save raises no message and stores the invalid CPF in its masked form.
    EXPECT_EQ(scalar(QStringLiteral("select CPF_FINAN from TABEMPRESA where EMPRESA = 1")), Value("123.456.789-00"));
}

TEST_F(EntitySettings, EnterMovesOnInEveryEditButTheRegistrationNumber)
{
    auto form = open();
    click(*form, "BtnAlterar");
    QWidget* cnpj = form->control(QStringLiteral("CGC"));
    // Return moves focus from CGC to ENDERECO, and Up moves it back.
    QTest::keyClick(cnpj, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->control(QStringLiteral("ENDERECO")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), cnpj);

    // focusField puts focus on MATR_ORDENA. The ASSERT confirms this before any key is sent, so
    // the later check is not met by chance.
    form->focusField(QStringLiteral("MATR_ORDENA"));
    QWidget* registration = form->control(QStringLiteral("MATR_ORDENA"));
    ASSERT_EQ(QApplication::focusWidget(), registration);
    QTest::keyClick(registration, Qt::Key_Return);
    // Neither Return nor Down moves focus away from the registration number.
    QTest::keyClick(registration, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), registration);
}

} // namespace

namespace {

// A picture of the accountant's tab for a person to look at; taken by
// take-pictures.
TEST_F(EntitySettings, DISABLED_PictureOfTheAccountantTab)
{
    const QString pictures = testsupport::picturesFolder();
    auto form = open();
    form->resize(1000, 640);
    // Index 2 is the "Dados Contador" tab.
    form->tabs()->setCurrentIndex(2);
    // Processing events lets the resize and the tab switch take effect before the grab.
    QApplication::processEvents();
    form->grab().save(pictures + QStringLiteral("/entity-accountant.png"));
}

} // namespace

// The CNPJ edit shows its 14 digits whole, with points, slash and dash: the
// text looks the same with the cursor at its end (where loading and typing
// leave it) as at its start. Typed whole, it is stored as typed.
TEST_F(EntitySettings, TheCnpjShowsWholeIsTypedWholeAndStoredAsTyped)
{
    auto form = open();
    // The window is sized to 1366×728 so that the edit's width is the one it has on that screen.
    form->resize(1366, 728);
    QApplication::processEvents();
    QLineEdit* cnpj = edit(*form, QStringLiteral("CGC"));
    // Grabs the edit with the cursor at the start and again at the end. If the text were wider
    // than the edit, it would scroll between the two grabs and the images would differ.
    const auto showsWhole = [cnpj] {
        cnpj->clearFocus();   // no blinking cursor in the pictures
        cnpj->setCursorPosition(0);
        const QImage start = cnpj->grab().toImage();
        cnpj->setCursorPosition(int(cnpj->text().size()));
        return start == cnpj->grab().toImage();
    };
    EXPECT_EQ(cnpj->text(), scalar(QStringLiteral("select CGC from TABEMPRESA where EMPRESA = 1")).asText());
    // The 18 characters are 14 digits plus two points, a slash and a dash. For example,
    // "44.888.999/0001-88" is 2+1+3+1+3+1+4+1+2.
    EXPECT_EQ(cnpj->text().size(), 18);
    EXPECT_TRUE(showsWhole());

    click(*form, "BtnAlterar");
    cnpj->clear();
    const QString typed = QStringLiteral("44.888.999/0001-88");
    // The punctuation is typed too. The text reads back exactly as typed, so the mask does not add
    // its punctuation a second time.
    QTest::keyClicks(cnpj, typed);
    EXPECT_EQ(cnpj->text(), typed);
    EXPECT_TRUE(showsWhole());
    click(*form, "BtnConfirmar");
    EXPECT_EQ(messages.count(), 0);
    // The stored CGC equals the typed text, punctuation included.
    EXPECT_EQ(scalar(QStringLiteral("select CGC from TABEMPRESA where EMPRESA = 1")), Value(typed));
}
