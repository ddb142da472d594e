#pragma once

#include <QList>

class QGridLayout;
class QLayout;
class QWidget;

namespace reg {

// The lines of a panel of fields (a caption and, beside it, its field's
// controls; or a line of frames), placed in one or more columns side by
// side. The lines keep their order, down the first column and then down the
// next; each column lines up its own captions and takes about an equal share
// of the height.
class FieldColumns {
public:
    explicit FieldColumns(QGridLayout* panel) : m_panel(panel) {}

    void addLine(QWidget* caption, QLayout* controls);
    // A line as wide as a column's captions and controls together.
    void addWideLine(QLayout* line);

    // Places the lines in `columns` columns (one at least, and no more than
    // there are lines).
    void arrange(int columns);
    int lineCount() const { return int(m_lines.size()); }

private:
    struct Line {
        QWidget* caption = nullptr;   // none: a wide line
        QLayout* controls = nullptr;
    };
    void take();
    // The number of lines that start each column.
    QList<int> columnStarts(int columns) const;

    QGridLayout* m_panel;
    QList<Line> m_lines;
    QList<QGridLayout*> m_columns;   // as placed; none before the first arrangement
};

} // namespace reg
