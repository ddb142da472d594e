// What the court-code windows share: the painting of their grids.
#include "registers/courtcodes/CourtCodes.h"

#include "platform/data/RecordSetModel.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

namespace reg::courtcodes {

// The rule is kept by value and called once for each cell painted.
CellLookDelegate::CellLookDelegate(Rule rule, QObject* parent)
    : QStyledItemDelegate(parent), m_rule(std::move(rule))
{
}

void CellLookDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The selection state is read first and passed to the rule, so a rule can pick colours for
    // selected cells.
    const bool selected = option.state & QStyle::State_Selected;
    const CellLook look = m_rule(index, selected);
    QStyleOptionViewItem o(option);
    if (look.background.isValid()) {
        // Fills the cell with the rule's colour, then clears the selected state and background
        // brush so the base painter draws only the text on top of this fill.
        painter->fillRect(option.rect, look.background);
        // Our colours replace the selection's.
        o.state &= ~QStyle::State_Selected;
        o.backgroundBrush = Qt::NoBrush;
    }
    if (look.text.isValid()) {
        // Setting HighlightedText as well keeps the rule's text colour on a selected cell whose
        // rule gives no background.
        o.palette.setColor(QPalette::Text, look.text);
        o.palette.setColor(QPalette::HighlightedText, look.text);
    }
    QStyledItemDelegate::paint(painter, o, index);
}

void followCurrentRow(QTableView* grid, data::RecordSet& rs, data::RecordSetModel* model)
{
    // Moves the grid's current index to the record set's cursor only when that row is in range and
    // differs from the current one. It keeps the current column, or column 0 when there is none.
    const auto showCursor = [grid, &rs, model] {
        const int row = rs.currentRow();
        if (row >= 0 && row < model->rowCount() && grid->currentIndex().row() != row)
            grid->setCurrentIndex(model->index(row, qMax(0, grid->currentIndex().column())));
    };
    // The grid is brought back to the cursor after each model reset and each cursor move.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, showCursor);
    QObject::connect(&rs, &data::RecordSet::currentChanged, grid, showCursor);
    // In the other direction, a row picked in the grid moves the cursor, but only on an active set
    // in Browse state, so an edit in progress is not left. setRecNo counts from 1, so grid row 0
    // is record 1. The differing-row tests on both sides stop the two handlers from triggering
    // each other again.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&rs](const QModelIndex& current) {
                         if (current.isValid() && rs.isActive() && rs.state() == data::EditState::Browse
                             && rs.currentRow() != current.row())
                             rs.setRecNo(current.row() + 1);
                     });
}

} // namespace reg::courtcodes
