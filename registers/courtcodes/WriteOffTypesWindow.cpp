// The asset write-off types with the court's write-off modality of each, and
// the list of the court's modalities.
#include "core/MissingStandardColumn.h"
#include "core/TextRoutines.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/db/Connection.h"
#include "platform/os/FileLookup.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/Colors.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "registers/courtcodes/CourtCodes.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/gridsettings/GridSettingsSupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reg::courtcodes {

namespace {

// The write-off types that at least one asset movement uses.
const QString typesSql = QStringLiteral(
    "SELECT B.CODIGO_TCE_BAI, B.CODIGO_BAI, B.DESCRICAO_BAI\r\nFROM PT_CADBAI B\r\nWHERE\r\n (B.CODIGO_BAI IN (SELECT "
    "P.CODIGO_BAI_MOV FROM PT_MOVBEM P))\r\nORDER BY 2;");
// The PT_CADBAI column that holds the court code. chooseModality writes it, the delegate colours
// it and showCourtDescription looks it up.
const QString courtCodeField = QStringLiteral("CODIGO_TCE_BAI");
// Found case-insensitively in the table-definition folder. Its rows are matched on CODIGO to give
// DESCRICAO.
const QString descriptionsFile = QStringLiteral("TCEPR_TIPO_BAIXA_BENS.XML");

// One kind of property: the combo text, the modality XML file under the standard files folder, and
// the field in that file holding the code. The combo index is the array index.
struct PropertyKind {
    QString item;
    QString file;
    QString codeColumn;
};

// Two entries. loadList and choose clamp the combo index to 0..1 so that they always index inside
// this array.
const PropertyKind propertyKinds[] = {
    {QStringLiteral("Móveis"), QStringLiteral("MODALIDADE_BAIXA_BENS_MOVEIS.xml"), QStringLiteral("MBXMOV_CODIGO")},
    {QStringLiteral("Imóveis"), QStringLiteral("MODALIDADE_BAIXA_BENS_IMOVEIS.xml"), QStringLiteral("MBXIMOV_CODIGO")},
};

// The court code is a modality of movable or of immovable property.
const QList<gridsettings::SettingsColumn> typeColumns = {
    {courtCodeField, QStringLiteral("Código TCE"), true, {},
     {{propertyKinds[0].file, propertyKinds[0].codeColumn}, {propertyKinds[1].file, propertyKinds[1].codeColumn}},
     QStringLiteral("F2")},
    {QStringLiteral("CODIGO_BAI"), QStringLiteral("Código")},
    {QStringLiteral("DESCRICAO_BAI"), QStringLiteral("Descrição")},
};

// Alternates two colours by a 1-based record number: records 1, 3, 5 take the first, and 2, 4, 6
// the second.
QColor stripe(int recordNumber)
{
    return ui::fromWindowsColor(recordNumber % 2 ? 0xC5DADA : 0xF7F9F9);
}

} // namespace

// Shared by the failed-apply path and the exception path of save. Both roll back and leave the
// edits in the grid.
const QString WriteOffTypesWindow::saveFailedMessage = QStringLiteral(
    "Alteração Não Foi Salva!\r\rO banco de dados recusou a gravação. As alterações continuam na grade.");

// --- the modality list -------------------------------------------------------

WriteOffModalityList::WriteOffModalityList(std::function<QString()> standardFilesFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_standardFilesFolder(std::move(standardFilesFolder))
{
    setObjectName(QStringLiteral("TFrmListaContas"));
    setWindowTitle(QStringLiteral("LISTA"));
    auto* layout = new QVBoxLayout(this);
    // Starts empty; the caller sets it through headingLabel() before showing the list.
    m_heading = ui::windowHeading(QString(), this);
    m_heading->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(m_heading);
    auto* kindLine = new QHBoxLayout;
    kindLine->addWidget(new QLabel(QStringLiteral("Tipo de Bens"), this));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("ComboBens"));
    for (const PropertyKind& kind : propertyKinds)
        m_kind->addItem(kind.item);
    // Index 0 is set before the currentIndexChanged connection exists, and the list is not loaded
    // until the first show anyway.
    m_kind->setCurrentIndex(0);
    kindLine->addWidget(m_kind, 1);
    layout->addLayout(kindLine);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new data::RecordSetModel(&m_modalities, m_grid);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sends grid key presses to eventFilter, where Enter chooses the current row.
    m_grid->installEventFilter(this);
    m_grid->setItemDelegate(new CellLookDelegate(
        [](const QModelIndex& index, bool selected) { return cellLook(index.row() + 1, selected); }, m_grid));
    followCurrentRow(m_grid, m_modalities, m_model);
    layout->addWidget(m_grid, 1);

    // Filled in by the caller, which puts the write-off type's code and description there.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOK"));
    m_ok->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("&Voltar"), this);
    m_back->setObjectName(QStringLiteral("BtnVoltar"));
    m_back->setAutoDefault(false);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_back);
    layout->addLayout(bottom);

    // Combo changes before the first load are ignored. After it, each change reloads the list from
    // the other kind's file.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loaded)
            loadList();
    });
    // A double click and OK both choose. Voltar rejects and leaves m_chosen unchanged.
    connect(m_grid, &QTableView::doubleClicked, this, &WriteOffModalityList::choose);
    connect(m_ok, &QPushButton::clicked, this, &WriteOffModalityList::choose);
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 420);
}

