/*
 * Holds the pieces the grid settings windows share. SettingsGridModel allows editing only in
 * columns marked editable, and only while editing is on. Before a typed value reaches the record
 * set model, it checks codes against standard files and numbers that must be above zero, and it
 * counts every refusal. SettingsGrid::postEditedCell compares that count before and after moving
 * off and back onto the current cell, to learn whether the open editor's value was refused.
 * saveGridEdits posts the cell first, then applies the record set's changes through the provider
 * in a transaction, which it commits or rolls back. showColumns and reopenList set up a grid and
 * refill it.
 */
#include "registers/gridsettings/GridSettingsSupport.h"

#include "core/ErrorHandler.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridRefusals.h"
#include "registers/gridsettings/GridSettings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace reg::gridsettings {

// m_columns keeps its own copy of the column list, for the checks that setData runs later.
SettingsGridModel::SettingsGridModel(data::RecordSet* recordSet, const QList<SettingsColumn>& columns, QObject* parent)
    : data::RecordSetModel(recordSet, parent), m_columns(columns)
{
    QStringList fields;
    // A column's position in `columns` is its grid column, so m_editableColumns holds grid column
    // numbers.
    for (int c = 0; c < columns.size(); ++c) {
        fields << columns[c].field;
        if (columns[c].editable)
            m_editableColumns.insert(c);
    }
    setColumns(fields);
    // Titles and required marks are set by position, so they must come after setColumns has fixed
    // the columns.
    for (int c = 0; c < columns.size(); ++c) {
        setColumnTitle(c, columns[c].title);
        if (columns[c].required)
            setColumnRequired(c);
    }
    ui::warnOfRefusedValues(*this);
    // Each valueRefused raises the counter, whether it comes from this class's checks or from the
    // base model. postEditedCell relies on this counter.
    connect(this, &data::RecordSetModel::valueRefused, this, [this] { ++m_refusedEdits; });
}

void SettingsGridModel::setEditing(bool editing)
{
    // Nothing changes, so nothing is repainted.
    if (m_editing == editing)
        return;
    m_editing = editing;
    // dataChanged over the whole grid makes views ask for the flags again. It is skipped on an
    // empty grid, where index(rowCount() - 1, …) would be invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Qt::ItemFlags SettingsGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = data::RecordSetModel::flags(index);
    if (!m_editing || !m_editableColumns.contains(index.column()))
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool SettingsGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The checks apply only to edit-role writes into cells that are editable right now. Other
    // writes go straight to the base model.
    const bool typed = role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable);
    // The code check runs first, so a value that fails both checks is refused with the
    // invalid-code message.
    if (typed && !isCodeOfItsFiles(index.column(), value.toString())) {
        emit valueRefused(index, invalidCodeMessage(m_columns[index.column()]));
        return false;
    }
    if (typed && !isAboveZeroWhereAsked(index.column(), value.toString())) {
        emit valueRefused(index, QStringLiteral("Valor Inválido no Campo %1!").arg(m_columns[index.column()].title));
        return false;
    }
    return data::RecordSetModel::setData(index, value, role);
}

// An empty cell stays allowed; a number of a column that asks for one above
// zero must be a whole number above zero ("-5" and "0" are no law's number).
bool SettingsGridModel::isAboveZeroWhereAsked(int column, const QString& typed) const
{
    // Out-of-range columns, columns not asking for a number above zero, and blank text are all
    // accepted here.
    if (column < 0 || column >= m_columns.size() || !m_columns[column].aboveZero || typed.trimmed().isEmpty())
        return true;
    bool ok = false;
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    // Worked cases: "0" parses to 0 and is refused; "-5" is refused; "12" is accepted. "abc" fails
    // to parse, passes here, and is left for the base model to judge.
    return !ok || number > 0;   // what is no number at all is the column's own refusal
}

// An empty cell is no code and stays allowed; a code of an integer column is
// compared as a number ("06" is 6), any other as typed.
bool SettingsGridModel::isCodeOfItsFiles(int column, const QString& typed)
{
    if (column < 0 || column >= m_columns.size() || m_columns[column].codesFrom.isEmpty() || typed.trimmed().isEmpty())
        return true;
    const int f = fieldOfColumn(column);
    // Integer-kind fields compare as numbers, so "06" matches a stored code of 6.
    const bool asNumber = f >= 0 && data::isIntegerKind(recordSet()->field(f).kind);
    for (const CodeFile& source : m_columns[column].codesFrom)
        if (m_files.holdsCode(source.file, source.codeColumn, typed, asNumber).value_or(false))
            return true;
    return false;
}

