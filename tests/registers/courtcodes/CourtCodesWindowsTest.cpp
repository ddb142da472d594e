// The revenue configuration with its court revenue search, and the asset
// write-off types with their modality list, over the demo municipality.
#include "fixtures/generator/RevenueChart.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/data/Packet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Colors.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/courtcodes/CourtCodes.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using reg::courtcodes::CourtRevenueSearchWindow;
using reg::courtcodes::RevenueSettingsWindow;
using reg::courtcodes::WriteOffModalityList;
using reg::courtcodes::WriteOffTypesWindow;

namespace {

// Each test gets its own demo database and temporary folder, both named after the test. The
// scripted message service records every message the windows show, so tests can count and read
// them with count(), last() and clear().
class CourtCodesWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name is "codes-" plus at most 36 characters of the test name, so it is never longer
        // than 42 characters. Each test's database and folder are therefore kept apart from those
        // of every other test.
        const QString name = QStringLiteral("codes-") + QString::fromLatin1(info->name()).left(36);
        // The connection opens before any file is written, so a failed ASSERT_TRUE at the end of
        // SetUp still leaves an open database for the test body.
        connection.open(testsupport::paramsFor(testsupport::demoDatabase(name)));
        root = testsupport::tempDir(name) + QLatin1Char('/');
        standard = root + QStringLiteral("TABDEF/MT/");
        // mkpath also creates TABDEF, so the table definition files written one line below find
        // their folder.
        QDir().mkpath(standard);
        fixture::writeDemoStandardFiles(standard);
        fixture::writeDemoTableDefinitionFiles(root + QStringLiteral("TABDEF/"));
        // The search tests compare what the search window lists with this same packet. So this
        // file, under the standard folder, is where the court revenue codes come from. It is
        // written after the demo standard files, so its content is what the folder ends up
        // holding.
        QFile file(standard + QStringLiteral("ESPECIFICACAO_RECEITA.XML"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixture::courtRevenueCodesPacket());
    }

    // The windows receive a function rather than a string and ask it for the folder. The lambda
    // captures this, so it must not be called after the fixture is destroyed.
    std::function<QString()> standardFolder()
    {
        return [this] { return standard; };
    }

    // The window is shown before it is returned. Messages raised while it opens, such as the
    // missing-deductions notice, are already in messages when the test looks.
    std::unique_ptr<RevenueSettingsWindow> openRevenues()
    {
        auto window = std::make_unique<RevenueSettingsWindow>(connection, standardFolder());
        window->show();
        return window;
    }

    // Only a null QString, the default, falls back to root + "TABDEF/". An explicit path, like the
    // missing "nowhere/" folder in the last write-off test, is passed on unchanged.
    std::unique_ptr<WriteOffTypesWindow> openWriteOffs(const QString& tableDefinitions = {})
    {
        auto window = std::make_unique<WriteOffTypesWindow>(
            connection, standardFolder(), tableDefinitions.isNull() ? root + QStringLiteral("TABDEF/") : tableDefinitions);
        window->show();
        return window;
    }

    // Each query result is a list of rows, and each row is a list of Values. Tests read single
    // cells with value(0).value(0), which yields a default Value when no row came back.
    QList<QList<Value>> rows(const QString& sql, const QList<Value>& params = {})
    {
        return regtest::queryRows(connection, sql, params);
    }

    // Moves the record set to the row whose column holds the text.
    static void goTo(data::RecordSet& rs, const QString& field, const QString& text)
    {
        // The failure message carries the text searched for, so a missing code names itself in the
        // test output.
        ASSERT_TRUE(rs.locate(field, {Value(text)})) << text.toStdString();
    }

    // Questions are answered as a confirming user would. Every message is kept in order for
    // count(), last() and clear().
    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    // Members are destroyed in reverse order, so scope goes before messages and never refers to a
    // service that is already gone.
    msg::ScopedService scope{messages};
    db::Connection connection;
    QString root;
    QString standard;