WriteOffModalityList::~WriteOffModalityList() = default;

// Loads the list on the first show only; later shows keep what is loaded.
void WriteOffModalityList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        loadList();
}

void WriteOffModalityList::loadList()
{
    // Set first, so that from now on combo changes reload the list.
    m_loaded = true;
    // An empty combo gives -1, which the clamp turns into 0.
    const int k = qBound(0, m_kind->currentIndex(), 1);
    const QString folder = m_standardFilesFolder ? m_standardFilesFolder() : QString();
    // The folder and file name are joined with nothing between them, so the folder text must end
    // in a separator. With no folder function, only the bare file name is resolved.
    const QString file = resolveCaseInsensitive(folder + propertyKinds[k].file);
    data::Packet::load(file, m_modalities);
    // A table of another version of the court's system gives no code to choose.
    if (m_modalities.fieldIndex(propertyKinds[k].codeColumn) < 0)
        msg::box(missingStandardColumnMessage(file, propertyKinds[k].codeColumn), QStringLiteral("Atenção"),
                 msg::Icon::Warning);
    m_modalities.setReadOnly(true);
    m_modalities.first();
    m_grid->resizeColumnsToContents();
}

// Stores the current row's code as text, or an empty string when the list is not open, has no code
// column or is empty. It accepts in every case, so callers must check m_chosen.
void WriteOffModalityList::choose()
{
    const int k = qBound(0, m_kind->currentIndex(), 1);
    const int code = m_modalities.isActive() ? m_modalities.fieldIndex(propertyKinds[k].codeColumn) : -1;
    m_chosen = code >= 0 && !m_modalities.isEmpty() ? m_modalities.value(code).asText() : QString();
    accept();
}

// Return and Enter on the grid choose the current row; all other keys go to QDialog.
bool WriteOffModalityList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CellLook WriteOffModalityList::cellLook(int recordNumber, bool selected)
{
    // Selection uses one fixed colour; otherwise the row takes the stripe for its record number.
    return {selected ? ui::fromWindowsColor(0x6CB6FF) : stripe(recordNumber), Qt::black};
}

// --- the write-off types -----------------------------------------------------

