#include "registers/StandardFilesViewerWindow.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/platform/ui/CellTyping.h"
#include "tests/registers/ViewerSupport.h"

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
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo Salvo com Sucesso!"));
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
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo Salvo com Sucesso!"));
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
    const int loaded = form->fileList->currentRow();
    choose("DANIFICADO.XML");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(form->fileList->currentRow(), loaded);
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
    data::Packet::save(dated, folders.standard + "VIGENCIA.XML", data::Packet::Encoding::Utf8);
    form->setFolderDialog([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
    form->folderButton->click();   // cancelled: the folder is listed again, now with the new file
    choose("VIGENCIA.XML");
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
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo Salvo com Sucesso!"));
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
    data::Packet::save(amounts, folders.standard + "PERCENTUAIS.XML", data::Packet::Encoding::Utf8);
    form->setFolderDialog([](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
    form->folderButton->click();
    choose("PERCENTUAIS.XML");
    data::RecordSetModel* model = form->model();
    ASSERT_EQ(model->rowCount(), 2);
    const int perc = column("PERC");

    QTableView* grid = form->grid;
    grid->setCurrentIndex(model->index(0, perc));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = testui::openCellEditor(grid);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form->viewer().records().value(0, "PERC"), Value(0.005));

    ASSERT_TRUE(testui::typeIntoCell(grid, model->index(1, perc), QStringLiteral("10,555")));
    EXPECT_EQ(form->viewer().records().value(1, "PERC"), Value(10.555));
    EXPECT_EQ(messages.count(), 0);
}
