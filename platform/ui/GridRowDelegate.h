#pragma once

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

// Paints grid cells as every grid of the program does: black text on $E6EFEF
// for odd record numbers and $EFF7F7 for even ones, $9CDEF7 for the selected
// or focused cell. In highlight-only grids only that highlight is painted and
// the other cells keep the grid's own look. Cells are edited with the
// grid editors of the window kit (GridCellEditors.h), and a value the grid's
// record-set model refuses is said in a warning (GridRefusals.h).
namespace ui {

class GridRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Mode { Striped, HighlightOnly };

    explicit GridRowDelegate(QObject* parent = nullptr, Mode mode = Mode::Striped);

    // The background of a cell; invalid when the cell keeps the grid's own.
    // recordNumber is 1-based.
    static QColor background(int recordNumber, bool selected, bool focused, Mode mode);

    // A column whose cells have a colour of their own (but the highlight).
    void setColumnBackground(int column, const QColor& colour);
    void clearColumnBackgrounds() { m_columns.clear(); }
    // The background a cell is painted with; invalid when the grid's own.
    QColor cellBackground(const QModelIndex& index, bool selected, bool focused) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Mode m_mode;
    QHash<int, QColor> m_columns;
};

} // namespace ui