WriteOffTypesWindow::WriteOffTypesWindow(db::Connection& connection, std::function<QString()> standardFilesFolder,
                                         QString tableDefinitionFolder, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_standardFilesFolder(std::move(standardFilesFolder))
    , m_tableDefinitionFolder(std::move(tableDefinitionFolder))
    , m_provider(connection, typesSql, QStringLiteral("PT_CADBAI"))
{
    setObjectName(QStringLiteral("TFrmRelacionarBaixa"));
    setWindowTitle(QStringLiteral("Relacionamento dos Tipos de Contas de Baixas Patrimoniais"));
    // The provider finds each changed row by CODIGO_BAI when applying updates.
    m_provider.setKeyFields(QStringLiteral("CODIGO_BAI"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(QStringLiteral("Relação de Tipo de Baixas"), this));

    m_grid = new gridsettings::SettingsGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Model columns follow typeColumns, so column 0 is the court code column the delegate checks.
    m_model = new gridsettings::SettingsGridModel(&m_types, typeColumns, m_grid);
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells open for editing by double click, typing, or a click on the selected cell.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_grid->installEventFilter(this);
    m_grid->setItemDelegate(new CellLookDelegate(
        [this](const QModelIndex& index, bool selected) {
            const bool courtColumn = index.column() == 0;
            // True when this row has no court code; cellLook then marks the court code cell.
            const bool empty = m_types.value(index.row(), courtCodeField).isNull();
            return cellLook(index.row() + 1, selected, courtColumn, empty);
        },
        m_grid));
    followCurrentRow(m_grid, m_types, m_model);
    layout->addWidget(m_grid, 1);
    // New rows are refused without a word.
    m_types.setBeforeInsert([](data::RecordSet&) { return false; });

    // Shows the court's description of the current row's code, as filled in by
    // showCourtDescription.
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("TCE-MT: "), this));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblTitulo2"));
    strip->addWidget(m_description, 1);
    layout->addLayout(strip);

    auto* bottom = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
    notes->addWidget(new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this));
    bottom->addLayout(notes);
    bottom->addStretch();
    m_save = new QPushButton(QStringLiteral("&Salvar"), this);
    m_save->setObjectName(QStringLiteral("BtnSalvar"));
    m_save->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("&Voltar"), this);
    m_back->setObjectName(QStringLiteral("BtnVoltar"));
    m_back->setAutoDefault(false);
    bottom->addWidget(m_save);
    bottom->addWidget(m_back);
    layout->addLayout(bottom);

    // Clicks, row moves, data changes and key releases (in eventFilter) all refresh the
    // description strip.
    connect(m_grid, &QTableView::clicked, this, &WriteOffTypesWindow::showCourtDescription);
    // Every move of the current row describes the row it moves to.
    connect(&m_types, &data::RecordSet::currentChanged, this, &WriteOffTypesWindow::showCourtDescription);
    // A court code accepted into the row (typed, or chosen in the list) is described at once.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &WriteOffTypesWindow::showCourtDescription);
    connect(m_save, &QPushButton::clicked, this, &WriteOffTypesWindow::save);
    connect(m_back, &QPushButton::clicked, this, &WriteOffTypesWindow::reject);
    // chooseModality runs the list only through m_runList and compares its result with msg::Ok.
    m_runList = [](WriteOffModalityList& list) { return ui::showModalOverBackdrop(&list); };
    resize(720, 480);
}

// A transaction still open when the window is destroyed is rolled back.
WriteOffTypesWindow::~WriteOffTypesWindow()
{
    if (m_connection.inTransaction())
        m_connection.rollback();
}

// Loads once, on the first show; m_loaded is set before load runs.
void WriteOffTypesWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// Gives the model the standard files folder, opens the write-off types, and loads the court
// descriptions file. If the file is missing, m_descriptions stays unopened and every description
// shows empty.
void WriteOffTypesWindow::load()
{
    m_model->setStandardFilesFolder(m_standardFilesFolder ? m_standardFilesFolder() : QString());
    m_provider.open(m_types);
    m_grid->resizeColumnsToContents();
    const QString file = findFileCaseInsensitive(m_tableDefinitionFolder, descriptionsFile);
    if (file.isEmpty()) {
        msg::box(QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                                "(Tabdef)\r\rInstale a Atualização "),
                 QStringLiteral("ATENÇÃO"), msg::Icon::Information);
    } else {
        data::Packet::load(file, m_descriptions);
        // Indexing by CODIGO serves the findRow lookups in showCourtDescription.
        m_descriptions.setIndexFieldNames(QStringLiteral("CODIGO"));
    }
    // The row the window opens on is described before any key or click.
    showCourtDescription();
}

// Looks up the current row's court code, reduced by onlyDigits, in m_descriptions. Missing
// descriptions, no rows, an empty code or no match all give empty text. The viewport repaint makes
// the court column's colour follow the new value.
void WriteOffTypesWindow::showCourtDescription()
{
    QString text;
    if (m_descriptions.isActive() && m_types.isActive() && !m_types.isEmpty()) {
        const QString code = onlyDigits(m_types.value(courtCodeField).asText());
        const int row = code.isEmpty() ? -1 : m_descriptions.findRow(QStringLiteral("CODIGO"), {Value(code)});
        if (row >= 0)
            text = m_descriptions.value(row, QStringLiteral("DESCRICAO")).asText();
    }
    m_description->setText(text);
    m_grid->viewport()->update();
}

