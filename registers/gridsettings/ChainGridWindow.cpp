// The organ-type and budget-unit-law windows.
#include "platform/os/FileLookup.h"
#include "platform/ui/GridRowDelegate.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WaitWindow.h"
#include "platform/ui/WindowHeading.h"
#include "registers/engine/Environment.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/gridsettings/GridSettingsSupport.h"
#include "registers/pick/PickWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::gridsettings {

// Only CODAUDESP is editable, and it is tied to TORG_CODIGO in TIPO_ORGAO.XML. organTypePick turns
// on the F3 pick, its hint and double-click to start editing.
const ChainGridDescription organTypes{
    .windowClass = QStringLiteral("TFrmTipoOrgao"),
    .heading = QStringLiteral("Tipo de Orgão"),
    .note = QStringLiteral("Recurso utilizado no XML ORGAO_TIPO"),
    .chain = QStringLiteral("CdsTipoOrgao"),
    .table = QStringLiteral("TABORGAO"),
    .columns = {{QStringLiteral("PODER"), QStringLiteral("PODER")},
                {QStringLiteral("ORGAO"), QStringLiteral("Orgão")},
                {QStringLiteral("NOME_ORGAO"), QStringLiteral("Nome do Orgão")},
                {QStringLiteral("CODAUDESP"), QStringLiteral("Tipo"), true, {},
                 {{QStringLiteral("TIPO_ORGAO.XML"), QStringLiteral("TORG_CODIGO")}}, QStringLiteral("F3")}},
    .stripedRows = false,
    .organTypePick = true,
};

// The law number must be above zero, and the law number and date are the only editable columns;
// rows are striped.
const ChainGridDescription budgetUnitLaws{
    .windowClass = QStringLiteral("TFrmUnidOrc"),
    .heading = QStringLiteral("Lei de Inclusão das Unidades Orçamentárias"),
    .note = {},
    .chain = QStringLiteral("CdsUnidOrc"),
    .table = QStringLiteral("TABUNIDADE"),
    .columns = {{QStringLiteral("CODLO"), QStringLiteral("Unid.Orçam.")},
                {QStringLiteral("NOME"), QStringLiteral("Nome")},
                {.field = QStringLiteral("LEI_NUMERO"), .title = QStringLiteral("Lei"), .editable = true, .aboveZero = true},
                {QStringLiteral("DT_LEI"), QStringLiteral("Data da Lei"), true}},
    .stripedRows = true,
    .organTypePick = false,
};

namespace {

const QString kInformation = QStringLiteral("Informação");
const QString kCloseCaption = QStringLiteral("Fecha&r");
const QString kCancelCaption = QStringLiteral("Cancela&r");
const QString kOrganTypeFile = QStringLiteral("TIPO_ORGAO.XML");

// Builds a description holding only the identity, chain and table, with no key field, so that
// Environment::dataFor can give the chain for this window.
RegisterDescription registerOf(const ChainGridDescription& d)
{
    RegisterDescription r;
    r.windowClass = d.windowClass;
    r.heading = d.heading;
    r.chain = d.chain;
    r.table = d.table;
    r.keyField.clear();
    return r;
}

} // namespace

