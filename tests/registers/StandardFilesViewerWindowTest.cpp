#include "registers/StandardFilesViewerWindow.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/platform/ui/CellTyping.h"
#include "tests/registers/ViewerSupport.h"
#include "tests/support/DiskFailures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <sys/stat.h>

using namespace viewertest;

namespace {

class ViewerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = makeFolders(QStringLiteral("viewer-window"));
        form = std::make_unique<StandardFilesViewerWindow>([this] { return folders.standard; }, folders.ini);
        form->show();
        QApplication::processEvents();
    }

    void choose(const QString& name)
    {
        const int row = int(form->viewer().files().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        form->fileList->setCurrentRow(row);
        QApplication::processEvents();
    }

    int column(const QString& field) const { return form->model()->columnOfField(field); }

    // The box of a save: it names the file written, with its folder.
    QString savedMessage(const QString& name) const
    {
        return QStringLiteral("Arquivo Salvo com Sucesso!\r\rLocal: ") + folders.standard + name;
    }

    // Saves `rows` as a standard file and opens it in the grid.
    void openSaved(const data::RecordSet& rows, const QString& name)
    {
        data::Packet::save(rows, folders.standard + name, data::Packet::Encoding::Utf8);
        form->setFolderDialog([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
        form->folderButton->click();   // cancelled: the folder is listed again, now with the new file
        choose(name);
    }

    // Lists the folder again, as the folder button cancelled does.
    void listAgain()
    {
        form->setFolderDialog([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
        form->folderButton->click();
    }

    // A click on the file in the list, as the user makes it.
    void clickFile(const QString& name)
    {
        const QList<QListWidgetItem*> items = form->fileList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(form->fileList->viewport(), Qt::LeftButton, {},
                          form->fileList->visualItemRect(items.first()).center());
        QApplication::processEvents();
    }

    // The names the list marks (selected), and the one it is on.
    QStringList markedFiles() const
    {
        QStringList names;
        for (const QListWidgetItem* item : form->fileList->selectedItems()) names << item->text();
        return names;
    }
    QString currentFile() const
    {
        const QListWidgetItem* item = form->fileList->currentItem();
        return item ? item->text() : QString();
    }

    // A key pressed on the file list, as the user presses it.
    void pressOnList(Qt::Key key)
    {
        form->fileList->setFocus();
        QTest::keyClick(form->fileList, key);
        QApplication::processEvents();
    }

    // Opens the cell's editor with F2 and leaves it with Enter, typing nothing.
    void openAndLeave(const QModelIndex& cell)
    {
        form->grid->setCurrentIndex(cell);
        form->grid->setFocus();
        QTest::keyClick(form->grid, Qt::Key_F2);
        QWidget* editor = testui::openCellEditor(form->grid);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    Folders folders;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    std::unique_ptr<StandardFilesViewerWindow> form;
};

} // namespace

TEST_F(ViewerWindowTest, OpensEditsFiltersSumsAndSavesAStandardFile)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZUV - UZ"));
    EXPECT_EQ(form->folderEdit->text(), folders.standard);
    ASSERT_EQ(form->fileList->count(), 3);
    EXPECT_EQ(form->filesLabel->text(), QStringLiteral("   Foi encontrado 003 Arquivo(s)"));
    EXPECT_FALSE(form->saveButton->isEnabled());
    EXPECT_FALSE(form->filterButton->isEnabled());

    choose("TIPO_ORGAO.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->headerData(column("DESCRICAO"), Qt::Horizontal).toString(), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(form->recordsLabel->text(), QStringLiteral("   Foi encontrado 000004 Registro(s)"));
    EXPECT_EQ(form->currentRowLabel->text(), QStringLiteral(" Nº da Linha Atual: 000001"));
    EXPECT_TRUE(form->saveButton->isEnabled());
    EXPECT_TRUE(form->filterButton->isEnabled());
    EXPECT_TRUE(form->noticeLabel->isHidden());
    EXPECT_TRUE(form->signButton->isHidden());

    // Sum of the column of the current cell.
    form->grid->setCurrentIndex(model->index(2, column("VALOR")));
    EXPECT_EQ(form->currentRowLabel->text(), QStringLiteral(" Nº da Linha Atual: 000003"));
    form->sumColumnAction->trigger();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Soma: 1.344,665\r\r")));
    EXPECT_EQ(form->viewer().records().recNo(), 1);

    // Edit through the grid and save.
    ASSERT_TRUE(model->setData(model->index(0, column("DESCRICAO")), QStringLiteral("PREFEITURA DE CUIABÁ")));
    form->saveButton->click();
    EXPECT_EQ(messages.last().text, savedMessage("TIPO_ORGAO.XML"));
    data::RecordSet back;
    data::Packet::load(folders.standard + "TIPO_ORGAO.XML", back);
    EXPECT_EQ(back.value(0, "DESCRICAO").asText(), QStringLiteral("PREFEITURA DE CUIABÁ"));

    form->filterEdit->setPlainText(QStringLiteral("CODIGO >= '03'"));
    form->filterButton->click();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, column("CODIGO"))).toString(), QStringLiteral("03"));

    // A row inserted under the filter: every row is shown and the user is
    // told so; the filter's text stays in its edit for "Filtrar".
    form->insertButton->click();
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(form->filterEdit->toPlainText(), QStringLiteral("CODIGO >= '03'"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("O filtro foi desligado")));
}

// A filter nested far too deep is refused in a message; the unsaved edit,
// the rows and the filter in force stay, and the file can still be saved.
TEST_F(ViewerWindowTest, DeeplyNestedFilterIsRefusedAndKeepsTheUnsavedEdit)
{
    choose("TIPO_ORGAO.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_TRUE(model->setData(model->index(0, column("DESCRICAO")), QStringLiteral("PREFEITURA DE VÁRZEA GRANDE")));
    const int before = messages.count();

    for (const QString& nested : {QStringLiteral("(").repeated(15000) + "CODIGO = '01'" + QStringLiteral(")").repeated(15000),
                                  QStringLiteral("NOT ").repeated(15000) + "CODIGO = '01'"}) {
        form->filterEdit->setPlainText(nested);
        form->filterButton->click();
    }
    ASSERT_EQ(messages.count(), before + 2);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("aninhados em mais de 64 níveis"))) << messages.last().text.toStdString();
    // The box's icon is that of its caption.
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    EXPECT_FALSE(form->viewer().records().isFiltered());
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(form->viewer().records().value(0, "DESCRICAO").asText(), QStringLiteral("PREFEITURA DE VÁRZEA GRANDE"));

    form->saveButton->click();
    EXPECT_EQ(messages.last().text, savedMessage("TIPO_ORGAO.XML"));
    data::RecordSet back;
    data::Packet::load(folders.standard + "TIPO_ORGAO.XML", back);
    EXPECT_EQ(back.value(0, "DESCRICAO").asText(), QStringLiteral("PREFEITURA DE VÁRZEA GRANDE"));
}

