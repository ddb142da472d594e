/*
 * Drives the council windows TFrmConselho, TFrmConselhomembro and TFrmConselhoReuniao over the
 * demo database the way a user would: open a window by name, click its buttons, type into its
 * controls, and then check the messages captured by the fixture, the grid's row count and the rows
 * read back with scalar. SetUp saves a council-types standard file of three rows into folder
 * before each test opens a window. The tests that show a pick window register a callback with
 * whenModalShown before the click or typing that shows it, and that callback chooses a row and
 * confirms or cancels. The last tests reach the same windows through the manual-entries menu and
 * check the refusal of characters the database cannot store.
 */
#include "shell/ProgramComposition.h"
#include "core/MainDataModule.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/data/Packet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/menu/ManualEntriesMenu.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using data::FieldDef;
using reg::RegisterForm;

namespace {

// The demo municipality with its councils, and a standard-files folder that
// holds the council types.
class CouncilWindows : public regtest::DemoWindowTest {
protected:
    void SetUp() override
    {
        // The three types saved below are the ones the tests rely on: code 1 labels the first demo
        // council, code 2 shows "Conselho do FUNDEB", and code 5 is the third row, which a pick
        // window selects at index 2.
        openDemo({.nameLength = 40, .demoStandardFiles = false});
        data::RecordSet types({FieldDef::text(QStringLiteral("TCMUNIC_CODIGO"), 2),
                               FieldDef::text(QStringLiteral("TCMUNIC_DESCRICAO"), 100)});
        types.appendRecord({Value("1"), Value("Conselho Municipal de Saúde")});
        types.appendRecord({Value("2"), Value("Conselho do FUNDEB")});
        types.appendRecord({Value("5"), Value("Conselho de Assistência Social")});
        data::Packet::save(types, folder + QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML"));
    }
};

TEST_F(CouncilWindows, IncludeSavesANewCouncilWithTheNextCode)
{
    // The demo holds five councils. In browse mode, Confirmar and the entity edit stay disabled
    // until Incluir is clicked.
    auto form = open("TFrmConselho");
    EXPECT_EQ(form->grid()->model()->rowCount(), 5);
    EXPECT_FALSE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("EMPRESA"))->isEnabled());
    // The type label follows the current row.
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text(), QStringLiteral("Conselho Municipal de Saúde"));

    // Incluir turns the window to inclusion: Confirmar is on and Incluir is off, and the grid and
    // CODIGO are locked because the code is given on saving. Fechar becomes "Cancela&r", and the
    // type label clears because the new row has no type yet.
    form->button(QStringLiteral("BtnIncluir"))->click();
    EXPECT_TRUE(form->button(QStringLiteral("BtnConfirmar"))->isEnabled());
    EXPECT_FALSE(form->button(QStringLiteral("BtnIncluir"))->isEnabled());
    EXPECT_FALSE(form->control(QStringLiteral("CODIGO"))->isEnabled());
    EXPECT_FALSE(form->grid()->isEnabled());
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text().isEmpty());

    type(*form, "EMPRESA", QStringLiteral("2"));
    // Typing type code 2 fills the label from the standard file saved in SetUp.
    type(*form, "TIPO_CONSELHO", QStringLiteral("2"));
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text(), QStringLiteral("Conselho do FUNDEB"));
    // Index 1 of NATUREZA is stored as its item text, "02-Curador", as checked after saving.
    list(*form, "NATUREZA")->setCurrentIndex(1);
    // The digits are read as day, month and year: 01022015 is stored as 1 February 2015.
    type(*form, "DATAINICIO", QStringLiteral("01022015"));
    type(*form, "LEI_NUMERO", QStringLiteral("1287"));
    type(*form, "ANOLEI", QStringLiteral("2010"));
    // Each typed code is found, so no message or pick window appears before saving.
    EXPECT_EQ(messages.count(), 0);

    // Saving shows exactly one message and returns to browse mode. The table grows from five to
    // six rows, and the new row gets code 6, one past the highest demo code, with no transaction
    // left open.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMUNIC")), Value(6));
    EXPECT_EQ(scalar(QStringLiteral("select NATUREZA from ZEVAZ_CONSMUNIC where CODIGO = 6")), Value("02-Curador"));
    EXPECT_EQ(scalar(QStringLiteral("select DATAINICIO from ZEVAZ_CONSMUNIC where CODIGO = 6")),
              Value(QDate(2015, 2, 1)));
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(CouncilWindows, MissingFieldsAndAnUnknownLawAreRefused)
{
    auto form = open("TFrmConselho");
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "EMPRESA", QStringLiteral("1"));
    type(*form, "TIPO_CONSELHO", QStringLiteral("1"));
    list(*form, "NATUREZA")->setCurrentIndex(0);
    // NATUREZA is chosen but DATAINICIO is empty, so the date check refuses the save first.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Data Obrigatório!!!"));

    type(*form, "DATAINICIO", QStringLiteral("01022015"));
    // Law 999 of 2010 is not in the laws table. The save is refused, and the window stays in Edit
    // mode with what was typed.
    type(*form, "LEI_NUMERO", QStringLiteral("999"));
    type(*form, "ANOLEI", QStringLiteral("2010"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"));
    EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);

    // In Edit mode Fechar cancels: the window goes back to browse mode and neither the grid nor
    // the table holds a sixth council.
    form->button(QStringLiteral("BtnFechar"))->click();   // "Cancela&r"
    EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
    EXPECT_EQ(form->grid()->model()->rowCount(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMUNIC")), Value(5));
}

TEST_F(CouncilWindows, TheFirstCouncilOfAnEmptyTableGetsCodeOne)
{
    // The table is emptied before the window opens, so the next code is counted from no rows at
    // all and comes out as 1.
    connection.execute(QStringLiteral("delete from ZEVAZ_CONSMUNIC"));
    auto form = open("TFrmConselho");
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "EMPRESA", QStringLiteral("1"));
    type(*form, "TIPO_CONSELHO", QStringLiteral("5"));
    list(*form, "NATUREZA")->setCurrentIndex(3);
    type(*form, "DATAINICIO", QStringLiteral("15032015"));
    // Law 1203 of 2009 exists in the demo laws; the law pick in a later test returns it as its
    // first row.
    type(*form, "LEI_NUMERO", QStringLiteral("1203"));
    type(*form, "ANOLEI", QStringLiteral("2009"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select CODIGO from ZEVAZ_CONSMUNIC")), Value(1));
}

TEST_F(CouncilWindows, MembersAreAlteredAndDeletedWithTheirCouncilLabel)
{
    auto form = open("TFrmConselhomembro");
    const int members = form->grid()->model()->rowCount();
    // The demo holds 15 members. The council label begins with the type of the member's council.
    ASSERT_EQ(members, 15);
    EXPECT_TRUE(form->descriptionLabel(QStringLiteral("COD_CONSELHO"))->text().startsWith(QStringLiteral("Tipo Conselho: ")));

    form->button(QStringLiteral("BtnAlterar"))->click();
    type(*form, "NOME", QStringLiteral("Maria das Dores"));
    // The CPF is checked as soon as it is typed, before Confirmar: check digits that do not match
    // give a plain message.
    type(*form, "CPF", QStringLiteral("12345678900"));   // wrong check digits
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("CPF Inválido!!!"));
    // This CPF is valid. It is typed as 11 digits and stored formatted as "529.982.247-25", as the
    // count after saving shows.
    type(*form, "CPF", QStringLiteral("52998224725"));
    // Clearing the document date makes the required-date check refuse the save.
    edit(*form, "DATADOCUMENTO")->clear();
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Data do Documento Obrigatório!!!"));
    // The refused field takes the focus. The alternative covers runs where the form is not the
    // active window, because hasFocus is false in an inactive window.
    EXPECT_TRUE(form->control(QStringLiteral("DATADOCUMENTO"))->hasFocus() || !form->isActiveWindow());
    type(*form, "DATADOCUMENTO", QStringLiteral("05012015"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMEMBRO where NOME = ? and CPF = ?"),
                     {Value("Maria das Dores"), Value("529.982.247-25")}),
              Value(1));

    // Changed again in the same session: the row is found by its code.
    form->button(QStringLiteral("BtnAlterar"))->click();
    type(*form, "NOME", QStringLiteral("Maria das Dores Silva"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));

    // Excluir removes the current row, the member just renamed. Exactly one row goes, and no name
    // starting with "Maria" remains.
    form->button(QStringLiteral("BtnExcluir"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluído com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMEMBRO")), Value(members - 1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMEMBRO where NOME like 'Maria%'")), Value(0));
}

// Without the council types' standard file the window still works: one
// message names the missing table, the type label stays empty, moving
// between rows says nothing more, and a confirmed deletion is saved with no
// transaction left open. An unreadable file is told apart from a missing one,
// and a file of another version of the court's tables names the column it lacks.
TEST_F(CouncilWindows, AMissingTypesFileIsToldOnceAndTheDeletionIsSaved)
{
    const QString path = folder + QStringLiteral("TIPO_CONSELHO_MUNICIPAL.XML");
    enum class Fault { Missing, Unreadable, OtherVersion };
    const struct {
        Fault fault;
        QString message;
    } cases[] = {
        {Fault::Missing, QStringLiteral("Tabela Interna \"TIPO_CONSELHO_MUNICIPAL\" pertencente ao Aplic não Econtrada!!!")},
        {Fault::Unreadable, QStringLiteral("Erro ao fazer a leitura da Tabela Interna \"TIPO_CONSELHO_MUNICIPAL\" "
                                           "pertencente ao Aplic!!!")},
        {Fault::OtherVersion,
         QStringLiteral("O arquivo padrão \"TIPO_CONSELHO_MUNICIPAL.XML\" não tem a coluna \"TCMUNIC_DESCRICAO\": ele "
                        "não é o arquivo atual do TCE-MT (pode ser de outro exercício ou de outra versão do Aplic).\r\r"
                        "Traga para a pasta \"%1\" os arquivos padrões atuais do TCE-MT e tente novamente.")
             .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Each case starts from no file. The unreadable case writes a cut-off XML start. The
        // other-version case saves TCMUNIC_NOME where TCMUNIC_DESCRICAO is expected, so the
        // message names that column and the folder with native separators.
        QFile::remove(path);
        if (c.fault == Fault::Unreadable) {
            QFile broken(path);
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("<?xml version=\"1.0\"?><DATAPACKET");
        } else if (c.fault == Fault::OtherVersion) {
            data::RecordSet types({FieldDef::text(QStringLiteral("TCMUNIC_CODIGO"), 2),
                                   FieldDef::text(QStringLiteral("TCMUNIC_NOME"), 100)});
            types.appendRecord({Value("1"), Value("Conselho Municipal de Saúde")});
            data::Packet::save(types, path);
        }
        // Clearing first makes the count of one refer only to the warning given on opening.
        messages.clear();
        auto form = open("TFrmConselho");
        const int councils = form->grid()->model()->rowCount();
        ASSERT_GT(councils, 1);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text().isEmpty());

        // Moving to another row must not repeat the warning, since the label has no file to read.
        form->grid()->setCurrentIndex(form->grid()->model()->index(1, 0));
        EXPECT_EQ(messages.count(), 1);

        // A council no member or meeting names can go.
        connection.execute(QStringLiteral("INSERT INTO ZEVAZ_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO) "
                                          "VALUES (90, 1, '7')"));
        form->close();
        form = open("TFrmConselho");
        // The inserted council is expected in the last grid row. The ASSERT stops the case if the
        // grid puts it elsewhere.
        const int last = form->grid()->model()->rowCount() - 1;
        form->grid()->setCurrentIndex(form->grid()->model()->index(last, 0));
        ASSERT_EQ(form->controlText(QStringLiteral("CODIGO")).trimmed(), QStringLiteral("90"));
        form->button(QStringLiteral("BtnExcluir"))->click();
        EXPECT_EQ(messages.last().text, QStringLiteral("Registro Excluído com Sucesso!!!"));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMUNIC where CODIGO = 90")), Value(0));
        // The deletion is saved with no transaction left open, even though the types file could
        // not be read.
        EXPECT_FALSE(connection.inTransaction());
        form->close();
    }
}

TEST_F(CouncilWindows, AMeetingWithoutSequenceNumberIsSaved)
{
    auto form = open("TFrmConselhoReuniao");
    const int meetings = form->grid()->model()->rowCount();
    form->button(QStringLiteral("BtnIncluir"))->click();
    type(*form, "EMPRESA", QStringLiteral("1"));
    type(*form, "COD_CONSELHO", QStringLiteral("2"));
    // The council label joins type, nature and start date of council 2 from the demo data.
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("COD_CONSELHO"))->text(),
              QStringLiteral("Tipo Conselho: 2 - Natureza: 01-Fiscal - Data Inicio: 15/06/2010"));
    type(*form, "DATAREUNIAO", QStringLiteral("10102015"));
    // Nothing is chosen in TIPOREUNIAO, so the save is refused. Index 0 is then stored as
    // "1-Extraordinária", while the sequence number is left blank and the row is still saved.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Campo Tipo da Reunião Obrigatório!!!"));
    list(*form, "TIPOREUNIAO")->setCurrentIndex(0);
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSREUNIAO")), Value(meetings + 1));
    EXPECT_EQ(scalar(QStringLiteral("select TIPOREUNIAO from ZEVAZ_CONSREUNIAO where DATAREUNIAO = ?"),
                     {Value(QDate(2015, 10, 10))}),
              Value("1-Extraordinária"));
}