    // Types key by key into the grid's cell: the first key opens its editor,
    // which takes the rest. The editor, or null when none opened.
    static QLineEdit* typeIntoCell(QTableView* grid, const QModelIndex& cell, const QString& text)
    {
        // The grid needs focus and a current cell before the first key. Otherwise the key would
        // not start an edit in the right cell.
        grid->setFocus();
        grid->setCurrentIndex(cell);
        // Only the first character goes to the grid, where it starts the editor and becomes its
        // first character. For "05", the "0" opens the editor and the "5" is then typed into it.
        QTest::keyClicks(grid, text.left(1));
        // The editor is found through the application's focus widget. So the window must be
        // active, which is why the tests that type into cells first wait for activation. If the
        // focused widget is not a QLineEdit, the rest is not typed and null is returned.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
};

// --- revenue configuration --------------------------------------------------

TEST_F(CourtCodesWindows, DeductionsOpenWithTheirPrefixAndTheOtherListsOnlyShow)
{
    // The revenue window opens with no message. Its deduction list has exactly as many rows as the
    // RECORC_DEDUCOES table.
    auto window = openRevenues();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(window->deductionPrefix(), QStringLiteral("95"));
    EXPECT_EQ(window->deductionsHeading()->text(), QStringLiteral("  Configurar Rúbricas de Receitas de Dedução (95xx)"));
    EXPECT_EQ(window->deductions().recordCount(),
              rows(QStringLiteral("SELECT COUNT(*) FROM RECORC_DEDUCOES")).value(0).value(0).asInt());
    goTo(window->deductions(), QStringLiteral("CODRE"), QStringLiteral("1721.01.02.00"));
    // The name shown for the row is compared with RECTAB's NOMRE for the same CODRE. This checks
    // that the window joins each deduction to its revenue name.
    EXPECT_EQ(window->deductions().value(QStringLiteral("nomre")).asText(),
              rows(QStringLiteral("SELECT NOMRE FROM RECTAB WHERE CODRE = '1721.01.02.00'")).value(0).value(0).asText());
    // The cancellations grid is disabled, but its record set still holds rows: that list is shown,
    // not edited.
    EXPECT_FALSE(window->cancellationsGrid()->isEnabled());
    EXPECT_GT(window->cancellations().recordCount(), 0);
    EXPECT_GT(window->allRevenues().recordCount(), 0);
    EXPECT_TRUE(window->helpLabel()->isVisible());
    // Page 2 hides the help label, and going back to page 0 shows it again. The label therefore
    // follows the current page rather than being set once.
    window->pages()->setCurrentIndex(2);
    EXPECT_FALSE(window->helpLabel()->isVisible());
    window->pages()->setCurrentIndex(0);
    EXPECT_TRUE(window->helpLabel()->isVisible());
}

// Enter in the lists moves to the row below, as in the other settings grids:
// no cell opens for typing, and no button of the window is pressed.
TEST_F(CourtCodesWindows, EnterInTheRevenueListsMovesDownAndPressesNoButton)
{
    auto window = openRevenues();
    for (QTableView* grid : {window->deductionsGrid(), window->allRevenuesGrid()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // Each grid's own page is made current first, so the grid is visible and takes the keys.
        window->pages()->setCurrentWidget(grid->parentWidget());
        const int last = grid->model()->rowCount() - 1;
        // At least two rows are needed, so that a move from row 0 to row 1 can be seen.
        ASSERT_GE(last, 1);
        for (const auto& [key, modifiers] : {std::pair(Qt::Key_Return, Qt::NoModifier),
                                             std::pair(Qt::Key_Enter, Qt::KeypadModifier)}) {
            // Each key starts from the first cell again. Return and keypad Enter are then checked
            // from the same position.
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, key, modifiers);
            EXPECT_EQ(grid->currentIndex().row(), 1);
            EXPECT_EQ(grid->currentIndex().column(), 0);
            EXPECT_TRUE(grid->viewport()->findChildren<QLineEdit*>().isEmpty());   // no cell opened for typing
        }
        // On the last row, Enter neither adds a row nor wraps around: the current row stays the
        // same.
        grid->setCurrentIndex(grid->model()->index(last, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), last);
    }
    // No change was recorded, which shows that Enter put nothing into a cell.
    EXPECT_EQ(window->deductions().changeCount(), 0);
    EXPECT_EQ(messages.count(), 0);   // "Confirmar" would have said there is nothing to save
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CourtCodesWindows, WithoutDeductionsTheWindowSaysSoAndCloses)
{
    // With every deduction row deleted before opening, the window has nothing to configure.
    connection.execute(QStringLiteral("DELETE FROM RECORC_DEDUCOES"));
    auto window = openRevenues();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Receitas de Dedução não configurada no Orçamento."));
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    // QTRY_VERIFY keeps processing events until the window is hidden or the timeout passes. A
    // close that happens later in the event loop still counts.
    QTRY_VERIFY(!window->isVisible());
}

TEST_F(CourtCodesWindows, F3StartsAtTheDeductionsGroupAndItsChoiceIsConfirmed)
{
    auto window = openRevenues();
    goTo(window->deductions(), QStringLiteral("CODRE"), QStringLiteral("1721.01.02.00"));
    QString start, extra, shownText;
    QStringList listed;
    // The runner stands in for showing the search modally. It receives the search window already
    // set up by the revenue window, so the test can read the start text and filter it was given
    // before show() fills the list.
    window->setSearchRunner([&](CourtRevenueSearchWindow& search) {
        start = search.searchStart;
        extra = search.deductionFilter;
        search.show();
        shownText = search.searchEdit()->text();
        data::RecordSet& accounts = search.accounts();
        for (int r = 0; r < accounts.recordCount(); ++r)
            listed << accounts.value(r, QStringLiteral("ESPRC_CODIGO")).asText();
        goTo(accounts, QStringLiteral("ESPRC_CODIGO"), QStringLiteral("9.7.2.1.01.02.00"));
        search.confirmButton()->click();
        return search.result();
    });
    // F3 on the deductions grid runs the search for the current row, "1721.01.02.00".
    QTest::keyClick(window->deductionsGrid(), Qt::Key_F3);

    // For the row "1721.01.02.00", the search starts at "9.7.2.1.". Only the four codes beginning
    // with that text are listed.
    EXPECT_EQ(start, QStringLiteral("9.7.2.1."));
    EXPECT_EQ(extra, QStringLiteral(" ESPRC_CODIGO LIKE '9.7%' "));
    EXPECT_EQ(shownText, start);
    EXPECT_EQ(listed, (QStringList{"9.7.2.1.00.00.00", "9.7.2.1.01.00.00", "9.7.2.1.01.02.00", "9.7.2.1.01.05.00"}));
    // The chosen "9.7.2.1.01.02.00" is written into the row as "9721.01.02.00": the first four
    // single-digit levels are joined, and the dots of the rest are kept.
    EXPECT_EQ(window->deductions().value(QStringLiteral("COD_TCE")).asText(), QStringLiteral("9721.01.02.00"));
    // The choice waits until "Confirmar".
    const QString saved = QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE CODRE = '1721.01.02.00'");
    EXPECT_EQ(rows(saved).value(0).value(0).asText(), QStringLiteral("9517.21.01.02"));
    window->confirmButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    // The save commits or rolls back its own transaction and leaves none open.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rows(saved).value(0).value(0).asText(), QStringLiteral("9721.01.02.00"));

    // Reopened, the code is there; a cancelled search changes nothing.
    window = openRevenues();
    goTo(window->deductions(), QStringLiteral("CODRE"), QStringLiteral("1721.01.02.00"));
    EXPECT_EQ(window->deductions().value(QStringLiteral("COD_TCE")).asText(), QStringLiteral("9721.01.02.00"));
    window->setSearchRunner([](CourtRevenueSearchWindow& search) {
        search.show();
        search.cancelButton()->click();
        return search.result();
    });
    // searchCourtCode runs the same search as F3, here directly. A cancelled dialog's result
    // leaves the row untouched.
    window->searchCourtCode();
    EXPECT_EQ(window->deductions().changeCount(), 0);
}

TEST_F(CourtCodesWindows, DeleteEmptiesOnlyAFilledCodeAndConfirmarSavesIt)
{
    auto window = openRevenues();
    data::RecordSet& deductions = window->deductions();
    goTo(deductions, QStringLiteral("CODRE"), QStringLiteral("1724.01.00.00"));
    // Delete empties only the COD_TCE cell of the current row. It never removes the row, as the
    // unchanged count of 2 shows.
    QTest::keyClick(window->deductionsGrid(), Qt::Key_Delete);
    EXPECT_TRUE(deductions.value(QStringLiteral("COD_TCE")).isNull());
    EXPECT_EQ(deductions.changeCount(), 1);
    // Again on the now empty code: nothing more.
    QTest::keyClick(window->deductionsGrid(), Qt::Key_Delete);
    EXPECT_EQ(deductions.changeCount(), 1);
    EXPECT_EQ(deductions.recordCount(), 2);

    window->confirmButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com sucesso!"));
    // The saved row holds NULL, not an empty string, for the cleared code.
    EXPECT_EQ(rows(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE CODRE = '1724.01.00.00'")),
              (QList<QList<Value>>{{Value()}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RECORC_DEDUCOES")), (QList<QList<Value>>{{Value(2)}}));
}

TEST_F(CourtCodesWindows, ConfirmarWithNothingChangedLeavesNoTransaction)
{
    auto window = openRevenues();
    window->confirmButton()->click();
    ASSERT_EQ(messages.count(), 1);
    // The empty-save warning comes as a system box with no caption, unlike the success and error
    // messages.
    EXPECT_EQ(messages.last().text, QStringLiteral("Nenhum registro a ser salvo!"));
    EXPECT_EQ(messages.last().caption, QString());
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_EQ(messages.last().kind, msg::Kind::SystemBox);
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(CourtCodesWindows, ARefusedDeductionIsRolledBackAndKeptInTheGrid)
{
    // The constraint makes any NULL court code fail on save, so clearing a filled code is enough
    // to make the commit fail.
    connection.execute(QStringLiteral("ALTER TABLE RECORC_DEDUCOES ADD CONSTRAINT CHK_COD_TCE CHECK (COD_TCE IS NOT NULL)"));
    auto window = openRevenues();
    goTo(window->deductions(), QStringLiteral("CODRE"), QStringLiteral("1724.01.00.00"));
    // clearCourtCode empties the code without a key press, like Delete does on a filled code.
    window->clearCourtCode();
    window->confirmButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Erro ao Gravar o Registro!\r\rObs.: Verifique a trava do Diário. "
                                                   "Pode ser ela o bloqueio da gravação!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    // After the failure, no transaction is open and the change is still pending in the grid. A
    // later Confirmar could therefore try again.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(window->deductions().changeCount(), 1);
    // "Fechar" drops it.
    window->closeButton()->click();
    EXPECT_FALSE(window->isVisible());
    // Closing without a successful save leaves the stored code as it was before the test.
    EXPECT_EQ(rows(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE CODRE = '1724.01.00.00'")),
              (QList<QList<Value>>{{Value("9617.24.01.00")}}));
}

// --- court revenue search ---------------------------------------------------

TEST_F(CourtCodesWindows, SearchListsCodesOrDeductionDescriptionsContainingTheText)
{
    data::RecordSet chart;
    // The expected lists are computed from the same packet the search reads, so the test does not
    // depend on fixed code lists.
    data::Packet::fromBytes(fixture::courtRevenueCodesPacket(), chart);
    const auto expected = [&chart](const QString& text) {
        QStringList codes;
        for (int r = 0; r < chart.recordCount(); ++r) {
            const QString code = chart.value(r, QStringLiteral("ESPRC_CODIGO")).asText();
            // Descriptions are compared upper-cased, so "fundeb" matches "FUNDEB". Only codes
            // starting with "9.7", the deduction filter, can be found by description.
            const QString description = chart.value(r, QStringLiteral("ESPRC_DESCRICAO")).asText().toUpper();
            if (text.isEmpty() || code.contains(text)
                || (description.contains(text.toUpper()) && code.startsWith(QStringLiteral("9.7"))))
                codes << code;
        }
        // The window's list is compared with a sorted list, so the search must list codes in
        // ascending order.
        codes.sort();
        return codes;
    };
    CourtRevenueSearchWindow search(standardFolder());
    // The filter is the one the revenue window passes for deductions, as checked in the F3 test.
    search.deductionFilter = QStringLiteral(" ESPRC_CODIGO LIKE '9.7%' ");
    search.show();
    // The empty text must list every row. The texts containing an apostrophe must be searched like
    // any other text and give the list the lambda computes.
    for (const QString text : {"1.7.2.4", "fundeb", "9.7.2.1.", "", "Cota-Parte d'água", "'"}) {
        SCOPED_TRACE(text.toStdString());
        // Setting the text is enough to refill the list; no key or button is pressed.
        search.searchEdit()->setText(text);
        QStringList listed;
        for (int r = 0; r < search.accounts().recordCount(); ++r)
            listed << search.accounts().value(r, QStringLiteral("ESPRC_CODIGO")).asText();
        EXPECT_EQ(listed, expected(text));
    }
    // "fundeb" finds the chart's FUNDEB revenues only by their 9.7 deductions.
    EXPECT_FALSE(expected(QStringLiteral("fundeb")).contains(QStringLiteral("1.7.2.4.01.00.00")));
    // An empty search lists the whole packet, each row once.
    EXPECT_EQ(expected(QString()).size(), chart.recordCount());
}

TEST_F(CourtCodesWindows, EnterTakesOnlyAnalyticAccountsAndConfirmarTakesAny)
{
    struct Case {
        const char* code;
        bool analytic;
    };
    // The first code is a synthetic account and the second an analytic one, both under the start
    // "9.7.2.1.".
    for (const Case& c : {Case{"9.7.2.1.01.00.00", false}, Case{"9.7.2.1.01.05.00", true}}) {
        SCOPED_TRACE(c.code);
        // Each case starts with no messages and a new search window, so nothing carries over
        // between cases.
        messages.clear();
        CourtRevenueSearchWindow search(standardFolder());
        search.searchStart = QStringLiteral("9.7.2.1.");
        search.show();
        goTo(search.accounts(), QStringLiteral("ESPRC_CODIGO"), QString::fromLatin1(c.code));
        // Enter on an analytic row accepts and closes the search at once, without any message.
        QTest::keyClick(search.grid(), Qt::Key_Return);
        if (c.analytic) {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_EQ(search.result(), QDialog::Accepted);
            EXPECT_FALSE(search.isVisible());
            continue;
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Somente Selecione Contas Analíticas. Processo Cancelado!"));
        EXPECT_TRUE(search.isVisible());
        // Confirmar accepts even the synthetic row that Enter refused, and the current row stays
        // on it.
        search.confirmButton()->click();
        EXPECT_EQ(search.result(), QDialog::Accepted);
        EXPECT_EQ(search.accounts().value(QStringLiteral("ESPRC_CODIGO")).asText(), QString::fromLatin1(c.code));
    }
}

TEST_F(CourtCodesWindows, GridsArePaintedByTheirRules)
{
    // The looks are static functions, so the rules are checked without a window. The colour
    // literals go through ui::fromWindowsColor, while the pure red cases are built directly as
    // QColor.
    const auto bgr = [](quint32 v) { return ui::fromWindowsColor(v); };
    using reg::courtcodes::CellLook;
    // Search: synthetic rows teal with light-blue text; the code cell of analytic rows apart.
    EXPECT_EQ(CourtRevenueSearchWindow::cellLook(1, true, true, false).background, bgr(0x808000));
    EXPECT_EQ(CourtRevenueSearchWindow::cellLook(1, true, false, false).text, bgr(0x9CDEF7));
    EXPECT_EQ(CourtRevenueSearchWindow::cellLook(2, false, true, false).background, bgr(0xF0FBFF));
    EXPECT_EQ(CourtRevenueSearchWindow::cellLook(2, false, true, true).background, bgr(0x8080FF));
    EXPECT_EQ(CourtRevenueSearchWindow::cellLook(2, false, false, false).background, bgr(0xEFF7F7));
    // Cancellations: the cancelled-entry cell red when empty, green otherwise, even when selected.
    EXPECT_EQ(RevenueSettingsWindow::cancellationLook(3, true, true, true).background, QColor(255, 0, 0));
    EXPECT_EQ(RevenueSettingsWindow::cancellationLook(3, false, true, false).background, bgr(0xC0DCC0));
    EXPECT_EQ(RevenueSettingsWindow::cancellationLook(3, true, false, false).background, bgr(0x9CDEF7));
    EXPECT_EQ(RevenueSettingsWindow::cancellationLook(1, false, false, false).background, bgr(0xE6EFEF));
    // Write-off types: a red court cell without a code, also on the selected row.
    EXPECT_EQ(WriteOffTypesWindow::cellLook(1, true, true, true).background, QColor(255, 0, 0));
    EXPECT_EQ(WriteOffTypesWindow::cellLook(1, false, false, false).background, bgr(0xC5DADA));
    EXPECT_EQ(WriteOffTypesWindow::cellLook(2, false, false, false).background, bgr(0xF7F9F9));
    EXPECT_EQ(WriteOffModalityList::cellLook(2, true).background, bgr(0x6CB6FF));
}

// --- asset write-off types --------------------------------------------------

TEST_F(CourtCodesWindows, OnlyUsedWriteOffTypesAreListedAndNoRowIsAdded)
{
    // The write-off window opens without any message. Its rows must be exactly the distinct codes
    // used in PT_MOVBEM, in ascending order.
    auto window = openWriteOffs();
    EXPECT_EQ(messages.count(), 0);
    QList<Value> listed;
    data::RecordSet& types = window->types();
    for (int r = 0; r < types.recordCount(); ++r)
        listed << types.value(r, QStringLiteral("CODIGO_BAI"));
    QList<Value> used;
    for (const auto& row : rows(QStringLiteral("SELECT DISTINCT CODIGO_BAI_MOV FROM PT_MOVBEM "
                                               "WHERE CODIGO_BAI_MOV IS NOT NULL ORDER BY 1")))
        used << row.value(0);
    EXPECT_EQ(listed, used);
    EXPECT_FALSE(listed.contains(Value(90)));   // never used
    ASSERT_FALSE(listed.isEmpty());

    const int count = types.recordCount();
    // The record set refuses append(), so no new row can be made in code either.
    EXPECT_FALSE(types.append());
    types.last();
    // The grid and the record set both stand on the last row before Down is pressed. A Down there
    // would add a row in a grid that allows appending.
    window->grid()->setCurrentIndex(window->grid()->model()->index(count - 1, 0));
    QTest::keyClick(window->grid(), Qt::Key_Down);
    EXPECT_EQ(types.recordCount(), count);
    // The view's row count is checked as well, so no blank row is added in the model either.
    EXPECT_EQ(window->grid()->model()->rowCount(), count);
}

TEST_F(CourtCodesWindows, F2SetsTheImmovableModalityAndSalvarWritesIt)
{
    auto window = openWriteOffs();
    data::RecordSet& types = window->types();
    const Value code = types.value(0, QStringLiteral("CODIGO_BAI"));
    const QString immovable = QStringLiteral("6");
    QString status;
    // The runner receives the modality list as set up for row 0. It reads the status line and
    // heading, switches the property kind to its second entry, and picks the row with code "6"
    // using Enter.
    window->setListRunner([&](WriteOffModalityList& list) {
        list.show();
        status = list.statusLabel()->text();
        EXPECT_EQ(list.headingLabel()->text(), QStringLiteral("Tipos de Baixas de Bens"));
        EXPECT_EQ(list.propertyKind()->currentText(), QStringLiteral("Móveis"));
        list.propertyKind()->setCurrentIndex(1);
        EXPECT_EQ(list.propertyKind()->currentText(), QStringLiteral("Imóveis"));
        // findRow looks the code up as text in the modalities of the kind now shown. Its row index
        // is then used on the grid, so the list and the grid must share the same row order.
        const int row = list.modalities().findRow(QStringLiteral("MBXIMOV_CODIGO"), {Value(immovable)});
        EXPECT_GE(row, 0);
        list.grid()->setCurrentIndex(list.grid()->model()->index(row, 0));
        QTest::keyClick(list.grid(), Qt::Key_Return);
        EXPECT_EQ(list.chosenCode(), immovable);
        return list.result();
    });
    window->grid()->setCurrentIndex(window->grid()->model()->index(0, 0));
    QTest::keyClick(window->grid(), Qt::Key_F2);
    // The status line joins the type's code and description with " - ".
    EXPECT_EQ(status, code.asText() + QStringLiteral(" - ") + types.value(0, QStringLiteral("DESCRICAO_BAI")).asText());
    // The chosen text "6" is stored in the row as the integer 6.
    EXPECT_EQ(types.value(0, QStringLiteral("CODIGO_TCE_BAI")), Value(6));
    // A real click on the first cell makes the window describe the row's court code.
    QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {},
                      window->grid()->visualRect(window->grid()->model()->index(0, 0)).center());
    EXPECT_EQ(window->courtDescription()->text(), QStringLiteral("Demolição"));

    window->saveButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(rows(QStringLiteral("SELECT CODIGO_TCE_BAI FROM PT_CADBAI WHERE CODIGO_BAI = ?"), {code}),
              (QList<QList<Value>>{{Value(6)}}));
    // Reopening reads the saved code back from PT_CADBAI.
    window = openWriteOffs();
    EXPECT_EQ(window->types().value(0, QStringLiteral("CODIGO_TCE_BAI")), Value(6));
}

TEST_F(CourtCodesWindows, VoltarLeavesTheWriteOffTypesUnchanged)
{
    const QString all = QStringLiteral("SELECT CODIGO_BAI, CODIGO_TCE_BAI FROM PT_CADBAI ORDER BY 1");
    const auto before = rows(all);
    auto window = openWriteOffs();
    // Pressing OK on the list, with whatever row it starts on, is enough to mark changes. The test
    // needs only some change to exist before Voltar.
    window->setListRunner([](WriteOffModalityList& list) {
        list.show();
        list.okButton()->click();
        return list.result();
    });
    for (int r = 0; r < window->types().recordCount(); ++r) {
        window->grid()->setCurrentIndex(window->grid()->model()->index(r, 0));
        // chooseModality runs the list for the current row, as F2 does.
        window->chooseModality();
    }
    EXPECT_GT(window->types().changeCount(), 0);
    window->backButton()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(connection.inTransaction());
    // Voltar discards every pending change: the table reads exactly as before the window opened.
    EXPECT_EQ(rows(all), before);
}

// A modality typed into "Código TCE" must be a code of the movable or of the
// immovable modalities: any other is refused naming the column and F2, also
// when "&Salvar" finds it still being edited, and nothing of it is saved.
TEST_F(CourtCodesWindows, ATypedWriteOffModalityMustBeACodeOfTheModalityFiles)
{
    const testui::FittedScreen screen;
    auto window = openWriteOffs();
    // The window must be active, because typeIntoCell finds the editor through the application's
    // focus widget.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTableView* grid = window->grid();
    const QModelIndex cell = grid->model()->index(0, 0);
    const Value code = window->types().value(0, QStringLiteral("CODIGO_BAI"));
    const auto saved = [&] {
        return rows(QStringLiteral("SELECT CODIGO_TCE_BAI FROM PT_CADBAI WHERE CODIGO_BAI = ?"), {code});
    };
    const auto before = saved();
    // shown is the row's value when the window opens. Each refused entry must leave it there.
    const Value shown = window->types().value(0, QStringLiteral("CODIGO_TCE_BAI"));
    const auto typeInCell = [grid, cell](const QString& text) { return typeIntoCell(grid, cell, text); };
    const QString refusal =
        QStringLiteral("Código Inválido no Campo Código TCE!\rPressione F2 para consultar os códigos válidos.");
    messages.clear();
    // None of these values is a code in either modality file, and "x" is not a number at all.
    for (const char* typed : {"99", "0", "7", "x"}) {
        SCOPED_TRACE(typed);
        QLineEdit* editor = typeInCell(QString::fromLatin1(typed));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the grid takes the cell once the key is handled
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, refusal);
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
        EXPECT_EQ(window->types().value(0, QStringLiteral("CODIGO_TCE_BAI")), shown);
        messages.clear();
    }
    // This time the editor is left open. "&Salvar" itself must find the value still being edited
    // and refuse it.
    ASSERT_TRUE(typeInCell(QStringLiteral("99")));
    window->saveButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, refusal);
    // The refusal happens before any transaction is begun, or after one is ended: none is left
    // open.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(saved(), before);

    // 05 is the movable 5, 6 an immovable modality only.
    for (const char* typed : {"05", "6"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        // "05" is taken as the movable modality 5, and "6" is accepted though it exists only among
        // the immovable ones.
        QLineEdit* editor = typeInCell(QString::fromLatin1(typed));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();   // the grid takes the cell once the key is handled
        EXPECT_EQ(messages.count(), 0);
    }
    window->saveButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Alteração Salva Com Sucesso!"));
    // Only the last accepted value, 6, is written.
    EXPECT_EQ(saved(), (QList<QList<Value>>{{Value(6)}}));
}

// The "TCE-MT:" line follows the court code as soon as the cell takes it,
// leaving the cell with Tab or Enter, without another click on the row.
TEST_F(CourtCodesWindows, TheCourtDescriptionFollowsACodeTypedIntoTheCell)
{
    const testui::FittedScreen screen;
    auto window = openWriteOffs();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTableView* grid = window->grid();
    const QModelIndex cell = grid->model()->index(0, 0);
    struct Case {
        const char* typed;
        Qt::Key leaving;
        const char* description;
    };
    // Tab and Return both end the edit. Each case then checks the description of the value just
    // typed.
    const Case cases[] = {{"6", Qt::Key_Tab, "Demolição"}, {"05", Qt::Key_Return, "Inservibilidade"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* editor = typeIntoCell(grid, cell, QString::fromLatin1(c.typed));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, c.leaving);
        QApplication::processEvents();
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(window->courtDescription()->text(), QString::fromUtf8(c.description));
    }
}

// The "TCE-MT:" line describes the row the window opens on, before any key
// or click, and then the row the keys move to; "Salvar" with nothing changed
// says so and writes nothing.
TEST_F(CourtCodesWindows, TheRowTheWindowOpensOnIsDescribed)
{
    const auto used = rows(QStringLiteral("SELECT DISTINCT CODIGO_BAI_MOV FROM PT_MOVBEM "
                                          "WHERE CODIGO_BAI_MOV IS NOT NULL ORDER BY 1"));
    ASSERT_GE(used.size(), 2);
    const QString setCode = QStringLiteral("UPDATE PT_CADBAI SET CODIGO_TCE_BAI = ? WHERE CODIGO_BAI = ?");
    // The first two used types, which are the window's first two rows in ascending order, get
    // codes 5 and 6. These are written straight to the table, so the window reads them as stored
    // and holds no change.
    connection.execute(setCode, {Value(5), used[0].value(0)});
    connection.execute(setCode, {Value(6), used[1].value(0)});
    auto window = openWriteOffs();
    // The description is shown for the row the window opens on, before any key or click.
    EXPECT_EQ(window->courtDescription()->text(), QStringLiteral("Inservibilidade"));

    window->grid()->setFocus();
    QTest::keyClick(window->grid(), Qt::Key_Down);
    EXPECT_EQ(window->courtDescription()->text(), QStringLiteral("Demolição"));

    window->saveButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Nenhum registro a ser salvo!"));
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(CourtCodesWindows, ARefusedSalvarKeepsTheChangesAndSaysSo)
{
    // The constraint refuses 6. The value is still a valid immovable modality, so only the
    // database refuses the save.
    connection.execute(QStringLiteral("ALTER TABLE PT_CADBAI ADD CONSTRAINT CHK_TCE_BAI CHECK (CODIGO_TCE_BAI < 6)"));
    auto window = openWriteOffs();
    QAbstractItemModel* model = window->grid()->model();
    const Value code = window->types().value(0, QStringLiteral("CODIGO_BAI"));
    const auto saved = [&] {
        return rows(QStringLiteral("SELECT CODIGO_TCE_BAI FROM PT_CADBAI WHERE CODIGO_BAI = ?"), {code});
    };
    const auto before = saved();
    // setData puts the value in as if it had been typed into the code cell, without opening an
    // editor.
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("6")));   // typed in the code cell
    window->saveButton()->click();
    EXPECT_EQ(messages.last().text, WriteOffTypesWindow::saveFailedMessage);
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);   // a failure, never said as a plain note
    EXPECT_NE(messages.last().text, QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_FALSE(connection.inTransaction());
    // After the failure, the change is still pending and the row still shows 6. The table is left
    // as it was.
    EXPECT_EQ(window->types().changeCount(), 1);
    EXPECT_EQ(window->types().value(0, QStringLiteral("CODIGO_TCE_BAI")), Value(6));
    EXPECT_EQ(saved(), before);
}

TEST_F(CourtCodesWindows, WithoutTheCourtDescriptionsTheWindowSaysSoOnceAndWorks)
{
    // The table definition folder does not exist. The window warns once when it opens and still
    // loads its types.
    auto window = openWriteOffs(root + QStringLiteral("nowhere/"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                                                   "Arquivos Auxiliares (Tabdef)\r\rInstale a Atualização "));
    EXPECT_EQ(messages.last().caption, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    // Asking for the description again gives an empty line and no second message.
    window->showCourtDescription();
    EXPECT_EQ(window->courtDescription()->text(), QString());
    EXPECT_GT(window->types().recordCount(), 0);
    EXPECT_EQ(messages.count(), 1);
}

} // namespace

namespace {

// Pictures of the windows for a person to look at; taken by
// take-pictures.
TEST_F(CourtCodesWindows, DISABLED_PicturesOfTheWindows)
{
    // The DISABLED_ prefix makes gtest skip this test unless disabled tests are asked for. The
    // pictures go to the pictures folder from the test support.
    const QString pictures = testsupport::picturesFolder();
    auto revenues = openRevenues();
    revenues->resize(900, 420);
    // Pending events are processed before each grab, so the resize and the page change are painted
    // in the picture.
    QApplication::processEvents();
    revenues->grab().save(QDir(pictures).filePath(QStringLiteral("revenue-deductions.png")));
    revenues->pages()->setCurrentIndex(2);
    QApplication::processEvents();
    revenues->grab().save(QDir(pictures).filePath(QStringLiteral("revenue-cancellations.png")));
    auto writeOffs = openWriteOffs();
    QApplication::processEvents();
    writeOffs->grab().save(QDir(pictures).filePath(QStringLiteral("write-off-types.png")));
}

} // namespace
