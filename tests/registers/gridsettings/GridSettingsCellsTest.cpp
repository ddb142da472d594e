#include "platform/ui/WindowRegistry.h"
#include "registers/gridsettings/GridSettings.h"
#include "tests/platform/ui/CellTyping.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/InSight.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>

using reg::gridsettings::ChainGridWindow;
using reg::gridsettings::CreditorsWindow;

namespace {

// The grid settings windows opened through the program's composition over
// the demo municipality, typed into cell by cell as the user does.
class GridSettingsCells : public regtest::DemoWindowTest {
protected:
    void SetUp() override { openDemo({.prefix = QStringLiteral("cells-")}); }

    Value storedLawDate(const QString& unit)
    {
        return scalar(QStringLiteral("SELECT DT_LEI FROM TABUNIDADE WHERE CODLO = ?"), {Value(unit)});
    }
};

constexpr int unitColumn = 0;
constexpr int lawColumn = 2;
constexpr int lawDateColumn = 3;

// 07.00: a date typed into "Data da Lei", with or without slashes, is kept as
// typed or refused with a warning; never a day brought into its month or the
// old date's month and year kept, and "Confirmar" saves only what was kept.
TEST_F(GridSettingsCells, UnitLawDatesAreKeptAsTypedOrRefused)
{
    struct Case {
        const char* keys;     // empty: the cell is cleared
        QDate kept;           // null: the cell keeps its date (refused) or is emptied
        bool refused;
    };
    const Case cases[] = {
        {"31022015", {}, true},
        {"20/03/2014", QDate(2014, 3, 20), false},
        {"20032014", QDate(2014, 3, 20), false},
        {"2003201", {}, true},   // the year not typed whole
        {"29/02/2016", QDate(2016, 2, 29), false},
        {"", {}, false},
    };
    auto form = regtest::openShown<ChainGridWindow>("TFrmUnidOrc");
    ASSERT_TRUE(form);
    QTableView* grid = form->grid();
    QAbstractItemModel* model = grid->model();
    ASSERT_GE(model->rowCount(), int(std::size(cases)));
    form->button(QStringLiteral("BtnAlterar"))->click();
    ASSERT_TRUE(form->isEditing());

    QList<Value> expected;
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.keys);
        const QString unit = model->index(row, unitColumn).data().toString();
        const Value before = storedLawDate(unit);
        ASSERT_FALSE(before.isNull()) << unit.toStdString();
        const QModelIndex cell = model->index(row, lawDateColumn);
        messages.clear();
        const QString keys = QString::fromLatin1(c.keys);
        ASSERT_TRUE(keys.isEmpty() ? testui::clearCell(grid, cell) : testui::typeIntoCell(grid, cell, keys));
        if (c.refused) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("Data Inválida no Campo Data da Lei!"));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
            EXPECT_EQ(cell.data().toString(), before.asDate().toString(QStringLiteral("dd/MM/yyyy")));
            expected << before;
        } else {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(cell.data().toString(), c.kept.toString(QStringLiteral("dd/MM/yyyy")));
            expected << (c.kept.isValid() ? Value(c.kept) : Value());
        }
    }

    messages.clear();
    form->button(QStringLiteral("BtnConfirmar"))->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração efetuada com Sucesso!!!"));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].keys);
        EXPECT_EQ(storedLawDate(model->index(row, unitColumn).data().toString()), expected[row]);
    }
}

// A refusal names the column by the grid's heading, not by the table's column.
TEST_F(GridSettingsCells, RefusalsNameTheColumnAsTheGridHeadsIt)
{
    auto units = regtest::openShown<ChainGridWindow>("TFrmUnidOrc");
    ASSERT_TRUE(units);
    units->button(QStringLiteral("BtnAlterar"))->click();
    const QModelIndex law = units->grid()->model()->index(0, lawColumn);
    const QString lawBefore = law.data().toString();
    ASSERT_TRUE(testui::typeIntoCell(units->grid(), law, QString(21, QLatin1Char('1'))));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Valor Inválido no Campo Lei!"));
    EXPECT_EQ(law.data().toString(), lawBefore);
    units->button(QStringLiteral("BtnFechar"))->click();
    units.reset();

    auto creditors = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(creditors);
    QTableView* grid = creditors->grid();
    ASSERT_GT(grid->model()->rowCount(), 0);
    struct Case {
        int column;
        QString keys;
        QString message;
    };
    const Case cases[] = {
        {0, QString(51, QLatin1Char('N')), QStringLiteral("Texto Inválido no Campo Nome!\rInforme no máximo 50 caracteres.")},
        {1, QStringLiteral("abc"), QStringLiteral("Valor Inválido no Campo Código!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        messages.clear();
        const QModelIndex cell = grid->model()->index(0, c.column);
        const QString before = cell.data().toString();
        ASSERT_TRUE(testui::typeIntoCell(grid, cell, c.keys));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(cell.data().toString(), before);
    }
    EXPECT_EQ(creditors->creditors().changeCount(), 0);
}

// "Código" must have a value: emptied as the user does (F2, Ctrl+A,
// Backspace, Tab) it is refused in the cell, naming its heading, and keeps
// its code; "Gravar" then has nothing to refuse, and nothing to save.
TEST_F(GridSettingsCells, AnEmptiedCreditorCodeIsRefusedInTheCell)
{
    auto creditors = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(creditors);
    creditors->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(creditors.get()));
    QTableView* grid = creditors->grid();
    const QModelIndex code = grid->model()->index(0, 1);
    const QString before = code.data().toString();
    ASSERT_FALSE(before.isEmpty());
    grid->setFocus();
    grid->setCurrentIndex(code);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = testui::openCellEditor(grid);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("O campo \"Código\" não pode ficar vazio."));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(code.data().toString(), before);
    EXPECT_EQ(creditors->creditors().changeCount(), 0);

    messages.clear();
    creditors->saveButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Nenhum registro a ser salvo!"));
}

// A name as long as "Nome" takes (50 letters), saved, does not widen it past the window: on a laptop
// screen every column of the list and the buttons stay in sight.
TEST_F(GridSettingsCells, ASavedLongCreditorNameKeepsEveryColumnInSight)
{
    const testui::FittedScreen screen;
    auto creditors = regtest::openShown<CreditorsWindow>("TFrmCadastroGeral");
    ASSERT_TRUE(creditors);
    QTableView* grid = creditors->grid();
    ASSERT_TRUE(testui::typeIntoCell(grid, grid->model()->index(0, 0), QString(50, QLatin1Char('W'))));
    creditors->saveButton()->click();
    ASSERT_EQ(messages.last().text, QStringLiteral("Salvo com sucesso!"));
    QApplication::processEvents();

    const int columns = grid->model()->columnCount();
    ASSERT_EQ(columns, 4);
    for (int c = 0; c < columns; ++c) {
        SCOPED_TRACE(grid->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(grid->columnViewportPosition(c), 0);
        EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width());
    }
    EXPECT_TRUE(testui::wholeInSight(creditors->saveButton(), creditors.get()));
    EXPECT_TRUE(testui::wholeInSight(creditors->closeButton(), creditors.get()));
    EXPECT_TRUE(creditors->frameGeometry().width() <= testui::laptopArea.width());
}

} // namespace
