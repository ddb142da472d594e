#include "registers/engine/FieldColumns.h"

#include <QGridLayout>
#include <QWidget>
#include <algorithm>

namespace reg {

namespace {

constexpr int gapBetweenColumns = 18;

} // namespace

void FieldColumns::addLine(QWidget* caption, QLayout* controls)
{
    m_lines.append({caption, controls});
}

void FieldColumns::addWideLine(QLayout* line)
{
    m_lines.append({nullptr, line});
}

void FieldColumns::arrange(int columns)
{
    columns = std::clamp(columns, 1, std::max(1, lineCount()));
    const QList<int> starts = columnStarts(columns);
    take();
    for (int c = 0; c < starts.size(); ++c) {
        auto* column = new QGridLayout;
        // Each column as wide as it wants, the width left over shared out.
        m_panel->addLayout(column, 0, 2 * c);
        if (c > 0)
            m_panel->setColumnMinimumWidth(2 * c - 1, gapBetweenColumns);
        column->setContentsMargins(0, 0, 0, 0);
        column->setColumnStretch(1, 1);
        const int end = c + 1 < starts.size() ? starts[c + 1] : lineCount();
        for (int i = starts[c]; i < end; ++i) {
            const Line& line = m_lines[i];
            if (line.caption) {
                column->addWidget(line.caption, i - starts[c], 0);
                column->addLayout(line.controls, i - starts[c], 1);
            } else {
                column->addLayout(line.controls, i - starts[c], 0, 1, 2);
            }
        }
        // A shorter column keeps its lines at the top.
        column->setRowStretch(end - starts[c], 1);
        m_columns.append(column);
    }
}

void FieldColumns::take()
{
    for (QGridLayout* column : std::as_const(m_columns)) {
        // The lines leave their column (a caption's layout item goes, the
        // caption stays); then the column goes.
        while (QLayoutItem* item = column->takeAt(0))
            if (!item->layout())
                delete item;
        m_panel->removeItem(column);
        delete column;
    }
    for (int c = 1; c < 2 * m_columns.size(); c += 2)
        m_panel->setColumnMinimumWidth(c, 0);
    m_columns.clear();
}

QList<int> FieldColumns::columnStarts(int columns) const
{
    // The lines' heights with the spacing below them.
    const int spacing = std::max(0, m_panel->verticalSpacing());
    QList<int> heights;
    for (const Line& line : m_lines)
        heights << std::max(line.caption ? line.caption->sizeHint().height() : 0, line.controls->sizeHint().height())
                       + spacing;
    // Columns no taller than `limit`, each as full as it may be.
    const auto startsWithin = [&heights](int limit) {
        QList<int> starts{0};
        int used = 0;
        for (int i = 0; i < heights.size(); ++i) {
            if (used > 0 && used + heights[i] > limit) {
                starts << i;
                used = 0;
            }
            used += heights[i];
        }
        return starts;
    };
    // The lowest height that lets the lines stand in `columns` columns.
    int low = heights.isEmpty() ? 0 : *std::max_element(heights.begin(), heights.end());
    int high = 0;
    for (int h : heights)
        high += h;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (startsWithin(middle).size() <= columns)
            high = middle;
        else
            low = middle + 1;
    }
    return startsWithin(low);
}

} // namespace reg