QString invalidCodeMessage(const SettingsColumn& column)
{
    // The \r breaks the message into two lines. %2 is the column's pickKey, such as "F3".
    return QStringLiteral("Código Inválido no Campo %1!\rPressione %2 para consultar os códigos válidos.")
        .arg(column.title, column.pickKey);
}

PickListDelegate::PickListDelegate(QStringList items, QObject* parent)
    : QStyledItemDelegate(parent), m_items(std::move(items))
{
}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    combo->addItems(m_items);
    // Up to 20 items show without scrolling.
    combo->setMaxVisibleItems(20);
    return combo;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // findText returns -1 when the cell's value is not one of the items, which leaves the combo
    // with nothing chosen.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // With nothing chosen the cell keeps its value. A chosen item still passes through the model's
    // own checks in setData.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void showColumns(SettingsGrid* grid, SettingsGridModel* model, const QList<SettingsColumn>& columns)
{
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    // Only pick-list columns get the drop-down delegate, and the grid owns it.
    for (int c = 0; c < columns.size(); ++c)
        if (!columns[c].pickList.isEmpty())
            grid->setItemDelegateForColumn(c, new PickListDelegate(columns[c].pickList, grid));
}

bool SettingsGrid::postEditedCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return true;
    // The neighbour to move to is the row below, else the row above, else another column of the
    // same row (column 1 from column 0, otherwise column 0). A grid with a single cell has none,
    // so nothing is posted and the answer is true.
    QModelIndex other = current.siblingAtRow(current.row() + 1);
    if (!other.isValid())
        other = current.siblingAtRow(current.row() - 1);
    if (!other.isValid())
        other = current.siblingAtColumn(current.column() == 0 ? 1 : 0);
    if (!other.isValid())
        return true;
    const auto* settings = dynamic_cast<const SettingsGridModel*>(model());
    // Refusals are counted only for a SettingsGridModel. Any other model always counts as
    // accepted.
    const int refused = settings ? settings->refusedEdits() : 0;
    // Leaving the cell commits its open editor through setData. Moving back restores the user's
    // position.
    setCurrentIndex(other);
    setCurrentIndex(current);
    // Any refusal raised during that commit makes the answer false.
    return !settings || settings->refusedEdits() == refused;
}

void SettingsGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter is the grid's own key here: it never presses a button of the
    // window (a save with nothing typed).
    if (state() != EditingState && ui::takeGridEnter(*this, *event))
        return;
    QTableView::keyPressEvent(event);
}

void reopenList(data::Provider& provider, data::RecordSet& rows, SettingsGrid* grid, const QString& sql,
                const QList<Value>& params)
{
    // The statement is set before open, so open runs the new statement with these parameters.
    provider.setSql(sql);
    provider.open(rows, params);
    // Every column, the last one too, within the grid's width: a long value
    // saved does not push the others out of sight.
    ui::sizeColumnsToContents(grid);
}

bool saveGridEdits(db::Connection& connection, SettingsGrid* grid, data::Provider& provider, data::RecordSet& rows,
                   QPushButton* closeButton)
{
    // A cell the grid refused has been told; nothing is saved.
    if (!grid->postEditedCell())
        return false;
    // Nothing changed is nothing saved: no transaction and no success said.
    if (rows.changeCount() == 0) {
        msg::box(nothingToSaveMessage(), QString(), msg::Icon::Warning);
        return false;
    }
    // A transaction that is already open is reused, and it is still committed or rolled back
    // below.
    if (!connection.inTransaction())
        connection.startTransaction();
    // A nonzero result means rows were refused.
    const int refused = provider.applyUpdates(rows);
    // The first refusal stops the apply.
    if (refused != 0 && !provider.errors().isEmpty()) {
        const auto* model = qobject_cast<const data::RecordSetModel*>(grid->model());
        // Only the first error is shown. It is given the grid's column headings when the model is
        // a RecordSetModel; otherwise the headings are empty.
        showDatabaseError(provider.errors().first().message, model ? ui::columnHeadingsOf(*model) : db::ColumnHeadings());
    }
    if (refused != 0) {
        if (connection.inTransaction())
            connection.rollback();
        msg::box(QStringLiteral("Erro ao Gravar o Registro!"), QStringLiteral("Erro"), msg::Icon::Error);
        return false;
    }
    if (connection.inTransaction())
        connection.commit();
    // The close button is enabled again and its caption set back to "Fechar".
    closeButton->setEnabled(true);
    closeButton->setText(QStringLiteral("Fechar"));
    msg::box(QStringLiteral("Salvo com sucesso!"), QString(), msg::Icon::Information);
    return true;
}

} // namespace reg::gridsettings
