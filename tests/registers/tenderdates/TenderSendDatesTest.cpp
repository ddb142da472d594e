// The tender send-dates window over the demo municipality: the procurements of
// one entity with their computed columns, the send date typed into the grid
// and written at once, the search and the choice handed back to the
// generation window.

#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "generator/ui/GenerationWindow.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "generator/ui/TenderDatesWindow.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/tenderdates/TenderSendDates.h"
#include "platform/ui/GridCellEditors.h"
#include "platform/ui/ScreenFit.h"
#include "tests/platform/ui/CellTyping.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using reg::tenderdates::TenderSendDatesWindow;

namespace {

// Each test opens a demo database through the fixture's data module. A scripted message service
// catches every message, so tests can count and read what the window said.
class TenderSendDates : public ::testing::Test {
protected:
    // The database is named "tdates-" plus the first 36 characters of the running test's name, so
    // the database a test opens is named after that test.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("tdates-") + QString::fromLatin1(info->name()).left(36);
        connection.open(testsupport::paramsFor(testsupport::demoDatabase(name)));
    }

    // Returns every row of the query, each as a list of column values. Tests use it both to read
    // the database and to run updates with bound parameters.
    QList<QList<Value>> rows(const QString& sql, const QList<Value>& params = {})
    {
        return regtest::queryRows(connection, sql, params);
    }

    // The stored send date of a procurement.
    Value storedDate(const QString& proclic)
    {
        // QList::value returns a default-constructed element when the index is out of range. A
        // procurement with no row therefore gives a default Value instead of an out-of-bounds
        // access.
        return rows(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE PROCLIC = ?"), {proclic}).value(0).value(0);
    }

    // Reads a cell's display text by its column title rather than by position, so the checks do
    // not depend on column order. A title no column carries leaves the column at -1, which makes
    // the index invalid and the text empty.
    static QString cell(TenderSendDatesWindow& w, int row, const char* field)
    {
        QAbstractItemModel* m = w.grid()->model();
        const int column = [&] {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(field))
                    return c;
            return -1;
        }();
        return m->index(row, column).data().toString();
    }

    // The grid row of a procurement; -1 when the list does not show it.
    static int rowOf(TenderSendDatesWindow& w, const QString& proclic)
    {
        // Searches the window's record set, not the view. Callers then use the same number as a
        // grid model row, which relies on the grid showing records in record-set order.
        for (int r = 0; r < w.rows().recordCount(); ++r)
            if (w.rows().value(r, QStringLiteral("PROCLIC")).asText() == proclic)
                return r;
        return -1;
    }

    // Declared before scope, which installs it for the fixture's lifetime. Members are built in
    // declaration order and destroyed in reverse, so the service exists before it is installed and
    // until after it is removed.
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    // A reference into the data module, so dataModule must stay declared above it. Each test and
    // window here uses this one connection.
    db::Connection& connection = dataModule.connection;
};

