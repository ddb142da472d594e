/*
 * Paints grid cells with the program's striped colours, with a highlight colour, or with
 * per-column colours. It edits cells through the shared grid editors. Before each write to a
 * record-set model, it makes sure the model's refusals are shown as warnings.
 */
#include "platform/ui/GridRowDelegate.h"

#include "platform/ui/Colors.h"
#include "platform/data/RecordSetModel.h"
#include "platform/ui/GridCellEditors.h"
#include "platform/ui/GridRefusals.h"

#include <QPainter>

namespace ui {

GridRowDelegate::GridRowDelegate(QObject* parent, Mode mode)
    : QStyledItemDelegate(parent)
    , m_mode(mode)
{
    // The factory is shared and lives as long as the program; the delegate does not own it.
    setItemEditorFactory(gridCellEditors());
}

QColor GridRowDelegate::background(int recordNumber, bool selected, bool focused, Mode mode)
{
    // The highlight wins over column colours and over the mode.
    if (selected || focused)
        return fromWindowsColor(colors::gridHighlight);
    if (mode == Mode::HighlightOnly)
        return {};
    // Record 1 (row 0, as cellBackground adds 1) is odd and takes gridOdd.
    return fromWindowsColor(recordNumber % 2 != 0 ? colors::gridOdd : colors::gridEven);
}

void GridRowDelegate::setColumnBackground(int column, const QColor& colour)
{
    m_columns.insert(column, colour);
}

QColor GridRowDelegate::cellBackground(const QModelIndex& index, bool selected, bool focused) const
{
    // A column colour applies only while the cell is not highlighted.
    if (!selected && !focused && m_columns.contains(index.column()))
        return m_columns.value(index.column());
    return background(index.row() + 1, selected, focused, m_mode);
}

void GridRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const QColor fill = cellBackground(index, selected, focused);
    // An invalid colour leaves the cell to the style's own painting.
    if (!fill.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, fill);
    QStyleOptionViewItem plain(option);
    // The selection, focus and hover states are cleared so that the style paints no highlight of
    // its own over the fill; text is black in either state.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    plain.backgroundBrush = Qt::NoBrush;
    plain.palette.setColor(QPalette::Text, Qt::black);
    plain.palette.setColor(QPalette::HighlightedText, Qt::black);
    QStyledItemDelegate::paint(painter, plain, index);
}

void GridRowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Connected before the write so that the first refusal is already shown; other models are
    // written as usual.
    if (auto* records = qobject_cast<data::RecordSetModel*>(model))
        warnOfRefusedValues(*records);
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace ui