// Handles F2. It builds a new list each time (the unique_ptr frees the previous one), labels it
// with the current type, and writes the chosen code as an integer into the court code column.
void WriteOffTypesWindow::chooseModality()
{
    if (!m_types.isActive() || m_types.isEmpty())
        return;
    m_list = std::make_unique<WriteOffModalityList>(m_standardFilesFolder);
    m_list->setObjectName(QStringLiteral("FrmListaContas"));
    m_list->headingLabel()->setText(QStringLiteral("Tipos de Baixas de Bens"));
    m_list->statusLabel()->setText(m_types.value(QStringLiteral("CODIGO_BAI")).asText() + QStringLiteral(" - ")
                                   + m_types.value(QStringLiteral("DESCRICAO_BAI")).asText());
    // Nothing changes if the list is not accepted or has no rows.
    if (m_runList(*m_list) != msg::Ok || m_list->modalities().isEmpty())
        return;
    bool numeric = false;
    // The code must parse as an integer after trimming: " 12 " gives 12, while "" or "A1" fail and
    // the row is left alone.
    const int code = m_list->chosenCode().trimmed().toInt(&numeric);
    if (!numeric)
        return;
    if (m_types.state() != data::EditState::Edit)
        m_types.edit();
    // The court code is stored as a number, not as text.
    m_types.setValue(courtCodeField, Value(code));
    m_types.post();
}

// Commits the edited cell, posts any pending row edit, and saves every logged change in one
// transaction. Any error, returned or thrown, rolls back and shows saveFailedMessage.
void WriteOffTypesWindow::save()
{
    try {
        // A refused cell has been told; nothing is saved.
        if (!static_cast<gridsettings::SettingsGrid*>(m_grid)->postEditedCell())
            return;
        if (m_types.state() != data::EditState::Browse)
            m_types.post();
        // Nothing changed is nothing saved: no success is said.
        if (m_types.changeCount() == 0) {
            msg::box(gridsettings::nothingToSaveMessage(), QString(), msg::Icon::Warning);
            return;
        }
        if (!m_connection.inTransaction())
            m_connection.startTransaction();
        // Returns the number of rows that failed to apply.
        const int errors = m_provider.applyUpdates(m_types);
        if (errors > 0) {
            // The apply left every change in the grid; nothing was written.
            if (m_connection.inTransaction())
                m_connection.rollback();
            msg::showFailure(saveFailedMessage);
            return;
        }
        // Reached only after a transaction was started or found above.
        m_connection.commit();
        msg::showMessage(QStringLiteral("Alteração Salva Com Sucesso!"));
    } catch (const std::exception&) {
        if (m_connection.inTransaction())
            m_connection.rollback();
        msg::showFailure(saveFailedMessage);
    }
}

// "&Voltar" and Esc: nothing that was not saved is kept.
void WriteOffTypesWindow::back()
{
    if (m_types.isActive()) {
        if (m_types.state() != data::EditState::Browse)
            m_types.cancel();
        m_types.cancelUpdates();
    }
    if (m_connection.inTransaction())
        m_connection.rollback();
    QDialog::reject();
}

void WriteOffTypesWindow::reject()
{
    // Esc and Voltar both go through back, so unsaved changes are dropped either way.
    back();
}

// F2 on the grid opens the modality list and is consumed. Every key release refreshes the
// description, so arrow-key moves show the new row's text.
bool WriteOffTypesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            chooseModality();
            return true;
        }
        if (event->type() == QEvent::KeyRelease)
            showCourtDescription();
    }
    return QDialog::eventFilter(watched, event);
}

// The court code column ignores selection: it takes one colour when empty and white when filled.
// Other selected cells get a default QColor instead of a stripe, and the rest are striped by
// record number.
CellLook WriteOffTypesWindow::cellLook(int recordNumber, bool selected, bool courtColumn, bool courtEmpty)
{
    if (courtColumn)
        return {courtEmpty ? ui::fromWindowsColor(0x0000FF) : QColor(Qt::white), Qt::black};
    if (selected)
        return {QColor(), Qt::black};
    return {stripe(recordNumber), Qt::black};
}

// Returns the window with owner as its Qt parent, typed as a plain QDialog.
QDialog* createWriteOffTypesWindow(QWidget* owner, db::Connection& connection,
                                   std::function<QString()> standardFilesFolder, const QString& tableDefinitionFolder)
{
    return new WriteOffTypesWindow(connection, std::move(standardFilesFolder), tableDefinitionFolder, owner);
}

} // namespace reg::courtcodes