TEST_F(TenderSendDates, ListsTheEntitysProcurementsWithTheirStagesAndLatestPublication)
{
    // Entity 2's window: its row count must equal the number of CADLIC rows with EMPRESA = 2.
    TenderSendDatesWindow w(connection, 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZUV - UZ"));
    const auto stored = rows(QStringLiteral("SELECT COUNT(*) FROM CADLIC WHERE EMPRESA = 2"));
    ASSERT_EQ(w.rows().recordCount(), stored.value(0).value(0).asInt());
    ASSERT_GE(w.rows().recordCount(), 3);
    for (int r = 0; r < w.rows().recordCount(); ++r)
        EXPECT_EQ(w.rows().value(r, QStringLiteral("EMPRESA")).asInt(), 2) << "other entities are not listed";
    // 000901/14 is one of entity 1's procurements (see the hall cases below), so its absence shows
    // the filter by entity.
    EXPECT_EQ(rowOf(w, QStringLiteral("000901/14")), -1);

    // Descending description, in capitals.
    for (int r = 1; r < w.rows().recordCount(); ++r)
        EXPECT_GE(w.rows().value(r - 1, QStringLiteral("LICIT")).asText(), w.rows().value(r, QStringLiteral("LICIT")).asText());
    // One expected row: the number and the three computed texts the grid must show for it.
    struct Case {
        const char* proclic;
        const char* description;
        const char* stage;
        const char* publication;
    };
    // 000907/14 has no publication, so its publication column shows the fixed no-publication text
    // instead of a numbered stage.
    const Case cases[] = {
        {"000906/14", "OBRA - REFORMA DO PLENÁRIO", "1 - LICITAÇÃO ABERTA", "01 - ABERTURA"},
        {"000907/14", "COMBUSTÍVEL", "3 - LICITAÇÃO ENCERRADA", "### SEM PUBLICAÇÃO REGISTRADA ###"},
        {"000908/14", "SERVIÇO DE CÓPIAS", "7 - OUTROS", "13 - OUTROS"},
    };
    // SCOPED_TRACE tags any failure inside the loop with the procurement number, so a failing case
    // names itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proclic);
        const int r = rowOf(w, QString::fromLatin1(c.proclic));
        ASSERT_GE(r, 0);
        EXPECT_EQ(cell(w, r, "Descrição da Licitação"), QString::fromUtf8(c.description));
        EXPECT_EQ(cell(w, r, "Sit. Licitação"), QString::fromUtf8(c.stage));
        EXPECT_EQ(cell(w, r, "Situação Publicação"), QString::fromUtf8(c.publication));
        // The number column shows PROCLIC exactly as stored, year suffix included.
        EXPECT_EQ(cell(w, r, "Nº Licitação"), QString::fromLatin1(c.proclic));
    }

    // The city hall's: every stage, the latest of several publications.
    TenderSendDatesWindow hall(connection, 1);
    // Entity 1 covers stages 0 to 4; 000903/14 and 000904/14 must both show 05 as their latest
    // publication.
    const Case hallCases[] = {
        {"000901/14", "OBRA - PAVIMENTAÇÃO DO BAIRRO CENTRO", "0 - LICITAÇÃO INICIADA", "01 - ABERTURA"},
        {"000902/14", "AQUISIÇÃO DE MEDICAMENTOS", "1 - LICITAÇÃO ABERTA", "### SEM PUBLICAÇÃO REGISTRADA ###"},
        {"000903/14", "MERENDA ESCOLAR", "2 - LICITAÇÃO CLASSIFICADA", "05 - HOMOLOGAÇÃO"},
        {"000904/14", "TRANSPORTE ESCOLAR", "3 - LICITAÇÃO ENCERRADA", "05 - HOMOLOGAÇÃO"},
        {"000905/14", "MATERIAL DE LIMPEZA", "4 - LICITAÇÃO ANULADA", "09 - ANULAÇÃO"},
    };
    for (const Case& c : hallCases) {
        SCOPED_TRACE(c.proclic);
        const int r = rowOf(hall, QString::fromLatin1(c.proclic));
        ASSERT_GE(r, 0);
        EXPECT_EQ(cell(hall, r, "Descrição da Licitação"), QString::fromUtf8(c.description));
        EXPECT_EQ(cell(hall, r, "Sit. Licitação"), QString::fromUtf8(c.stage));
        EXPECT_EQ(cell(hall, r, "Situação Publicação"), QString::fromUtf8(c.publication));
    }
    // Loading both windows must not have shown any message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TenderSendDates, TheProcessNumberFollowsTheClientsNumbering)
{
    // Each pair is the client's numbering setting and the expected process number for 000903/14.
    // "S" and no setting give the bare "000903"; "M" keeps the year suffix, giving "000903/14".
    const std::pair<const char*, const char*> cases[] = {{"S", "000903"}, {"M", "000903/14"}, {nullptr, "000903"}};
    for (const auto& [numbering, expected] : cases) {
        SCOPED_TRACE(numbering ? numbering : "none");
        // Every CADCLI row gets the setting, and a null Value stands for no setting at all.
        rows(QStringLiteral("UPDATE CADCLI SET ZEVAZ_NUMLIC = ? RETURNING 1"),
             {numbering ? Value(numbering) : Value()});
        // A new window is built per case, after the update, so each one reads the setting just
        // written.
        TenderSendDatesWindow w(connection, 1);
        const int r = rowOf(w, QStringLiteral("000903/14"));
        ASSERT_GE(r, 0);
        EXPECT_EQ(cell(w, r, "Nº Proc."), QString::fromLatin1(expected));
    }
}

TEST_F(TenderSendDates, ATypedSendDateIsStoredForThatProcurementAndTheListKeepsItsRow)
{
    TenderSendDatesWindow w(connection, 1);
    w.show();
    const int r = rowOf(w, QStringLiteral("000903/14"));
    ASSERT_GE(r, 0);
    QAbstractItemModel* model = w.grid()->model();
    // The send date is the last column, checked by its title before anything is typed into it.
    const int dateColumn = model->columnCount() - 1;
    ASSERT_EQ(model->headerData(dateColumn, Qt::Horizontal).toString(), QStringLiteral("Data Geração"));
    // Only the send date is editable; the column before it must refuse edits.
    EXPECT_TRUE(model->flags(model->index(r, dateColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(r, dateColumn - 1)) & Qt::ItemIsEditable);
    // A snapshot of every other procurement's date, used below to prove the write touched only
    // 000903/14.
    const auto otherBefore = rows(QStringLiteral("SELECT NUMLIC, DTENVIO_TCE FROM CADLIC WHERE PROCLIC <> ? ORDER BY NUMLIC"),
                                  {QStringLiteral("000903/14")});

    // Typed into the cell: written once the editor has closed.
    w.grid()->setCurrentIndex(model->index(r, dateColumn));
    // setData with the display text is what the grid's editor commits. The text is read as
    // day/month/year, so "15/05/2015" becomes 2015-05-15.
    ASSERT_TRUE(model->setData(model->index(r, dateColumn), QStringLiteral("15/05/2015")));
    // Lets pending events run, so the write the commit set off has reached the database before it
    // is read.
    QApplication::processEvents();
    EXPECT_EQ(storedDate(QStringLiteral("000903/14")).asDate(), QDate(2015, 5, 15));
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMLIC, DTENVIO_TCE FROM CADLIC WHERE PROCLIC <> ? ORDER BY NUMLIC"),
                   {QStringLiteral("000903/14")}),
              otherBefore);
    // The current row stays on the edited procurement after the write. recNo counts from 1, so
    // grid row r is record r + 1.
    EXPECT_EQ(w.grid()->currentIndex().row(), r);
    EXPECT_EQ(w.rows().recNo(), r + 1);
    EXPECT_EQ(model->index(r, dateColumn).data().toString(), QStringLiteral("15/05/2015"));
    EXPECT_EQ(w.currentSendDate(), QStringLiteral("15/05/2015"));

    // An emptied cell (the mask without digits) clears the stored date.
    EXPECT_TRUE(w.storeSendDate(r, QStringLiteral("  /  /    ")));
    EXPECT_TRUE(storedDate(QStringLiteral("000903/14")).isNull());
    EXPECT_EQ(w.currentSendDate(), QString());
    // The current row stays put after a clear, as after a write.
    EXPECT_EQ(w.grid()->currentIndex().row(), r);

    // A text that is no date writes nothing, and says so.
    EXPECT_FALSE(w.storeSendDate(r, QStringLiteral("31/02/2015")));
    EXPECT_TRUE(storedDate(QStringLiteral("000903/14")).isNull());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Data Inválida no Campo Data Geração!"));
}

