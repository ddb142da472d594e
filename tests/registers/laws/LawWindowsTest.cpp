/*
 * Tests the law window "TFrmLeiManual" opened over a demo database through DemoWindowTest. It
 * drives the window with button clicks, typed texts, list choices and key presses, then checks
 * ZEVAZ_LEI directly by SQL. The cases cover Enter on the grid, a full include/alter/delete round
 * with its warnings, sorting by a column title, importing twice, and an import that fails on
 * non-numeric law text. A disabled case takes a picture of the window.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "registers/laws/LawRegister.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using reg::RegisterForm;

namespace {

// The law window over the demo municipality and its standard files.
class LawWindows : public regtest::DemoWindowTest {
protected:
    // Every test opens its own demo database under the "law" prefix.
    void SetUp() override { openDemo({.prefix = QStringLiteral("law")}); }

    std::unique_ptr<RegisterForm> open() { return DemoWindowTest::open("TFrmLeiManual"); }
    // Counts ZEVAZ_LEI straight from the database, so results reflect what was committed rather
    // than what the grid shows.
    int laws() { return int(scalar(QStringLiteral("select count(*) from ZEVAZ_LEI")).asInt()); }

    // Selects an item by its exact text. findText gives -1 for a missing item, and the ASSERT then
    // fails and returns from this helper only.
    static void choose(RegisterForm& f, const char* field, const QString& text)
    {
        QComboBox* c = list(f, field);
        c->setCurrentIndex(c->findText(text));
        ASSERT_GE(c->currentIndex(), 0) << text.toStdString();
    }
    // Reads a cell's displayed text from the grid's model.
    static QString cell(RegisterForm& f, int row, int column)
    {
        return f.grid()->model()->index(row, column).data().toString();
    }
};

// Enter on the grid alters the current row as a double click does, with what
// the law window adds to "Alterar": the entity kept, the sphere first. Enter
// with another key held leaves the grid browsing.
TEST_F(LawWindows, EnterOnTheGridAltersTheCurrentRow)
{
    auto form = open();
    QTableView* grid = form->grid();
    ASSERT_GT(grid->model()->rowCount(), 1);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 0));
    // Return with Shift held leaves the grid enabled and the confirm button disabled, so no edit
    // starts.
    QTest::keyClick(grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_FALSE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());

    // Plain Return starts an alteration: the grid is disabled, confirm is enabled, the entity
    // control is disabled and focus is on ESFERA.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("EMPRESA"))->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("ESFERA")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(LawWindows, IncludeAlterAndDeleteALaw)
{
    auto form = open();
    const int before = laws();
    // At open the grid holds every law in the table.
    ASSERT_EQ(form->grid()->model()->rowCount(), before);
    EXPECT_EQ(messages.count(), 0);
    // The rows come by entity, year and number.
    EXPECT_EQ(cell(*form, 0, 0), QStringLiteral("1"));
    // The last row carries the highest entity, which fits rows ordered by entity first.
    EXPECT_EQ(cell(*form, before - 1, 0), scalar(QStringLiteral("select max(EMPRESA) from ZEVAZ_LEI")).asText());
    EXPECT_TRUE(form->button(QStringLiteral("BtnImportar"))->isEnabled());

    // The nature list: two-digit codes in order, at most 30 characters each.
    QComboBox* natures = list(*form, "NATUREZA");
    // Fifteen items whose codes skip numbers: index 8 is code 09, but index 14 is code 23.
    ASSERT_EQ(natures->count(), 15);
    EXPECT_EQ(natures->itemText(0), QStringLiteral("01-LEI ORDINÁRIA"));
    EXPECT_EQ(natures->itemText(8), QStringLiteral("09-ADIANTAMENTO"));
    EXPECT_EQ(natures->itemText(14), QStringLiteral("23-CONVÊNIOS"));
    EXPECT_EQ(natures->maxVisibleItems(), 20);

    form->button(QStringLiteral("BtnIncluir"))->click();
    // Import is disabled while an include is being edited.
    EXPECT_FALSE(form->button(QStringLiteral("BtnImportar"))->isEnabled());
    type(*form, "EMPRESA", QStringLiteral("1"));
    type(*form, "LEI_NUMERO", QStringLiteral("1999"));
    type(*form, "LEI_ANO", QStringLiteral("2015"));
    choose(*form, "ESFERA", QStringLiteral("3-Municipal"));
    choose(*form, "NATUREZA", QStringLiteral("11-ESTATUTO DOS SERVIDORES PÚB"));
    type(*form, "DATAAPROVACAO", QStringLiteral("10032015"));
    choose(*form, "LEI_ALTERA", QStringLiteral("N"));
    // The first confirm fails because a municipal law needs a publication place.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Local de Publicação Obrigatório!!!"));
    type(*form, "LEI_VEICCOMUNICACAO", QStringLiteral("Diário Oficial do Município"));
    type(*form, "LIMLIC_COD", QStringLiteral("00002"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(laws(), before + 1);
    // The number typed as "1999" is stored as "01999".
    EXPECT_EQ(scalar(QStringLiteral("select NATUREZA from ZEVAZ_LEI where LEI_NUMERO = '01999' and LEI_ANO = 2015")),
              Value("11-ESTATUTO DOS SERVIDORES PÚB"));
    EXPECT_EQ(scalar(QStringLiteral("select LIMLIC_COD from ZEVAZ_LEI where LEI_NUMERO = '01999'")), Value("00002"));
    // The save leaves no transaction open on the connection.
    EXPECT_FALSE(connection.inTransaction());

    // The same number and year again, for another entity.
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "EMPRESA", QStringLiteral("2"));
    type(*form, "LEI_NUMERO", QStringLiteral("1999"));
    type(*form, "LEI_ANO", QStringLiteral("2015"));
    choose(*form, "ESFERA", QStringLiteral("1-Federal"));
    choose(*form, "NATUREZA", QStringLiteral("01-LEI ORDINÁRIA"));
    type(*form, "DATAAPROVACAO", QStringLiteral("10032015"));
    choose(*form, "LEI_ALTERA", QStringLiteral("N"));
    // Same number and year under another entity and sphere is still rejected as a duplicate.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Lei já Cadastrada!!!"));
    form->button(QStringLiteral("BtnFechar"))->click();

    // "Alterar": the entity stays, the sphere comes first.
    const int row = form->data().recordSet().findRow(QStringLiteral("LEI_NUMERO"), {Value("01999")});
    ASSERT_GE(row, 0);
    form->grid()->setCurrentIndex(form->grid()->model()->index(row, 0));
    EXPECT_EQ(edit(*form, "LEI_NUMERO")->text(), QStringLiteral("1999"));
    form->button(QStringLiteral("BtnAlterar"))->click();
    EXPECT_FALSE(form->control(QStringLiteral("EMPRESA"))->isEnabled());
    EXPECT_FALSE(form->pickButton(QStringLiteral("EMPRESA"))->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("ESFERA")));
    choose(*form, "LEI_ALTERA", QStringLiteral("S"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Lei Alterada Obrigatório!!!"));
    // The amended law is looked up as the number and year are typed; 1150/2010 is not found, so a
    // plain message is shown and the year control is emptied.
    type(*form, "LEI_NUMEROALT", QStringLiteral("1150"));
    type(*form, "LEI_ANOALT", QStringLiteral("2010"));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Nº e Ano da Lei não encontrado!"));
    EXPECT_TRUE(edit(*form, "LEI_ANOALT")->text().isEmpty());
    type(*form, "LEI_ANOALT", QStringLiteral("2011"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Nº e Ano da Lei não encontrado!"));
    const int count = messages.count();
    // Typing the pair 1150/2011 again, number then year, raises no new message.
    type(*form, "LEI_NUMEROALT", QStringLiteral("1150"));
    type(*form, "LEI_ANOALT", QStringLiteral("2011"));
    EXPECT_EQ(messages.count(), count);
    choose(*form, "LEI_TIPOALTERA", QStringLiteral("2-Alterada"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    // The alteration saved the amended law's year as 2011 without adding a row.
    EXPECT_EQ(scalar(QStringLiteral("select LEI_ANOALT from ZEVAZ_LEI where LEI_NUMERO = '01999'")), Value(2011));
    EXPECT_EQ(laws(), before + 1);

    // The delete succeeds with no question queued and brings the count back to its starting value.
    form->button(QStringLiteral("BtnExcluir"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(laws(), before);
}

TEST_F(LawWindows, AClickOnAColumnTitleSortsAndASecondReverses)
{
    auto form = open();
    QHeaderView* header = form->grid()->horizontalHeader();
    const int rows = form->grid()->model()->rowCount();
    ASSERT_GT(rows, 2);
    const int yearColumn = 2;
    const auto years = [&] {
        QList<int> list;
        for (int r = 0; r < rows; ++r)
            list << cell(*form, r, yearColumn).toInt();
        return list;
    };
    // Emitting the header's click signal directly sorts by the year column: the first click sorts
    // ascending, the second reverses it. The inequality check makes sure the years were not all
    // equal.
    emit header->sectionClicked(yearColumn);
    QList<int> ascending = years();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    emit header->sectionClicked(yearColumn);
    QList<int> descending = years();
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_NE(ascending, descending);
}

TEST_F(LawWindows, ImportTwiceAddsTheNamedLawsOnce)
{
    auto form = open();
    const int before = laws();
    // The first import adds exactly one law and leaves no transaction open.
    form->button(QStringLiteral("BtnImportar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Importação Efetuada com Sucesso!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    // Every other law the tables name is registered already (some under
    // another entity); the plan's law that a budget unit names too comes once.
    const int after = laws();
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(form->grid()->model()->rowCount(), after);
    EXPECT_FALSE(connection.inTransaction());

    // The plan's law written "1371/2013" is law 1371 of the year of its
    // approval date, with the client record's entity.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_LEI where LEI_NUMERO = '01371' and LEI_ANO = 2013 "
                                    "and DATAAPROVACAO = '10.06.2013' and ESFERA = '3-Municipal' "
                                    "and NATUREZA = '5-Outros' and LEI_ALTERA = 'N' "
                                    "and EMPRESA = (select first 1 EMPRESA from CADCLI)")),
              Value(1));
    // The unit law without a date is not taken.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_LEI where LEI_NUMERO = '01372'")), Value(0));
    // No law is there twice by number and year.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select LEI_NUMERO from ZEVAZ_LEI where NATUREZA = '5-Outros' "
                                    "group by LEI_NUMERO, LEI_ANO having count(*) > 1)")),
              Value(0));

    // A second import adds nothing.
    messages.clear();
    form->button(QStringLiteral("BtnImportar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Importação Efetuada com Sucesso!!!"));
    EXPECT_EQ(laws(), after);

    // An imported law's nature is no item of the list: altering it asks for one.
    const int row = form->data().recordSet().findRow(QStringLiteral("LEI_NUMERO"), {Value("01371")});
    ASSERT_GE(row, 0);
    form->grid()->setCurrentIndex(form->grid()->model()->index(row, 0));
    form->button(QStringLiteral("BtnAlterar"))->click();
    EXPECT_EQ(list(*form, "NATUREZA")->currentIndex(), -1);
    type(*form, "LEI_VEICCOMUNICACAO", QStringLiteral("Diário Oficial"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Natureza Obrigatório!!!"));
    form->button(QStringLiteral("BtnFechar"))->click();
}

TEST_F(LawWindows, ALawTextThatIsNoNumberImportsNothing)
{
    // Replaces every law text in PARAMORC with text that is not a number, so the import's
    // statement fails.
    connection.execute(QStringLiteral("UPDATE PARAMORC SET LEI = 'LOA/2015' WHERE LEI IS NOT NULL"));
    auto form = open();
    const int before = laws();
    form->button(QStringLiteral("BtnImportar"))->click();
    // The statement fails; the application-wide handler (in place from the
    // program's start) tells the database's error in its information box.
    ASSERT_EQ(messages.count(), 1);
    // The failure reaches the user as one system information box containing the database's error
    // text. The table, the grid and the Browse mode are unchanged.
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("O seguinte erro ocorreu..."))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("conversion error"))) << messages.last().text.toStdString();
    EXPECT_EQ(laws(), before);
    EXPECT_EQ(form->grid()->model()->rowCount(), before);
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
}

// A picture of the window with the nature list open, for a person to look
// at; taken by take-pictures.
TEST_F(LawWindows, DISABLED_PictureWithTheNatureListOpen)
{
    // The open popup is a separate window that form->grab() does not include, so it is grabbed on
    // its own and painted onto the form's picture at its offset from the form.
    const QString pictures = testsupport::picturesFolder();
    auto form = open();
    form->button(QStringLiteral("BtnAlterar"))->click();
    QComboBox* natures = list(*form, "NATUREZA");
    natures->showPopup();
    QApplication::processEvents();
    QPixmap picture = form->grab();
    QWidget* popup = natures->view()->window();
    QPainter painter(&picture);
    painter.drawPixmap(popup->mapToGlobal(QPoint()) - form->mapToGlobal(QPoint()), popup->grab());
    painter.end();
    picture.save(QDir(pictures).filePath(QStringLiteral("law-register-natures.png")));
    natures->hidePopup();
    form->button(QStringLiteral("BtnFechar"))->click();
}

} // namespace