// m_data is initialized from m_register, so m_register must be declared before m_data in the
// class, because members are initialized in declaration order.
ChainGridWindow::ChainGridWindow(const ChainGridDescription& description, Environment& environment, QWidget* parent)
    : QDialog(parent)
    , m_description(description)
    , m_environment(environment)
    , m_register(registerOf(description))
    , m_data(environment.dataFor(m_register))
{
    setObjectName(description.windowClass);
    setWindowTitle(description.heading);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(description.heading, this));

    auto* top = new QHBoxLayout;
    auto* change = new QPushButton(QStringLiteral("Alterar"), this);
    change->setObjectName(QStringLiteral("BtnAlterar"));
    top->addWidget(change);
    m_pickHint = new QLabel(QStringLiteral("Tecle F3 para Pesquisa"), this);
    m_pickHint->setObjectName(QStringLiteral("LabF3"));
    m_pickHint->setVisible(false);
    // The hint label is always created, so enterBrowse and change can toggle it without checking;
    // only the organ-type window puts it in the layout.
    if (description.organTypePick)
        top->addWidget(m_pickHint);
    top->addStretch();
    layout->addLayout(top);

    m_grid = new SettingsGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The model works straight on the chain's record set, so cell edits go into the chain that
    // confirm saves.
    m_model = new SettingsGridModel(&m_data.recordSet(), description.columns, m_grid);
    showColumns(m_grid, m_model, description.columns);
    m_grid->setItemDelegate(new ui::GridRowDelegate(
        m_grid, description.stripedRows ? ui::GridRowDelegate::Mode::Striped : ui::GridRowDelegate::Mode::HighlightOnly));
    // The window filters the grid's key presses so that F3 reaches pickOrganType.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    if (!description.note.isEmpty()) {
        auto* note = new QLabel(description.note, this);
        note->setObjectName(QStringLiteral("LabNota"));
        layout->addWidget(note);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    confirm->setObjectName(QStringLiteral("BtnConfirmar"));
    confirm->setAutoDefault(false);
    auto* close = new QPushButton(kCloseCaption, this);
    close->setObjectName(QStringLiteral("BtnFechar"));
    close->setAutoDefault(false);
    bottom->addWidget(confirm);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // The buttons are kept by object name; button() and isEditing() find them through this map.
    m_buttons = {{change->objectName(), change}, {confirm->objectName(), confirm}, {close->objectName(), close}};

    connect(change, &QPushButton::clicked, this, &ChainGridWindow::change);
    connect(confirm, &QPushButton::clicked, this, &ChainGridWindow::confirm);
    connect(close, &QPushButton::clicked, this, &ChainGridWindow::closeOrCancel);
    if (description.organTypePick)
        connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
            if (!isEditing())
                this->change();
        });
    resize(640, 420);
    enterBrowse();
}

QPushButton* ChainGridWindow::button(const QString& name) const
{
    return m_buttons.value(name);
}

// Edit mode has no flag of its own: it is true exactly while Alterar is disabled, which change()
// and enterBrowse() keep in step.
bool ChainGridWindow::isEditing() const
{
    return !m_buttons.value(QStringLiteral("BtnAlterar"))->isEnabled();
}

void ChainGridWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void ChainGridWindow::load()
{
    {
        // The wait window is closed at the end of this block, before the columns are sized to the
        // loaded rows.
        ui::WaitWindowScope wait;
        m_data.reopen();
    }
    m_grid->resizeColumnsToContents();
    if (m_description.organTypePick) {
        // The standard files folder is read only for the organ-type window, and pickOrganType
        // builds its file path from it.
        m_standardFilesFolder = m_environment.standardFilesFolder();
        m_model->setStandardFilesFolder(m_standardFilesFolder);
    }
}