// The send date is typed into the grid's own date editor, as every date cell
// of the program, slashes typed or not.
TEST_F(TenderSendDates, TheSendDateIsTypedAsEveryDateCell)
{
    TenderSendDatesWindow w(connection, 1);
    w.show();
    const int r = rowOf(w, QStringLiteral("000903/14"));
    ASSERT_GE(r, 0);
    QAbstractItemModel* model = w.grid()->model();
    const QModelIndex sendDate = model->index(r, model->columnCount() - 1);

    // F2 on the focused grid opens the editor of the current cell; the check is only that it is
    // the program's date editor.
    w.grid()->setCurrentIndex(sendDate);
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_F2);
    QWidget* editor = testui::openCellEditor(w.grid());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(qobject_cast<ui::DateCellEdit*>(editor));
    // Escape closes the editor without committing, so the typing below starts from a closed cell.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();

    // Eight digits with no slashes: the date editor places them as 16/05/2015, which is stored as
    // 2015-05-16 with no message.
    ASSERT_TRUE(testui::typeIntoCell(w.grid(), sendDate, QStringLiteral("16052015")));
    QApplication::processEvents();
    EXPECT_EQ(storedDate(QStringLiteral("000903/14")).asDate(), QDate(2015, 5, 16));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TenderSendDates, TheSearchFiltersTheChosenColumn)
{
    TenderSendDatesWindow w(connection, 1);
    const int all = w.rows().recordCount();
    // Chooses the column the search applies to by its title in the column list.
    w.columnList()->setCurrentIndex(w.columnList()->findText(QStringLiteral("Descrição da Licitação")));
    w.searchEdit()->setText(QStringLiteral("obra"));
    // The search text is turned to capitals as it is set. The description filter must then keep at
    // least one row but fewer than all.
    EXPECT_EQ(w.searchEdit()->text(), QStringLiteral("OBRA"));
    ASSERT_GE(w.rows().recordCount(), 1);
    EXPECT_LT(w.rows().recordCount(), all);
    for (int r = 0; r < w.rows().recordCount(); ++r)
        EXPECT_TRUE(w.rows().value(r, QStringLiteral("LICIT")).asText().contains(QStringLiteral("OBRA")));
    EXPECT_GE(rowOf(w, QStringLiteral("000901/14")), 0);

    // Switching the column refilters on the publication text. 000902/14 has no publication and
    // matches "SEM PUBLICA", while 000901/14 shows "01 - ABERTURA" and drops out.
    w.columnList()->setCurrentIndex(w.columnList()->findText(QStringLiteral("Situação da Publicação")));
    w.searchEdit()->setText(QStringLiteral("SEM PUBLICA"));
    EXPECT_GE(rowOf(w, QStringLiteral("000902/14")), 0);
    EXPECT_EQ(rowOf(w, QStringLiteral("000901/14")), -1);

    // Blanks show every row; a quote is searched for, not read as the filter's end.
    w.searchEdit()->setText(QStringLiteral("   "));
    // Spaces alone count as no search, so every row returns.
    EXPECT_EQ(w.rows().recordCount(), all);
    w.columnList()->setCurrentIndex(w.columnList()->findText(QStringLiteral("Descrição da Licitação")));
    w.searchEdit()->setText(QStringLiteral("D'AGUA' OR LICIT LIKE '%"));
    // No description contains this exact text, so the count is 0 rather than every row; clearing
    // the edit then brings all rows back.
    EXPECT_EQ(w.rows().recordCount(), 0);
    w.searchEdit()->clear();
    EXPECT_EQ(w.rows().recordCount(), all);
    // Neither the searches nor the quoted text showed any message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TenderSendDates, AClickOnATitleOrdersTheList)
{
    TenderSendDatesWindow w(connection, 1);
    w.show();
    QHeaderView* header = w.grid()->horizontalHeader();
    // Column 1 is taken as the process-number column. The click lands 5 pixels inside its section
    // at half the header's height.
    const int proclicColumn = 1;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(proclicColumn) + 5, header->height() / 2));
    // Reads the record set after the click and compares it with its own ascending sort, so the
    // click must order the list ascending by PROCLIC.
    QStringList numbers;
    for (int r = 0; r < w.rows().recordCount(); ++r)
        numbers << w.rows().value(r, QStringLiteral("PROCLIC")).asText();
    QStringList sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(numbers, sorted);
}

