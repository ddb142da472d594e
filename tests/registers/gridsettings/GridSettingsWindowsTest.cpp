/*
 * Tests of the grid-settings windows for organ types, budget-unit laws, appropriation kinds and
 * creditors, each run against a fresh demo database and a folder of standard files. Windows are
 * opened by their form name through regtest::openShown and driven through their buttons, their
 * grid model or simulated keys. Every message a window raises goes to a scripted message service
 * that records it, so tests assert on its text, caption and icon. After each action, plain SQL
 * through the same connection checks what reached the database and whether a transaction was left
 * open.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/db/Query.h"
#include "platform/text/IniFile.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterData.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/pick/PickWindow.h"
#include "tests/platform/ui/CellTyping.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using reg::gridsettings::AppropriationKindsWindow;
using reg::gridsettings::ChainGridWindow;
using reg::gridsettings::CreditorsWindow;

namespace {

// The demo municipality, its standard files and the program's composition.
class GridSettingsWindows : public ::testing::Test {
protected:
    // Each test gets its own database and folder, named "grid-" plus the first 36 characters of
    // the test name, so test names must differ within those 36 characters to stay apart.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("grid-") + QString::fromLatin1(info->name()).left(36);
        connection.open(testsupport::paramsFor(testsupport::demoDatabase(name)));
        // The trailing slash lets later code append a file name directly, as folder +
        // "TCEMSPARAM.INI" does in the appropriation test.
        folder = testsupport::tempDir(name) + QLatin1Char('/');
        fixture::writeDemoStandardFiles(folder);
        // The services point at dataModule, a member of the fixture, so the composition must not
        // outlive it; composition is declared last, so it is destroyed first.
        ProgramServices services;
        services.dataModule = &dataModule;
        services.programFolder = folder;
        // The lambda reads folder on each call, so it sees the value set just above rather than a
        // copy.
        services.dataFolder = [this] { return folder; };
        services.standardFilesFolder = [this] { return folder; };
        composition = std::make_unique<ProgramComposition>(std::move(services));
    }

    QList<QList<Value>> rows(const QString& sql, const QList<Value>& params = {})
    {
        // The read goes through the windows' own connection, so a check sees exactly what their
        // saves left in the database.
        return regtest::queryRows(connection, sql, params);
    }

    // The texts of one column of a grid, top to bottom.
    static QStringList column(QTableView* grid, int c)
    {
        QStringList texts;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->model()->index(r, c).data().toString();
        return texts;
    }

    // Returns -1 when the text is not in the column (QStringList::indexOf), which makes a later
    // index(-1, c) invalid.
    static int rowOf(QTableView* grid, int c, const QString& text)
    {
        return int(column(grid, c).indexOf(text));
    }

    // Types into a cell key by key, as the user does: the first key opens its
    // editor over the whole text (F2 and a backspace empty it). The editor
    // stays open.
    static QLineEdit* typeInCell(QTableView* grid, const QModelIndex& cell, const QString& text)
    {
        // The grid must hold focus and the current cell before keys are sent, or the keys never
        // reach the cell.
        grid->setFocus();
        grid->setCurrentIndex(cell);
        if (text.isEmpty()) {
            // With no text to type, F2 opens the editor over the cell's current text, which the
            // selection and backspace below then empty.
            QTest::keyClick(grid, Qt::Key_F2);
        } else {
            // The first character both opens the editor and becomes its first character; the rest
            // is typed into the editor itself.
            QTest::keyClicks(grid, text.left(1));
        }
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // No line editor took focus, for example on a read-only cell or in browse mode; callers
        // assert on the null.
        if (!editor)
            return nullptr;
        if (text.isEmpty()) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Backspace);
        }
        QTest::keyClicks(editor, text.mid(1));
        return editor;
    }

    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    // A reference into dataModule, so dataModule must be declared and built before it.
    db::Connection& connection = dataModule.connection;
    QString folder;
    std::unique_ptr<ProgramComposition> composition;
};

// --- organ types ------------------------------------------------------------

TEST_F(GridSettingsWindows, OrganTypePickWorksInEditModeOnlyAndIsSavedOnEveryRowOfTheOrgan)
{
    // A second entity holds the same power and organ: both rows take the type.
    connection.execute(QStringLiteral("INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) "
                                      "VALUES (4, '1', '04', 'SECRETARIA MUNICIPAL DE SAÚDE', '01')"));
    auto form = regtest::openShown<ChainGridWindow>("TFrmTipoOrgao");
    ASSERT_TRUE(form);
    QTableView* grid = form->grid();
    // The organ codes in column 1; there is no "08", so positions are found by code, never by row
    // number.
    EXPECT_EQ(column(grid, 1), QStringList({"01", "02", "03", "04", "05", "06", "07", "09"}));
    const int row = rowOf(grid, 1, QStringLiteral("04"));
    EXPECT_EQ(grid->model()->index(row, 2).data().toString(), QStringLiteral("SECRETARIA MUNICIPAL DE SAÚDE"));
    // The type column (3) is made current so F3 acts on it.
    grid->setCurrentIndex(grid->model()->index(row, 3));

    // Browse mode: F3 opens nothing and the grid does not edit.
    bool pickShown = false;
    // Polls every 5 ms for a modal dialog and rejects it, so a pick that browse mode wrongly
    // opened would be recorded instead of blocking the test in its event loop; qWait(20) gives it
    // about four ticks.
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            pickShown = true;
            modal->reject();
        }
    });
    guard.start();
    QTest::keyClick(grid, Qt::Key_F3);
    QTest::qWait(20);
    guard.stop();
    EXPECT_FALSE(pickShown);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(row, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(form->pickHint()->isVisibleTo(form.get()));

    // "Alterar" enters edit mode: the hint shows, "Fechar" turns into "Cancelar", the type column
    // becomes editable and the code column stays read-only.
    form->button(QStringLiteral("BtnAlterar"))->click();
    EXPECT_TRUE(form->pickHint()->isVisibleTo(form.get()));
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Cancela&r"));
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(row, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(row, 1)) & Qt::ItemIsEditable);

    // A cancelled pick leaves the type; a chosen row writes its code.
    QString heading;
    // The handler must be registered before F3, because the pick runs modally inside that key
    // press and the test resumes only after the handler closes it.
    testui::whenModalShown([&](QWidget* modal) {
        auto* pick = qobject_cast<reg::pick::PickWindow*>(modal);
        ASSERT_TRUE(pick);
        heading = pick->config().heading;
        pick->reject();
    });
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(heading, QStringLiteral("T.I. TIPO DE ORGÃO"));
    // A rejected pick leaves the stored type, which the grid shows as the integer "1" and not
    // "01".
    EXPECT_EQ(grid->model()->index(row, 3).data().toString(), QStringLiteral("1"));

    testui::whenModalShown([&](QWidget* modal) {
        auto* pick = qobject_cast<reg::pick::PickWindow*>(modal);
        ASSERT_TRUE(pick);
        pick->grid()->setCurrentIndex(pick->grid()->model()->index(8, 0));   // "09" Fundo Municipal
        pick->accept();
    });
    QTest::keyClick(grid, Qt::Key_F3);
    // Picking "09" writes the integer 9.
    EXPECT_EQ(grid->model()->index(row, 3).data().toString(), QStringLiteral("9"));

    // The confirmation must give exactly one information message, leave edit mode and close its
    // transaction.
    form->button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    EXPECT_FALSE(form->isEditing());
    EXPECT_FALSE(connection.inTransaction());
    // Both entities that hold power 1 and organ 04 (1 and 4) take the new type 9, while organ 05
    // keeps its type 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT EMPRESA, CODAUDESP FROM TABORGAO WHERE PODER = '1' AND ORGAO = '04' "
                                  "ORDER BY EMPRESA")),
              (QList<QList<Value>>{{Value(1), Value(9)}, {Value(4), Value(9)}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT CODAUDESP FROM TABORGAO WHERE ORGAO = '05'")),
              (QList<QList<Value>>{{Value(1)}}));
}

// A type typed into "Tipo" must be a code of TIPO_ORGAO.XML: any other is
// refused naming the column and F3, also when "Confirmar" finds it still
// being edited, and nothing of it is saved; an emptied cell stays allowed.
TEST_F(GridSettingsWindows, ATypedOrganTypeMustBeACodeOfTheStandardFile)
{
    const testui::FittedScreen screen;
    auto form = regtest::openShown<ChainGridWindow>("TFrmTipoOrgao");
    ASSERT_TRUE(form);
    // The window must be active so typed keys reach the focused widget and
    // QApplication::focusWidget finds the cell editor.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTableView* grid = form->grid();
    const QModelIndex type = grid->model()->index(rowOf(grid, 1, QStringLiteral("04")), 3);
    const QModelIndex other = grid->model()->index(rowOf(grid, 1, QStringLiteral("05")), 3);
    // The shown text before any typing; every refused entry must leave the cell showing exactly
    // this.
    const QString stored = type.data().toString();
    const QString typeOf04 = QStringLiteral("SELECT DISTINCT CODAUDESP FROM TABORGAO WHERE PODER = '1' AND ORGAO = '04'");
    const auto before = rows(typeOf04);
    form->button(QStringLiteral("BtnAlterar"))->click();
    // The refusal uses "\r" as its line break.
    const QString refusal = QStringLiteral("Código Inválido no Campo Tipo!\rPressione F3 para consultar os códigos válidos.");

    // The type is an integer: "1" is the code "01", "010" the code 10, none of the file's.
    for (const char* typed : {"abc", "123", "10", "010"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        QLineEdit* editor = typeInCell(grid, type, QString::fromLatin1(typed));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the cell only after the key event is handled, so the message exists
        // only after this.
        QApplication::processEvents();   // the grid takes the cell once the key is handled
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, refusal);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(type.data().toString(), stored);
    }
    // No refused entry reached the record set.
    EXPECT_EQ(form->data().changeCount(), 0);

    messages.clear();
    // The editor is left open with "abc", so "Confirmar" has to check the cell still being edited;
    // it refuses, stays in edit mode and writes nothing.
    ASSERT_TRUE(typeInCell(grid, type, QStringLiteral("abc")));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, refusal);
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(rows(typeOf04), before);

    messages.clear();
    // "05" is a code of the file and is taken without a message.
    QLineEdit* editor = typeInCell(grid, type, QStringLiteral("05"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // Emptying organ 05's type is allowed and shows an empty cell.
    editor = typeInCell(grid, other, QString());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(other.data().toString(), QString());
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    // DISTINCT folds both entities of organ 04 into a single row holding 5.
    EXPECT_EQ(rows(typeOf04), (QList<QList<Value>>{{Value(5)}}));
}

TEST_F(GridSettingsWindows, CancellingEditModeRestoresEveryChangedOrganType)
{
    auto form = regtest::openShown<ChainGridWindow>("TFrmTipoOrgao");
    ASSERT_TRUE(form);
    QAbstractItemModel* model = form->grid()->model();
    const QStringList stored = column(form->grid(), 3);
    form->button(QStringLiteral("BtnAlterar"))->click();
    // setData on the model stands in for typing; "06" is shown back as "6".
    EXPECT_TRUE(model->setData(model->index(0, 3), QStringLiteral("05")));
    EXPECT_TRUE(model->setData(model->index(3, 3), QStringLiteral("06")));
    EXPECT_EQ(model->index(3, 3).data().toString(), QStringLiteral("6"));

    // In edit mode "Fechar" cancels: the window stays open, leaves edit mode, restores every
    // changed type, drops the pending changes and writes nothing.
    form->button(QStringLiteral("BtnFechar"))->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(form->button(QStringLiteral("BtnFechar"))->text(), QStringLiteral("Fecha&r"));
    EXPECT_EQ(column(form->grid(), 3), stored);
    EXPECT_EQ(form->data().changeCount(), 0);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TABORGAO WHERE CODAUDESP IN ('05', '06')")),
              (QList<QList<Value>>{{Value(0)}}));
    EXPECT_EQ(messages.count(), 0);

    // In browse mode the button closes the window.
    form->button(QStringLiteral("BtnFechar"))->click();
    EXPECT_FALSE(form->isVisible());
}

// A change the database refuses is told as the error it is, in the error
// box and not as an information, and nothing is kept.
TEST_F(GridSettingsWindows, ARefusedOrganTypeChangeIsToldAsAnError)
{
    // A trigger that raises on every update of TABORGAO makes any save of this window fail at the
    // database.
    connection.execute(QStringLiteral("CREATE EXCEPTION ORGAO_REFUSED 'refused'"));
    connection.execute(QStringLiteral("CREATE TRIGGER ORGAO_REFUSE FOR TABORGAO BEFORE UPDATE POSITION 10 AS BEGIN "
                                      "EXCEPTION ORGAO_REFUSED; END"));
    auto form = regtest::openShown<ChainGridWindow>("TFrmTipoOrgao");
    ASSERT_TRUE(form);
    form->button(QStringLiteral("BtnAlterar"))->click();
    QAbstractItemModel* model = form->grid()->model();
    ASSERT_TRUE(model->setData(model->index(0, 3), QStringLiteral("05")));
    messages.clear();
    form->button(QStringLiteral("BtnConfirmar"))->click();
    // The refusal may take more than one message; only the last, the window's own, is checked
    // exactly.
    ASSERT_GE(messages.count(), 2);   // the database's refusal, then the window's word on it
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Efetuar a Alteração!!!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    // The window stays in edit mode with its changes so the user can retry, and the transaction is
    // not left open.
    EXPECT_TRUE(form->isEditing());
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TABORGAO WHERE CODAUDESP = '05'")),
              (QList<QList<Value>>{{Value(0)}}));
}

// --- budget-unit laws -------------------------------------------------------

TEST_F(GridSettingsWindows, UnitLawsListOnlyUnitsOfTheOrdinaryBudgetAndSaveTheLaw)
{
    // The demo data must hold unit 9801 marked EXTRA = 'S', or its absence below would prove
    // nothing.
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE CODLO = '9801' AND EXTRA = 'S'")).value(0).value(0).asInt() > 0, true);
    auto form = regtest::openShown<ChainGridWindow>("TFrmUnidOrc");
    ASSERT_TRUE(form);
    const QStringList units = column(form->grid(), 0);
    EXPECT_FALSE(units.contains(QStringLiteral("9801")));
    ASSERT_TRUE(units.contains(QStringLiteral("0401")));
    // This window has no pick column, so its hint stays hidden.
    EXPECT_FALSE(form->pickHint()->isVisibleTo(form.get()));

    const int row = int(units.indexOf(QStringLiteral("0401")));
    form->button(QStringLiteral("BtnAlterar"))->click();
    QAbstractItemModel* model = form->grid()->model();
    // The unit column (1) stays read-only in edit mode; column 2 is the law number and 3 its date.
    EXPECT_FALSE(model->flags(model->index(row, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(row, 2), QStringLiteral("1777")));
    // The date is typed day first: "02/03/2015" is saved as 2 March 2015.
    EXPECT_TRUE(model->setData(model->index(row, 3), QStringLiteral("02/03/2015")));
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT LEI_NUMERO, DT_LEI FROM TABUNIDADE WHERE CODLO = '0401'")),
              (QList<QList<Value>>{{Value(1777), Value(QDate(2015, 3, 2))}}));
}

// "Lei" is the number of the unit's law: typed text that is no integer the
// column can hold is refused as the user leaves the cell, nothing of it is
// kept, and a number is saved as typed.
TEST_F(GridSettingsWindows, TheUnitLawTakesOnlyAnIntegerNumber)
{
    const testui::FittedScreen screen;
    auto form = regtest::openShown<ChainGridWindow>("TFrmUnidOrc");
    ASSERT_TRUE(form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTableView* grid = form->grid();
    const int row = rowOf(grid, 0, QStringLiteral("0401"));
    ASSERT_GE(row, 0);
    const QModelIndex law = grid->model()->index(row, 2);
    const QString lawOf0401 = QStringLiteral("SELECT LEI_NUMERO FROM TABUNIDADE WHERE CODLO = '0401'");
    const auto before = rows(lawOf0401);
    const QString shown = law.data().toString();
    form->button(QStringLiteral("BtnAlterar"))->click();

    // Text, mixed text, a decimal, an eleven-digit number, a negative and zero are all refused, so
    // only a positive integer passes.
    for (const char* typed : {"abc", "12a", "1.5", "99999999999", "-5", "0"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        QLineEdit* editor = typeInCell(grid, law, QString::fromLatin1(typed));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Valor Inválido no Campo Lei!"));
        EXPECT_EQ(law.data().toString(), shown);
    }
    EXPECT_EQ(form->data().changeCount(), 0);

    messages.clear();
    QLineEdit* editor = typeInCell(grid, law, QStringLiteral("2041"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);
    // An accepted number stays in the grid until "Confirmar"; the database still holds the old
    // law.
    EXPECT_EQ(rows(lawOf0401), before);
    form->button(QStringLiteral("BtnConfirmar"))->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    EXPECT_EQ(rows(lawOf0401), (QList<QList<Value>>{{Value(2041)}}));
}

TEST_F(GridSettingsWindows, ChangingAnEmptyUnitListIsRefused)
{
    // Marking every unit as extra budget leaves the list empty.
    connection.execute(QStringLiteral("UPDATE DESDIS SET EXTRA = 'S'"));
    auto form = regtest::openShown<ChainGridWindow>("TFrmUnidOrc");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->grid()->model()->rowCount(), 0);
    // "Alterar" on an empty list is refused with a message, and the window stays in browse mode.
    form->button(QStringLiteral("BtnAlterar"))->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Não existem registros para alterar!!!"));
    EXPECT_FALSE(form->isEditing());
}

// --- appropriation kinds ----------------------------------------------------

TEST_F(GridSettingsWindows, AppropriationListFollowsTheEntityAndTheMonth)
{
    // entityItem is the combo index, so entity number is index + 1; monthItem is 0-based, and both
    // -1 and 12 mean no month filter. For Case{2, 4} the combo shows "0003 - …" and only May 2015
    // entries are listed.
    struct Case {
        int entityItem;
        int monthItem;   // -1: no month
    };
    for (const Case& c : {Case{2, 4}, Case{0, 10}, Case{0, 12}, Case{1, -1}}) {
        SCOPED_TRACE(c.monthItem);
        // The window reads its starting entity and month from TCEMSPARAM.INI, section VIDIZ, when
        // it opens, so the file is written before each opening.
        IniFile ini(folder + QStringLiteral("TCEMSPARAM.INI"));
        ini.writeInteger(QStringLiteral("VIDIZ"), QStringLiteral("COMBOTIPOENT"), c.entityItem);
        ini.writeInteger(QStringLiteral("VIDIZ"), QStringLiteral("COMBOMES"), c.monthItem);
        auto form = regtest::openShown<AppropriationKindsWindow>("TFrmDotacao");
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->entityCombo()->isEnabled());
        const int entity = c.entityItem + 1;
        // arg pads the entity to four digits with zeros: 3 becomes "0003".
        EXPECT_TRUE(form->entityCombo()->currentText().startsWith(QStringLiteral("%1 - ").arg(entity, 4, 10, QLatin1Char('0'))));
        const bool anyMonth = c.monthItem < 0 || c.monthItem > 11;
        // The expected rows are the entity's 2015 entries in DESALD, found through DESDIS by
        // FICHA, narrowed to one month when one is chosen.
        QString sql = QStringLiteral("SELECT A.FICHA, A.VALOR FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                     "WHERE B.EMPRESA = ? AND EXTRACT(YEAR FROM A.DTLAN) = 2015");
        QList<Value> params{Value(entity)};
        if (!anyMonth) {
            sql += QStringLiteral(" AND EXTRACT(MONTH FROM A.DTLAN) = ?");
            params << Value(c.monthItem + 1);
        }
        const auto expected = rows(sql, params);
        // An empty expectation would make the row count check pass for nothing.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(form->grid()->model()->rowCount(), expected.size());
        data::RecordSet& changes = form->changes();
        // Every listed record must fall in 2015 and, when a month is chosen, in that month.
        for (int r = 0; r < changes.recordCount(); ++r) {
            const QDate date = changes.value(r, QStringLiteral("DTLAN")).asDate();
            if (!anyMonth) {
                EXPECT_EQ(date.month(), c.monthItem + 1);
            }
            EXPECT_EQ(date.year(), 2015);
        }
    }
    // A change of the month builds the list again.
    auto form = regtest::openShown<AppropriationKindsWindow>("TFrmDotacao");
    // The INI still holds the last case, entity 2 with no month, so this window lists all months
    // and a chosen month must list fewer rows.
    const int before = form->grid()->model()->rowCount();
    form->monthCombo()->setCurrentIndex(4);
    EXPECT_GT(form->grid()->model()->rowCount(), 0);
    EXPECT_LT(form->grid()->model()->rowCount(), before);
}

TEST_F(GridSettingsWindows, AppropriationKindsAreSavedFromTheirPickLists)
{
    auto form = regtest::openShown<AppropriationKindsWindow>("TFrmDotacao");
    ASSERT_TRUE(form);
    QAbstractItemModel* model = form->grid()->model();
    ASSERT_GT(model->rowCount(), 0);
    // Column 7 (VALOR) stays read-only.
    EXPECT_FALSE(model->flags(model->index(0, 7)) & Qt::ItemIsEditable);   // VALOR
    // The entry number identifies the row for the check after saving.
    const Value entryNumber = form->changes().value(0, QStringLiteral("NLANC"));
    ASSERT_FALSE(entryNumber.isNull());

    QTableView* grid = form->grid();
    const QModelIndex kind = model->index(0, 9);
    grid->setCurrentIndex(kind);
    // Opening the kind cell gives a combo with six kinds; item 5 is kind 6, stored as its whole
    // text, dash included.
    grid->edit(kind);
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(5), QStringLiteral("6–Anulação decorrente de alteração do detalh. da despesa"));
    combo->setCurrentIndex(5);
    // "Gravar" must commit the combo still open in the cell before saving.
    form->saveButton()->click();   // the cell is still being edited
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT TIPO_MS FROM DESALD WHERE NLANC = ?"), {entryNumber}),
              (QList<QList<Value>>{{Value("6–Anulação decorrente de alteração do detalh. da despesa")}}));
}

// Enter in the appropriation grid never presses "Gravar": on a cell that
// cannot be edited it moves to the row below, on a kind it opens the kind's
// list; nor does Enter in a combo above the grid. Nothing is written.
TEST_F(GridSettingsWindows, EnterInTheAppropriationWindowMovesOnAndNeverSaves)
{
    auto form = regtest::openShown<AppropriationKindsWindow>("TFrmDotacao");
    ASSERT_TRUE(form);
    QTableView* grid = form->grid();
    QAbstractItemModel* model = grid->model();
    ASSERT_GT(model->rowCount(), 2);
    const QString all = QStringLiteral("SELECT NLANC, TIPO_MS, TIPO_RECURSO FROM DESALD ORDER BY NLANC");
    const auto before = rows(all);
    constexpr int amount = 7;   // VALOR
    constexpr int changeKind = 9;

    grid->setFocus();
    // Return and keypad Enter on the read-only amount column move down one row each, from row 0 to
    // 1 to 2, and open no editor.
    grid->setCurrentIndex(model->index(0, amount));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model->index(1, amount));
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(grid->currentIndex(), model->index(2, amount));
    EXPECT_FALSE(testui::openCellEditor(grid));

    grid->setCurrentIndex(model->index(0, changeKind));
    // Return on a kind cell opens its combo; Escape closes it without a change.
    QTest::keyClick(grid, Qt::Key_Return);
    auto* list = qobject_cast<QComboBox*>(testui::openCellEditor(grid));
    ASSERT_TRUE(list);
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();

    // Return in the month combo must not press the window's default button.
    QTest::keyClick(form->monthCombo(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);
    // No pending change, no open transaction and no row of DESALD differ from before.
    EXPECT_EQ(form->changes().changeCount(), 0);
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rows(all), before);
}

// A save with nothing changed writes nothing and says so; a success is said
// only for what was written.
TEST_F(GridSettingsWindows, ASaveWithNothingChangedSaysSoAndNotSuccess)
{
    // Each case names a window and how to save in it; the unit window needs "Alterar" before
    // "Confirmar".
    struct Case {
        const char* window;
        std::function<void(QDialog*)> save;
    };
    const Case cases[] = {
        {"TFrmDotacao", [](QDialog* w) { static_cast<AppropriationKindsWindow*>(w)->saveButton()->click(); }},
        {"TFrmCadastroGeral", [](QDialog* w) { static_cast<CreditorsWindow*>(w)->saveButton()->click(); }},
        {"TFrmUnidOrc",
         [](QDialog* w) {
             auto* units = static_cast<ChainGridWindow*>(w);
             units->button(QStringLiteral("BtnAlterar"))->click();
             units->button(QStringLiteral("BtnConfirmar"))->click();
             // A confirmation with nothing changed still leaves edit mode.
             EXPECT_FALSE(units->isEditing());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto form = regtest::openShown<QDialog>(c.window);
        ASSERT_TRUE(form);
        messages.clear();
        c.save(form.get());
        // Each save with nothing changed gives exactly one warning with an empty caption and opens
        // no transaction.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Nenhum registro a ser salvo!"));
        EXPECT_TRUE(messages.last().caption.isEmpty());
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_FALSE(connection.inTransaction());
    }
}

// --- creditors --------------------------------------------------------------

TEST_F(GridSettingsWindows, CreditorFiltersSearchTheChosenColumnWithAnyText)
{
    // The new creditor has an apostrophe and an accent in its name, code 9001, identification
    // 12345678901 and ENVIADO_TCE 'S'.
    connection.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, ENVIADO_TCE) "
                                      "VALUES (9001, 'Padaria D''Ávila', '12345678901', 'S')"));
    const int all = int(rows(QStringLiteral("SELECT COUNT(*) FROM DESFOR")).value(0).value(0).asInt());
    // Counts the rows whose situation contains "N", the same match the "Situacao" filter must
    // make.
    const int sentOrNo = int(rows(QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE ENVIADO_TCE LIKE '%N%'"))
                                 .value(0).value(0).asInt());
    ASSERT_GT(sentOrNo, 0);
    auto form = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(form);
    // No filter column is chosen when the window opens, and every creditor is listed.
    EXPECT_EQ(form->filterColumn()->currentIndex(), -1);
    EXPECT_EQ(form->grid()->model()->rowCount(), all);

    struct Case {
        const char* item;
        QString text;
        int expected;
    };
    // Each filter replaces the one before: an empty "Situacao" lists all again; "900" finds 9001
    // and "45678" finds 12345678901 inside their text, each matching only the new creditor in the
    // demo data.
    const QList<Case> cases = {
        {"Situacao", QStringLiteral("N"), sentOrNo},
        {"Situacao", QString(), all},
        {"Nome", QStringLiteral("D'Ávila"), 1},
        {"Codigo", QStringLiteral("900"), 1},
        {"Identificacao", QStringLiteral("45678"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        form->filterColumn()->setCurrentText(QString::fromLatin1(c.item));
        form->filterText()->setText(c.text);
        form->filterButton()->click();
        EXPECT_EQ(form->grid()->model()->rowCount(), c.expected);
    }
    // After the last filter only the new creditor is left, its name shown with the apostrophe as
    // stored.
    EXPECT_EQ(form->grid()->model()->index(0, 0).data().toString(), QStringLiteral("Padaria D'Ávila"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(GridSettingsWindows, GravarSavesTheCellStillBeingEditedAndKeepsTheFilter)
{
    auto form = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(form);
    form->filterColumn()->setCurrentText(QStringLiteral("Codigo"));
    // Code filter "1" must list more than one creditor so the count after saving shows the filter
    // was kept.
    form->filterText()->setText(QStringLiteral("1"));
    form->filterButton()->click();
    const int listed = form->grid()->model()->rowCount();
    ASSERT_GT(listed, 1);
    const Value codif = form->creditors().value(0, QStringLiteral("CODIF"));

    QTableView* grid = form->grid();
    const QModelIndex name = grid->model()->index(0, 0);
    grid->setCurrentIndex(name);
    grid->edit(name);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // The editor is left open with the new name; "Gravar" must take it from the open cell.
    editor->setText(QStringLiteral("Fornecedor Renomeado"));
    form->saveButton()->click();

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_TRUE(messages.last().caption.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT NOME FROM DESFOR WHERE CODIF = ?"), {codif}),
              (QList<QList<Value>>{{Value("Fornecedor Renomeado")}}));
    // After the save the same filtered rows are listed and nothing is pending.
    EXPECT_EQ(form->grid()->model()->rowCount(), listed);
    EXPECT_EQ(form->creditors().changeCount(), 0);
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(GridSettingsWindows, ARefusedCreditorIsRolledBackWithItsMessage)
{
    auto form = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(form);
    data::RecordSet& creditors = form->creditors();
    ASSERT_GT(creditors.recordCount(), 2);
    const Value first = creditors.value(0, QStringLiteral("CODIF"));
    const Value second = creditors.value(1, QStringLiteral("CODIF"));
    QAbstractItemModel* model = form->grid()->model();
    // Column 2 is the identification (INSMF) and column 1 the code.
    EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("99999999999")));
    // The second creditor takes the first one's code: the key refuses it.
    EXPECT_TRUE(model->setData(model->index(1, 1), first.asText()));
    form->saveButton()->click();

    ASSERT_GE(messages.count(), 2);
    // The refusal as the grid shows the key: its heading and the code typed.
    EXPECT_EQ(messages.shown().at(messages.count() - 2).text,
              QStringLiteral("Já existe um registro com o campo \"Código\" igual a %1. Informe outro valor.")
                  .arg(first.asText()));
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_FALSE(connection.inTransaction());
    // Both edits stay pending in the grid after the rollback.
    EXPECT_EQ(creditors.changeCount(), 2);   // the edits stay in the grid
    // One row only: the second creditor still has its code and no creditor took the new
    // identification, so the first edit was rolled back too.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DESFOR WHERE INSMF = '99999999999' OR CODIF = ?"), {second}),
              (QList<QList<Value>>{{Value(1)}}));
}

// A code emptied on a way the grid does not check reaches the database: its
// refusal is said in Portuguese, naming the column as the grid heads it.
TEST_F(GridSettingsWindows, ACreditorCodeRefusedEmptyByTheDatabaseIsNamedByItsHeading)
{
    auto form = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(form);
    data::RecordSet& creditors = form->creditors();
    ASSERT_GT(creditors.recordCount(), 0);
    // Editing the record set directly skips the grid's own checks, so the empty code reaches the
    // database.
    creditors.setRecNo(1);
    creditors.edit();
    creditors.setValue(QStringLiteral("CODIF"), Value());
    creditors.post();
    form->saveButton()->click();

    // Exactly two messages: the database's refusal naming "Código", then the window's save error.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown().at(0).text, QStringLiteral("O campo \"Código\" não pode ficar vazio."));
    EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.shown().at(1).text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_FALSE(connection.inTransaction());
    // The emptied code stays as the one pending change.
    EXPECT_EQ(creditors.changeCount(), 1);
}

} // namespace