// Browse mode: the grid enabled without in-cell editing.
void ChainGridWindow::enterBrowse()
{
    m_model->setEditing(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setEnabled(true);
    button(QStringLiteral("BtnAlterar"))->setEnabled(true);
    button(QStringLiteral("BtnConfirmar"))->setEnabled(false);
    button(QStringLiteral("BtnFechar"))->setEnabled(true);
    button(QStringLiteral("BtnFechar"))->setText(kCloseCaption);
    m_pickHint->setVisible(false);
}

void ChainGridWindow::change()
{
    // With no rows, the window stays in browse mode and only says there is nothing to alter.
    if (m_data.recordCount() == 0) {
        msg::box(QStringLiteral("Não existem registros para alterar!!!"), kInformation, msg::Icon::Information);
        return;
    }
    button(QStringLiteral("BtnAlterar"))->setEnabled(false);
    button(QStringLiteral("BtnConfirmar"))->setEnabled(true);
    button(QStringLiteral("BtnFechar"))->setEnabled(true);
    button(QStringLiteral("BtnFechar"))->setText(kCancelCaption);
    m_model->setEditing(true);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->setEnabled(true);
    // Makes sure there is a current cell, so typing and F3 have a row to act on.
    if (!m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
    if (m_description.organTypePick)
        m_pickHint->setVisible(true);
}

void ChainGridWindow::pickOrganType()
{
    // The pick runs only in the organ-type window, only in edit mode and only when there are rows.
    if (!m_description.organTypePick || !isEditing() || m_data.recordCount() == 0)
        return;
    pick::PickWindow window(pick::standardFilePick(QStringLiteral("T.I. TIPO DE ORGÃO"),
                                                   resolveCaseInsensitive(m_standardFilesFolder + kOrganTypeFile)),
                            m_environment, this);
    // If the file has no TORG_CODIGO column, a warning is shown and no pick is made.
    if (const QString missing = window.missingColumnMessage({QStringLiteral("TORG_CODIGO")}); !missing.isEmpty()) {
        msg::box(missing, QStringLiteral("Atenção"), msg::Icon::Warning);
        return;
    }
    if (!pick::runPick(window))
        return;
    const Value chosen = window.chosen(QStringLiteral("TORG_CODIGO"));
    data::RecordSet& rs = m_data.recordSet();
    const QModelIndex current = m_grid->currentIndex();
    // The chain is moved to the grid's current row (record numbers start at 1, so row 0 is record
    // 1), but only when no record is being edited, so a pending edit is never moved away from its
    // row.
    if (current.isValid() && m_data.state() == data::EditState::Browse)
        rs.setRecNo(current.row() + 1);
    const data::FieldDef& field = rs.field(QStringLiteral("CODAUDESP"));
    m_data.edit();
    // The chosen code is converted the same way a typed cell edit would be, then posted into the
    // chain.
    m_data.setValue(field.name, data::RecordSetModel::valueFromEdit(field, chosen.asText()));
    m_data.post();
}

bool ChainGridWindow::eventFilter(QObject* watched, QEvent* event)
{
    // F3 on the grid is always consumed, even when pickOrganType has nothing to do.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        pickOrganType();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ChainGridWindow::confirm()
{
    // A cell the grid refused keeps the window in edit mode with nothing saved.
    if (!m_grid->postEditedCell())
        return;
    // A row still being edited is posted first, so that changeCount includes it.
    if (m_data.state() != data::EditState::Browse)
        m_data.post();
    // Nothing changed: the edit ends and no success is said.
    if (m_data.changeCount() == 0) {
        enterBrowse();
        msg::box(nothingToSaveMessage(), QString(), msg::Icon::Warning);
        return;
    }
    // A transaction is started only when none is open, so save() and the rollback or commit below
    // act on one transaction.
    if (!m_data.inTransaction())
        m_data.startTransaction();
    // The chain's save applies in the open transaction and commits it, or
    // rolls it back and shows what the database refused.
    const int refusedCount = m_data.save();
    if (refusedCount != 0) {
        // On any refused row the transaction is rolled back and the window stays in edit mode, so
        // the user can correct the cells and confirm again.
        if (m_data.inTransaction())
            m_data.rollback();
        msg::box(QStringLiteral("Erro ao Efetuar a Alteração!!!"), QStringLiteral("Erro"), msg::Icon::Error);
        return;
    }
    if (m_data.inTransaction())
        m_data.commit();
    enterBrowse();
    msg::box(QStringLiteral("Alteração efetuada com Sucesso!!!"), kInformation, msg::Icon::Information);
}

// In browse mode the window closes; in edit mode every change not applied
// is dropped and the window goes back to browse mode.
void ChainGridWindow::closeOrCancel()
{
    if (!isEditing()) {
        QDialog::reject();
        return;
    }
    // The pending row is cancelled and the chain reopened, which drops posted changes not yet
    // saved; any open transaction is then rolled back.
    if (m_data.state() != data::EditState::Browse)
        m_data.cancel();
    m_data.reopen();
    if (m_data.inTransaction())
        m_data.rollback();
    enterBrowse();
}

// Closing the window while editing first drops the changes as Cancelar would, then the window
// closes anyway.
void ChainGridWindow::reject()
{
    if (isEditing())
        closeOrCancel();
    QDialog::reject();
}

QDialog* createOrganTypesWindow(QWidget* owner, Environment& environment)
{
    return new ChainGridWindow(organTypes, environment, owner);
}

QDialog* createBudgetUnitLawsWindow(QWidget* owner, Environment& environment)
{
    return new ChainGridWindow(budgetUnitLaws, environment, owner);
}

} // namespace reg::gridsettings