TEST_F(TenderSendDates, SelecionarHandsTheRowsDateBackAndFecharNothing)
{
    // Only 000904/14 gets a date, 2015-06-03. 000905/14 is left without one to show an empty
    // hand-back.
    rows(QStringLiteral("UPDATE CADLIC SET DTENVIO_TCE = ? WHERE PROCLIC = ? RETURNING 1"),
         {QDate(2015, 6, 3), QStringLiteral("000904/14")});
    // Registers a handler for the next modal window before calling chooseTenderSendDate, since
    // that call returns only after the window is closed. The handler moves to the procurement's
    // row, then closes the window by the given action.
    const auto choose = [this](const char* proclic, const std::function<void(TenderSendDatesWindow*)>& close) {
        // proclic is copied into the handler, while the rest is captured by reference. Those
        // references stay valid because the handler runs inside the call made below.
        testui::whenModalShown([&, proclic](QWidget* modal) {
            auto* w = qobject_cast<TenderSendDatesWindow*>(modal);
            ASSERT_TRUE(w);
            const int r = rowOf(*w, QString::fromLatin1(proclic));
            w->grid()->setCurrentIndex(w->grid()->model()->index(r, 0));
            close(w);
        });
        return reg::tenderdates::chooseTenderSendDate(nullptr, connection, 1);
    };
    // Selecionar returns Ok and the row's date as day/month/year text.
    auto choice = choose("000904/14", [](TenderSendDatesWindow* w) { w->selectButton()->click(); });
    EXPECT_EQ(choice.modalResult, msg::Ok);
    EXPECT_EQ(choice.sendDate, QStringLiteral("03/06/2015"));
    // A row without a date still returns Ok, with an empty date.
    choice = choose("000905/14", [](TenderSendDatesWindow* w) { w->selectButton()->click(); });
    EXPECT_EQ(choice.modalResult, msg::Ok);
    EXPECT_EQ(choice.sendDate, QString());
    // A double click on the current cell selects just as the button does.
    choice = choose("000904/14", [](TenderSendDatesWindow* w) {
        emit w->grid()->doubleClicked(w->grid()->currentIndex());
    });
    EXPECT_EQ(choice.modalResult, msg::Ok);
    EXPECT_EQ(choice.sendDate, QStringLiteral("03/06/2015"));
    // Enter on the grid selects as the double click does.
    choice = choose("000904/14", [](TenderSendDatesWindow* w) { QTest::keyClick(w->grid(), Qt::Key_Return); });
    EXPECT_EQ(choice.modalResult, msg::Ok);
    EXPECT_EQ(choice.sendDate, QStringLiteral("03/06/2015"));
    // Fechar and Escape both return Cancel; the date is not checked for them.
    choice = choose("000904/14", [](TenderSendDatesWindow* w) { w->closeButton()->click(); });
    EXPECT_EQ(choice.modalResult, msg::Cancel);
    choice = choose("000904/14", [](TenderSendDatesWindow* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(choice.modalResult, msg::Cancel);
}

// The program's "Licitações": the window of the chosen entity sets a send
// date, and "Selecionar" hands it to the generation window.
TEST_F(TenderSendDates, TheGenerationWindowsButtonSetsAndTakesASendDate)
{
    // The services the program composition is built from: the fixture's data module, a temporary
    // folder as both program and data folder, and no standard-files folder.
    ProgramServices services;
    services.dataModule = &dataModule;
    services.programFolder = testsupport::tempDir(QStringLiteral("tdates-generation")) + QLatin1Char('/');
    services.dataFolder = [&services] { return services.programFolder; };
    services.standardFilesFolder = [] { return QString(); };
    ProgramComposition composition(services);
    gen::GenerationWindowEnvironment environment;
    environment.run.connection = &connection;
    gen::GenerationWindow generation(std::move(environment));
    generation.show();
    // With this load type the tender-dates button must be enabled before the test can click it.
    generation.loadTypeCombo->setCurrentIndex(generation.loadTypeCombo->findText(QStringLiteral("CARGA DE ENVIO IMEDIATO")));
    ASSERT_TRUE(generation.tenderDatesButton->isEnabled());
    // The entity combo item whose data is 2, the entity whose procurements the window must list.
    const int chamber = generation.entityCombo->findData(2);
    ASSERT_GE(chamber, 0);
    generation.entityCombo->setCurrentIndex(chamber);

    // Runs when the window opens. It checks that only entity 2 is listed, types 20/05/2015 into
    // 000907/14's date cell and selects it.
    testui::whenModalShown([this](QWidget* modal) {
        auto* w = qobject_cast<TenderSendDatesWindow*>(modal);
        ASSERT_TRUE(w);
        EXPECT_EQ(rowOf(*w, QStringLiteral("000901/14")), -1);
        const int r = rowOf(*w, QStringLiteral("000907/14"));
        ASSERT_GE(r, 0);
        QAbstractItemModel* model = w->grid()->model();
        const QModelIndex date = model->index(r, model->columnCount() - 1);
        w->grid()->setCurrentIndex(date);
        model->setData(date, QStringLiteral("20/05/2015"));
        QApplication::processEvents();
        w->selectButton()->click();
    });
    // The click returns once the handler has closed the window. The date must then be both stored
    // and shown in the reference date edit.
    generation.tenderDatesButton->click();
    EXPECT_EQ(storedDate(QStringLiteral("000907/14")).asDate(), QDate(2015, 5, 20));
    EXPECT_EQ(generation.referenceDateEdit->text(), QStringLiteral("20/05/2015"));
}

} // namespace

// On a laptop's screen the key column "Data Geração" is in sight, whole,
// without scrolling sideways: the window takes the width the columns need
// within the screen, and the long texts give way.
TEST_F(TenderSendDates, TheSendDateColumnIsInSightOnALaptopScreen)
{
    // The screen area is overridden only while the window is built, which is when it sizes itself.
    // It is cleared at once so it reaches no other window.
    ui::setAvailableAreaOverride(QRect(0, 0, 1366, 728));
    TenderSendDatesWindow w(connection, 1);
    ui::setAvailableAreaOverride({});
    w.show();
    QApplication::processEvents();
    // The window must fit within the 1366-pixel width.
    EXPECT_LE(w.width(), 1366);
    QTableView* grid = w.grid();
    QHeaderView* header = grid->horizontalHeader();
    const int last = header->count() - 1;
    ASSERT_EQ(grid->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Data Geração"));
    // The last column gets at least its hinted width, starts at or after the viewport's left edge
    // and ends within its width, so it shows whole with no sideways scrolling.
    EXPECT_GE(header->sectionSize(last), header->sectionSizeHint(last));
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid->viewport()->width());
    EXPECT_GE(header->sectionViewportPosition(last), 0);
}