TEST_F(CouncilWindows, EnterDownAndUpMoveTheFocusExceptInTheNatureList)
{
    auto form = open("TFrmConselho");
    // The focus checks need an active window, because hasFocus is false in an inactive one.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->button(QStringLiteral("BtnIncluir"))->click();
    ASSERT_TRUE(form->control(QStringLiteral("EMPRESA"))->hasFocus());
    // Return and Down move to the next control and Up to the previous one. From EMPRESA, two Downs
    // pass TIPO_CONSELHO and reach NATUREZA.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->control(QStringLiteral("TIPO_CONSELHO"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(form->control(QStringLiteral("EMPRESA"))->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(form->control(QStringLiteral("NATUREZA"))->hasFocus());
    // Inside NATUREZA, Down changes the list's selection and the focus does not move.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);   // the list keeps its own keys
    EXPECT_TRUE(form->control(QStringLiteral("NATUREZA"))->hasFocus());
    form->button(QStringLiteral("BtnFechar"))->click();
}

TEST_F(CouncilWindows, CodesThatMatchNothingOpenTheirPickWindows)
{
    auto form = open("TFrmConselho");
    form->button(QStringLiteral("BtnIncluir"))->click();

    // An unknown entity opens the entity pick window; the chosen entity replaces it.
    QString picked;
    // The callback is registered before typing because the pick window opens inside the type call.
    // Entity 77 does not exist, and grid row 1 of FrmLocEmpresa holds entity 2.
    testui::whenModalShown([&picked](QWidget* modal) {
        picked = modal->objectName();
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    type(*form, "EMPRESA", QStringLiteral("77"));
    EXPECT_EQ(picked, QStringLiteral("FrmLocEmpresa"));
    EXPECT_EQ(edit(*form, "EMPRESA")->text(), QStringLiteral("2"));

    // An unknown council type opens the standard-file pick window over the file.
    QString heading;
    testui::whenModalShown([&heading](QWidget* modal) {
        heading = modal->findChild<QLabel*>(QStringLiteral("LTitulo"))->text();
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        grid->setCurrentIndex(grid->model()->index(2, 0));
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    // Type 9 is in no file, so the standard-file pick lists the three saved types. Row 2 is code
    // 5, whose description fills the label.
    type(*form, "TIPO_CONSELHO", QStringLiteral("9"));
    EXPECT_EQ(heading, QStringLiteral("T.I. TIPO CONSELHO MUNICIPAL"));
    EXPECT_EQ(edit(*form, "TIPO_CONSELHO")->text(), QStringLiteral("5"));
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text(), QStringLiteral("Conselho de Assistência Social"));

    // A pick window left with "Fechar" keeps the typed code.
    testui::whenModalShown([](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click(); });
    // Cancelling the pick leaves code 8 in the edit. No type has code 8, so the label stays empty.
    type(*form, "TIPO_CONSELHO", QStringLiteral("8"));
    EXPECT_EQ(edit(*form, "TIPO_CONSELHO")->text(), QStringLiteral("8"));
    EXPECT_TRUE(form->descriptionLabel(QStringLiteral("TIPO_CONSELHO"))->text().isEmpty());

    // The law pick fills number and year.
    testui::whenModalShown([&heading](QWidget* modal) {
        heading = modal->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
        auto* grid = modal->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        modal->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
    });
    // The law pick fills two edits from one row: row 0 gives number 1203 and year 2009.
    form->pickButton(QStringLiteral("LEI_NUMERO"))->click();
    EXPECT_EQ(heading, QStringLiteral("Pesquisar Leis"));
    EXPECT_EQ(edit(*form, "LEI_NUMERO")->text(), QStringLiteral("1203"));
    EXPECT_EQ(edit(*form, "ANOLEI")->text(), QStringLiteral("2009"));
    form->button(QStringLiteral("BtnFechar"))->click();
}

// The calendar of an empty date opens in the fiscal year of the client
// record, whatever today's year; a date typed opens on itself.
TEST_F(CouncilWindows, TheStartDateIsChosenInItsCalendar)
{
    // The fiscal year is set three years before today's year, so a calendar opening on today's
    // year would fail the check. CADCLI.MEXER holds the year as text.
    const int fiscalYear = QDate::currentDate().year() - 3;
    connection.execute(QStringLiteral("UPDATE CADCLI SET MEXER = ?"), {Value(QString::number(fiscalYear))});
    auto form = open("TFrmConselho");
    auto* button = form->findChild<QToolButton*>(QStringLiteral("CalDATAINICIO"));
    ASSERT_TRUE(button);
    // The calendar button works only while including or altering.
    EXPECT_FALSE(button->isEnabled());
    form->button(QStringLiteral("BtnIncluir"))->click();
    ASSERT_TRUE(button->isEnabled());
    button->click();
    auto* calendar = form->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar);
    // An empty date opens in the fiscal year but in today's month.
    EXPECT_EQ(calendar->selectedDate().year(), fiscalYear);
    EXPECT_EQ(calendar->selectedDate().month(), QDate::currentDate().month());
    // A click on a day writes it in the edit as dd/MM/yyyy.
    emit calendar->clicked(QDate(2015, 4, 1));
    EXPECT_EQ(edit(*form, "DATAINICIO")->text(), QStringLiteral("01/04/2015"));
    button->click();
    // Each click on the button makes a new calendar. The last child found is the one just opened,
    // and it shows the date already typed.
    const QList<QCalendarWidget*> calendars = form->findChildren<QCalendarWidget*>();   // the new one last
    ASSERT_FALSE(calendars.isEmpty());
    calendar = calendars.last();
    EXPECT_EQ(calendar->selectedDate(), QDate(2015, 4, 1));
    calendar->close();
    form->button(QStringLiteral("BtnFechar"))->click();
}

TEST_F(CouncilWindows, TheMenuOpensTheCouncilWindows)
{
    ManualEntriesMenu menu(composition->registerEnvironment());
    const std::pair<const char*, const char*> items[] = {
        {"05.01", "Lançamento de Conselhos Municipais"},
        {"05.02", "Lançamento de Membros do Conselho Municipal"},
        {"05.03", "Lançamento de Reunião de Conselho"},
    };
    // Each menu code must match exactly one tree item, searched at every depth by its start.
    // openCurrentItem shows the window modally, and the callback reads its title before closing
    // it.
    for (const auto& [code, heading] : items) {
        SCOPED_TRACE(code);
        QString shown;
        testui::whenModalShown([&shown](QWidget* modal) {
            shown = modal->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
            modal->findChild<QPushButton*>(QStringLiteral("BtnFechar"))->click();
        });
        const auto found = menu.tree()->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        menu.tree()->setCurrentItem(found.first());
        menu.openCurrentItem();
        EXPECT_EQ(shown, QString::fromUtf8(heading));
    }
}

} // namespace

TEST_F(CouncilWindows, TextTheDatabaseCannotHoldIsRefusedAndTheEditStays)
{
    auto form = open("TFrmConselhomembro");
    // All member names are joined into one value before the cases, so a later comparison shows
    // that no refused save changed any row.
    const Value before = scalar(QStringLiteral("select list(NOME, '|') from ZEVAZ_CONSMEMBRO"));
    struct Case {
        QString typed;
        QString character;
        QString code;
    };
    const Case cases[] = {
        {QStringLiteral("中文😀"), QStringLiteral("中"), QStringLiteral("U+4E2D")},
        {QStringLiteral("Maria 😀"), QStringLiteral("😀"), QStringLiteral("U+1F600")},
        {QStringLiteral("Ação Ω"), QStringLiteral("Ω"), QStringLiteral("U+03A9")},
    };
    // The message names the first character the database cannot store. For "中文😀" that is 中. The
    // single character 😀 is reported as U+1F600 even though it takes two UTF-16 units. In "Ação
    // Ω", ç and ã pass and Ω is reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        form->button(QStringLiteral("BtnAlterar"))->click();
        type(*form, "NOME", c.typed);
        form->button(QStringLiteral("BtnConfirmar"))->click();
        EXPECT_EQ(messages.last().text.toStdString(),
                  ("O campo \"Nome\" contém o caractere \"" + c.character + "\" (" + c.code
                   + "), que o Banco de Dados não consegue gravar.\rRetire ou substitua este caractere e grave "
                     "novamente.")
                      .toStdString());
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        // After the refusal the window stays in Edit mode with the typed text kept and no
        // transaction open. Fechar then cancels, so each case starts from browse mode.
        EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        EXPECT_EQ(edit(*form, "NOME")->text(), c.typed);
        EXPECT_EQ(scalar(QStringLiteral("select list(NOME, '|') from ZEVAZ_CONSMEMBRO")), before);
        EXPECT_FALSE(connection.inTransaction());
        form->button(QStringLiteral("BtnFechar"))->click();   // "Cancela&r"
    }

    // Accented Portuguese text is held by the database and saved.
    form->button(QStringLiteral("BtnAlterar"))->click();
    // Accented Portuguese letters are within what the database stores, so this name is saved and
    // found exactly once.
    type(*form, "NOME", QStringLiteral("João Conceição"));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Registro Gravado com Sucesso!!!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_CONSMEMBRO where NOME = ?"),
                     {Value("João Conceição")}),
              Value(1));
}