TEST_F(ViewerWindowTest, GenerationFolderShowsTheNoticeAndSignsTheMaterialFile)
{
    emit form->folderKindCombo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(form->folderEdit->text(), folders.generation);
    choose("EMPENHO.XML");
    EXPECT_FALSE(form->noticeLabel->isHidden());
    EXPECT_FALSE(form->saveButton->isEnabled());
    EXPECT_FALSE(form->model()->flags(form->model()->index(0, 0)) & Qt::ItemIsEditable);

    choose("MOVIMENTO_MATERIAL.XML");
    EXPECT_TRUE(form->noticeLabel->isHidden());
    EXPECT_FALSE(form->signButton->isHidden());
    form->signButton->click();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Assinatura do Arquivo \"MOVIMENTO_MATERIAL.XML\"")));
    EXPECT_TRUE(QFileInfo::exists(folders.generation + "HASH_ARQUIVOS_XMLS_MANUAL.TXT"));
}

TEST_F(ViewerWindowTest, BrokenFileKeepsTheLoadedOneChosen)
{
    writeAll(folders.standard + "DANIFICADO.XML", "<DATAPACKET><ROWDATA><ROW");
    form->setFolderDialog([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
    form->folderButton->click();   // cancelled: the folder is listed again, now with the broken file
    ASSERT_EQ(form->fileList->count(), 4);
    choose("TIPO_ORGAO.XML");
    choose("DANIFICADO.XML");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(markedFiles(), QStringList{QStringLiteral("TIPO_ORGAO.XML")});
    EXPECT_EQ(form->model()->rowCount(), 4);
    EXPECT_TRUE(form->saveButton->isEnabled());
}

TEST_F(ViewerWindowTest, CtrlThenTitleClickAddsTheColumnToTheFilter)
{
    choose("TIPO_ORGAO.XML");
    QTest::keyPress(form->grid, Qt::Key_Control);
    emit form->grid->horizontalHeader()->sectionClicked(column("CODIGO"));
    EXPECT_EQ(form->filterEdit->toPlainText(), QStringLiteral("CODIGO"));
    emit form->grid->horizontalHeader()->sectionClicked(column("CODIGO"));
    EXPECT_EQ(form->filterEdit->toPlainText(), QStringLiteral("CODIGO"));
    EXPECT_EQ(form->model()->data(form->model()->index(0, column("CODIGO"))).toString(), QStringLiteral("04"));
}

// A date cell of a standard file is typed as the user does, slashes or not:
// a calendar date is kept as typed (also into an empty cell), any other is
// refused with a warning naming the column, and the cell keeps its date.
TEST_F(ViewerWindowTest, DateCellsKeepWhatIsTypedOrRefuseIt)
{
    data::RecordSet dated({data::FieldDef::text("CODIGO", 3), data::FieldDef::date("DT_INICIO")});
    dated.appendRecord({"01", QDate(2015, 2, 28)});
    dated.appendRecord({"02", QDate(2015, 2, 28)});
    dated.appendRecord({"03", Value()});
    dated.mergeChangeLog();
    openSaved(dated, "VIGENCIA.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 3);
    const int date = column("DT_INICIO");

    struct Case {
        int row;
        const char* keys;
        QDate kept;
        const char* message;
    };
    const Case cases[] = {
        {0, "31022015", QDate(2015, 2, 28), "Data Inválida no Campo DT_INICIO!"},
        {0, "20/03/2014", QDate(2014, 3, 20), nullptr},
        {1, "20032014", QDate(2014, 3, 20), nullptr},
        {2, "05/03/2015", QDate(2015, 3, 5), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        messages.clear();
        ASSERT_TRUE(testui::typeIntoCell(form->grid, model->index(c.row, date), QString::fromLatin1(c.keys)));
        if (c.message) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
        EXPECT_EQ(form->viewer().records().value(c.row, "DT_INICIO"), Value(c.kept));
    }
    form->saveButton->click();
    EXPECT_EQ(messages.last().text, savedMessage("VIGENCIA.XML"));
    data::RecordSet back;
    data::Packet::load(folders.standard + "VIGENCIA.XML", back);
    EXPECT_EQ(back.value(0, "DT_INICIO"), Value(QDate(2014, 3, 20)));
    EXPECT_EQ(back.value(1, "DT_INICIO"), Value(QDate(2014, 3, 20)));
    EXPECT_EQ(back.value(2, "DT_INICIO"), Value(QDate(2015, 3, 5)));
}

// A floating-point cell is typed as text: its decimals are kept as typed, and
// opening the cell and leaving it changes nothing (no spin box of two
// decimals rounding it).
TEST_F(ViewerWindowTest, FloatCellsKeepTheirDecimals)
{
    data::RecordSet amounts({data::FieldDef::text("CODIGO", 3), data::FieldDef::float8("PERC")});
    amounts.appendRecord({"01", 0.005});
    amounts.appendRecord({"02", 1.5});
    amounts.mergeChangeLog();
    openSaved(amounts, "PERCENTUAIS.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 2);
    const int perc = column("PERC");

    openAndLeave(model->index(0, perc));
    EXPECT_EQ(form->viewer().records().value(0, "PERC"), Value(0.005));

    ASSERT_TRUE(testui::typeIntoCell(form->grid, model->index(1, perc), QStringLiteral("10,555")));
    EXPECT_EQ(form->viewer().records().value(1, "PERC"), Value(10.555));
    // A small number is shown and edited in plain decimals, not as 1E-7.
    ASSERT_TRUE(testui::typeIntoCell(form->grid, model->index(0, perc), QStringLiteral("0,0000001")));
    EXPECT_EQ(form->viewer().records().value(0, "PERC"), Value(1e-7));
    EXPECT_EQ(model->index(0, perc).data().toString(), QStringLiteral("0,0000001"));
    openAndLeave(model->index(0, perc));
    EXPECT_EQ(form->viewer().records().value(0, "PERC"), Value(1e-7));
    EXPECT_EQ(messages.count(), 0);
}

// A cell opened and left without typing keeps its value exactly and its row
// unmodified, whatever the column holds; "Salvar" then writes the file's
// values as they were.
TEST_F(ViewerWindowTest, ACellLeftAsItWasIsNotWritten)
{
    using data::FieldDef;
    data::RecordSet rows({FieldDef::text("CODIGO", 3), FieldDef::integer("QTDE"), FieldDef::float8("PERC"),
                          FieldDef::date("DT"), FieldDef::dateTime("DT_HORA"), FieldDef::time("HORA"),
                          FieldDef::text("OBS", 20)});
    const double noisy = 33 - 7.24;   // 25.759999999999998
    rows.appendRecord({"01", 7, noisy, QDate(2015, 12, 31), QDateTime(QDate(2015, 12, 31), QTime(10, 20, 30, 500)),
                       QTime(8, 15, 0), Value()});
    rows.appendRecord({"02", Value(), 0.1 + 0.2, Value(), Value(), Value(), "NOTA"});
    rows.appendRecord({"03", 9, 1.0 / 3, QDate(2016, 2, 29), QDateTime(QDate(2016, 2, 29), QTime(0, 0)), QTime(0, 0),
                       " "});
    rows.mergeChangeLog();
    openSaved(rows, "INTOCADO.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 3);
    const data::RecordSet& records = form->viewer().records();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int c = 0; c < model->columnCount(); ++c) {
            SCOPED_TRACE(model->headerData(c, Qt::Horizontal).toString().toStdString() + " of row "
                         + std::to_string(row));
            const int field = model->fieldOfColumn(c);
            const Value before = records.value(row, field);
            openAndLeave(model->index(row, c));
            EXPECT_EQ(records.value(row, field), before);
            EXPECT_EQ(records.changeCount(), 0);
        }
    }
    // Nothing to ask about when another file is chosen.
    EXPECT_FALSE(form->viewer().hasUnsavedEdits());
    EXPECT_EQ(messages.count(), 0);
    form->saveButton->click();
    EXPECT_EQ(messages.last().text, savedMessage("INTOCADO.XML"));
    data::RecordSet back;
    data::Packet::load(folders.standard + "INTOCADO.XML", back);
    EXPECT_EQ(back.value(0, "PERC"), Value(noisy));
    EXPECT_EQ(back.value(1, "PERC"), Value(0.1 + 0.2));
    EXPECT_EQ(back.value(2, "PERC"), Value(1.0 / 3));
}

// Date-time and time cells take what is typed, separators typed or not, or
// refuse it naming the column and the part that is wrong (the date, or the
// hour of a right date), whether the cell held a value or was empty; a
// date-time typed as a date alone is that day at midnight, a time typed
// without seconds is at :00.
TEST_F(ViewerWindowTest, DateTimeAndTimeCellsKeepWhatIsTypedOrRefuseIt)
{
    using data::FieldDef;
    data::RecordSet rows({FieldDef::text("CODIGO", 3), FieldDef::dateTime("DT_HORA"), FieldDef::time("HORA")});
    const QDateTime endOfYear(QDate(2015, 12, 31), QTime(10, 20, 30));
    rows.appendRecord({"01", endOfYear, QTime(8, 15, 0)});
    rows.appendRecord({"02", Value(), Value()});
    rows.mergeChangeLog();
    openSaved(rows, "HORARIOS.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 2);

    struct Case {
        int row;
        const char* field;
        const char* keys;
        Value kept;
        const char* message;
    };
    const auto at = [](int d, int m, int y, int hh = 0, int mm = 0, int ss = 0) {
        return Value(QDateTime(QDate(y, m, d), QTime(hh, mm, ss)));
    };
    const Case cases[] = {
        {0, "DT_HORA", "15/06/2015", at(15, 6, 2015), nullptr},
        {0, "DT_HORA", "20112015", at(20, 11, 2015), nullptr},
        {0, "DT_HORA", "31022015", at(20, 11, 2015), "Data Inválida no Campo DT_HORA!"},
        {0, "DT_HORA", "010320151430", at(1, 3, 2015, 14, 30), nullptr},
        {0, "DT_HORA", "02/03/2015 09:05:07", at(2, 3, 2015, 9, 5, 7), nullptr},
        {0, "DT_HORA", "0203201525", at(2, 3, 2015, 9, 5, 7), "Hora Inválida no Campo DT_HORA!"},
        {0, "DT_HORA", "15062015 250000", at(2, 3, 2015, 9, 5, 7), "Hora Inválida no Campo DT_HORA!"},
        {0, "DT_HORA", "15062015 1260", at(2, 3, 2015, 9, 5, 7), "Hora Inválida no Campo DT_HORA!"},
        {0, "DT_HORA", "31022015 1000", at(2, 3, 2015, 9, 5, 7), "Data Inválida no Campo DT_HORA!"},
        {1, "DT_HORA", "15062015", at(15, 6, 2015), nullptr},
        {0, "HORA", "1430", Value(QTime(14, 30)), nullptr},
        {0, "HORA", "07:45:10", Value(QTime(7, 45, 10)), nullptr},
        {0, "HORA", "2500", Value(QTime(7, 45, 10)), "Hora Inválida no Campo HORA!"},
        {1, "HORA", "235959", Value(QTime(23, 59, 59)), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        messages.clear();
        ASSERT_TRUE(testui::typeIntoCell(form->grid, model->index(c.row, column(c.field)), QString::fromLatin1(c.keys)));
        if (c.message) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
        EXPECT_EQ(form->viewer().records().value(c.row, c.field), c.kept);
    }
    form->saveButton->click();
    EXPECT_EQ(messages.last().text, savedMessage("HORARIOS.XML"));
    data::RecordSet back;
    data::Packet::load(folders.standard + "HORARIOS.XML", back);
    EXPECT_EQ(back.value(0, "DT_HORA"), at(2, 3, 2015, 9, 5, 7));
    EXPECT_EQ(back.value(1, "DT_HORA"), at(15, 6, 2015));
    EXPECT_EQ(back.value(1, "HORA"), Value(QTime(23, 59, 59)));
}

// A file that cannot be opened, reached with a click or with the arrow keys,
// is told and leaves the list's mark on the file the grid shows; "Salvar"
// then writes that file and its box names it.
TEST_F(ViewerWindowTest, ARefusedFileLeavesTheListOnTheFileTheGridShows)
{
    const QString refused = QStringLiteral("TIPO_RECUSADO.XML");   // listed right after TIPO_ORGAO.XML
    const QString path = folders.standard + refused;
    enum class Kind { Pipe, Folder, Missing, Broken };
    struct Case {
        const char* what;
        Kind kind;
        bool byKey;
    };
    const Case cases[] = {
        {"pipe, clicked", Kind::Pipe, false},  {"pipe, by key", Kind::Pipe, true},
        {"folder, clicked", Kind::Folder, false}, {"missing, by key", Kind::Missing, true},
        {"missing, clicked", Kind::Missing, false}, {"broken, by key", Kind::Broken, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == Kind::Pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeAll(path, c.kind == Kind::Broken ? QByteArray("<DATAPACKET><ROWDATA><ROW") : QByteArray("x"));
        }
        listAgain();
        // What is listed is no longer a file to read.
        if (c.kind == Kind::Folder || c.kind == Kind::Missing) {
            ASSERT_TRUE(QFile::remove(path));
        }
        if (c.kind == Kind::Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        std::optional<testsupport::PipeUnblocker> unblocker;
        if (c.kind == Kind::Pipe) unblocker.emplace(path);

        clickFile(QStringLiteral("TIPO_ORGAO.XML"));
        ASSERT_EQ(form->model()->rowCount(), 4);
        ASSERT_TRUE(testui::typeIntoCell(form->grid, form->model()->index(0, column("DESCRICAO")), QString::fromLatin1(c.what)));
        messages.clear();
        if (c.byKey) {
            form->fileList->setFocus();
            QTest::keyClick(form->fileList, Qt::Key_Down);
            QApplication::processEvents();
        } else {
            clickFile(refused);
        }
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
        EXPECT_TRUE(messages.last().text.contains(refused)) << messages.last().text.toStdString();
        // The list stands on the refused file (the next arrow moves on) and
        // marks the one shown.
        EXPECT_EQ(currentFile(), refused);
        EXPECT_EQ(markedFiles(), QStringList{QStringLiteral("TIPO_ORGAO.XML")});
        EXPECT_EQ(form->viewer().loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
        EXPECT_EQ(form->model()->index(0, column("DESCRICAO")).data().toString(), QString::fromLatin1(c.what));

        form->saveButton->click();
        EXPECT_EQ(messages.last().text, savedMessage("TIPO_ORGAO.XML"));
        data::RecordSet back;
        data::Packet::load(folders.standard + "TIPO_ORGAO.XML", back);
        EXPECT_EQ(back.value(0, "DESCRICAO").asText(), QString::fromLatin1(c.what));

        if (c.kind == Kind::Folder) {
            ASSERT_TRUE(QDir().rmdir(path));
        } else if (c.kind != Kind::Missing) {
            ASSERT_TRUE(QFile::remove(path));
        }
    }
}

// Every column is as wide as the value it shows; a date, date-time or time
// column also keeps its whole text in view while it is typed into, key by
// key, from the first digit of the day to the last of the seconds.
TEST_F(ViewerWindowTest, EveryColumnShowsItsValueWholeAndKeepsItInViewWhileTyped)
{
    using data::FieldDef;
    data::RecordSet rows({FieldDef::text("CODIGO", 3), FieldDef::integer("QTDE"), FieldDef::float8("PERC"),
                          FieldDef::decimal("VALOR", 15, 2), FieldDef::boolean("ATIVO"), FieldDef::date("DT"),
                          FieldDef::dateTime("DTH"), FieldDef::time("HORA"), FieldDef::text("OBS", 20)});
    rows.appendRecord({"01", 7, 12.5, Decimal(123456789, 2), true, QDate(2015, 12, 31),
                       QDateTime(QDate(2015, 12, 31), QTime(10, 20, 30)), QTime(23, 59, 59), "NOTA"});
    rows.appendRecord({"02", Value(), Value(), Value(), false, Value(), Value(), Value(), Value()});
    rows.mergeChangeLog();
    form->resize(1366, 768);
    openSaved(rows, "TODOS_OS_TIPOS.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 2);
    QTableView* grid = form->grid;
    for (int c = 0; c < model->columnCount(); ++c) {
        SCOPED_TRACE(model->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_GE(grid->columnWidth(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c));
    }
    EXPECT_EQ(model->index(0, column("DTH")).data().toString(), QStringLiteral("31/12/2015 10:20:30"));

    struct Case {
        int row;
        const char* field;
        const char* keys;
        Value kept;
    };
    const Case cases[] = {
        {0, "DTH", "15062015102030", Value(QDateTime(QDate(2015, 6, 15), QTime(10, 20, 30)))},
        {1, "DTH", "28022015235959", Value(QDateTime(QDate(2015, 2, 28), QTime(23, 59, 59)))},
        {1, "DT", "28022015", Value(QDate(2015, 2, 28))},
        {0, "HORA", "081500", Value(QTime(8, 15, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        grid->setCurrentIndex(model->index(c.row, column(c.field)));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(testui::openCellEditor(grid));
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Home);
        editor->repaint();
        const auto cursorX = [editor] { return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
        const int start = cursorX();
        for (const char key : std::string(c.keys)) {
            QTest::keyClick(editor, key);
            editor->repaint();
            // Nothing typed has scrolled out on the left: the cursor stands
            // as far from the start as the text before it is wide.
            const int before = editor->fontMetrics().horizontalAdvance(editor->displayText().left(editor->cursorPosition()));
            ASSERT_GE(cursorX() - start, before - 1) << editor->displayText().toStdString();
        }
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(form->viewer().records().value(c.row, c.field), c.kept);
    }
    EXPECT_EQ(messages.count(), 0);
}

// The arrows step past files that cannot be opened, one or two in a row,
// down and up: each is told once (with no question about the unsaved edit,
// which stays), the grid and the list's mark stay on the file shown, and the
// next arrow goes on from the refused file to the one after it; the first
// file that opens asks about the edit. Back on the file shown, the arrows
// leave it as it is; Enter on a refused file tries it again.
TEST_F(ViewerWindowTest, ArrowsStepPastFilesThatCannotBeOpened)
{
    messages.setPolicy(msg::ScriptedMessageService::Policy::RefusingUser);   // edits are let go
    const QString question = QStringLiteral("O arquivo \"%1\" tem alterações que não foram salvas.\r"
                                            "Deseja salvá-las antes de fechá-lo?");
    const QStringList refusedFiles = {QStringLiteral("TIPO_RECUSADO_1.XML"), QStringLiteral("TIPO_RECUSADO_2.XML")};
    for (const int refusedCount : {1, 2}) {
        SCOPED_TRACE(refusedCount);
        const QStringList refused = refusedFiles.mid(0, refusedCount);
        for (const QString& name : refused) writeAll(folders.standard + name, "<DATAPACKET><ROWDATA><ROW");
        listAgain();
        clickFile(QStringLiteral("TIPO_ORGAO.XML"));
        ASSERT_TRUE(testui::typeIntoCell(form->grid, form->model()->index(0, column("DESCRICAO")), QStringLiteral("EDITADA")));
        const auto stepsPastRefused = [&](Qt::Key key, const QString& shown, const QStringList& order) {
            for (const QString& name : order) {
                messages.clear();
                pressOnList(key);
                ASSERT_EQ(messages.count(), 1) << name.toStdString();
                EXPECT_TRUE(messages.last().text.contains(name)) << messages.last().text.toStdString();
                EXPECT_EQ(currentFile(), name);
                EXPECT_EQ(markedFiles(), QStringList{shown});
                EXPECT_EQ(form->viewer().loadedFile(), shown);
            }
        };

        stepsPastRefused(Qt::Key_Down, QStringLiteral("TIPO_ORGAO.XML"), refused);
        EXPECT_EQ(form->model()->index(0, column("DESCRICAO")).data().toString(), QStringLiteral("EDITADA"));
        messages.clear();
        pressOnList(Qt::Key_Down);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, question.arg(QStringLiteral("TIPO_ORGAO.XML")));
        EXPECT_EQ(form->viewer().loadedFile(), QStringLiteral("VERSAO.XML"));
        EXPECT_EQ(currentFile(), QStringLiteral("VERSAO.XML"));
        EXPECT_EQ(markedFiles(), QStringList{QStringLiteral("VERSAO.XML")});

        QStringList backwards = refused;
        std::reverse(backwards.begin(), backwards.end());
        stepsPastRefused(Qt::Key_Up, QStringLiteral("VERSAO.XML"), backwards);
        // Enter tries the refused file again; it is told again.
        messages.clear();
        pressOnList(Qt::Key_Return);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(markedFiles(), QStringList{QStringLiteral("VERSAO.XML")});
        // Down goes back onto the file shown: nothing is read again.
        ASSERT_TRUE(testui::typeIntoCell(form->grid, form->model()->index(0, 0), QStringLiteral("9.9.9")));
        messages.clear();
        pressOnList(Qt::Key_Down);
        pressOnList(Qt::Key_Down);
        EXPECT_EQ(messages.count(), refusedCount - 1);
        EXPECT_EQ(form->viewer().loadedFile(), QStringLiteral("VERSAO.XML"));
        EXPECT_EQ(form->model()->index(0, 0).data().toString(), QStringLiteral("9.9.9"));
        messages.clear();
        for (int i = 0; i < refusedCount + 1; ++i) pressOnList(Qt::Key_Up);
        ASSERT_EQ(messages.count(), refusedCount + 1);
        EXPECT_EQ(messages.last().text, question.arg(QStringLiteral("VERSAO.XML")));
        EXPECT_EQ(form->viewer().loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
        EXPECT_EQ(markedFiles(), QStringList{QStringLiteral("TIPO_ORGAO.XML")});

        for (const QString& name : refused) ASSERT_TRUE(QFile::remove(folders.standard + name));
    }
}

// "Tipo de Local" switched with a file open closes it, as choosing another
// file does: the grid is empty, the filter text gone, no button acts on the
// closed file, and nothing is written to it. Its unsaved edit is asked about
// first; "Cancelar" keeps the file and the kind it was opened from.
TEST_F(ViewerWindowTest, AnotherKindOfFolderClosesTheFileShown)
{
    struct Case {
        int from;
        const char* file;
        int to;
        QString original;
    };
    const Case cases[] = {
        {0, "TIPO_ORGAO.XML", 1, folders.standard + "TIPO_ORGAO.XML"},
        {1, "MOVIMENTO_MATERIAL.XML", 0, folders.generation + "MOVIMENTO_MATERIAL.XML"},
    };
    const auto chooseKind = [this](int kind) {
        form->folderKindCombo->setCurrentIndex(kind);
        emit form->folderKindCombo->activated(kind);
        QApplication::processEvents();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        chooseKind(c.from);
        const QByteArray original = readAll(c.original);
        clickFile(QString::fromLatin1(c.file));
        ASSERT_TRUE(form->saveButton->isEnabled());
        ASSERT_TRUE(testui::typeIntoCell(form->grid, form->model()->index(0, 0), QStringLiteral("Z9")));
        form->filterEdit->setPlainText(QStringLiteral("1 = 1"));

        messages.clear();
        messages.enqueue(msg::Cancel);
        chooseKind(c.to);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(form->folderKindCombo->currentIndex(), c.from);
        EXPECT_EQ(form->model()->index(0, 0).data().toString(), QStringLiteral("Z9"));
        EXPECT_EQ(markedFiles(), QStringList{QString::fromLatin1(c.file)});
        EXPECT_TRUE(form->saveButton->isEnabled());

        messages.clear();
        messages.enqueue(msg::No);
        chooseKind(c.to);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(form->folderKindCombo->currentIndex(), c.to);
        EXPECT_EQ(form->model()->rowCount(), 0);
        EXPECT_TRUE(form->filterEdit->toPlainText().isEmpty());
        for (QPushButton* b : {form->saveButton, form->insertButton, form->deleteButton, form->filterButton})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(form->signButton->isHidden());
        EXPECT_TRUE(form->noticeLabel->isHidden());
        EXPECT_TRUE(markedFiles().isEmpty());
        EXPECT_TRUE(form->recordsLabel->text().isEmpty());
        EXPECT_EQ(readAll(c.original), original);
    }
}
