/*
 * Shows the layouts of a load type as a check list that flows top to bottom and wraps into
 * columns. fill rebuilds the items with all of them unticked; applyMarks then enables or disables
 * them and sets their ticks. removeIgnored drops ignored items altogether. layOutColumns
 * recomputes the grid cell after every fill, removal and resize, so the column width follows both
 * the widget width and the longest name.
 */
#include "generator/ui/ChoiceList.h"

#include "generator/LayoutLists.h"

#include <QResizeEvent>
#include <QStyle>

namespace gen {

ChoiceList::ChoiceList(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("CheckXML"));
    // Top-to-bottom flow with wrapping is what turns the list into columns; the grid size set in
    // layOutColumns decides how wide they are.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void ChoiceList::fill(std::optional<LoadType> load)
{
    // Clearing first lets fill be called again for another load type without the items adding up.
    clear();
    if (!load)
        return;
    for (const QString& text : choiceItems(*load)) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Every item starts unticked; marks are set by a separate call to applyMarks.
        item->setCheckState(Qt::Unchecked);
    }
    layOutColumns();
}

void ChoiceList::applyMarks(bool markAll)
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (isIgnoredItem(it->text())) {
            // Removing ItemIsEnabled also blocks setTicked, so a disabled item stays unticked.
            it->setFlags(it->flags() & ~Qt::ItemIsEnabled);
            it->setCheckState(Qt::Unchecked);
        } else {
            it->setFlags(it->flags() | Qt::ItemIsEnabled);
            it->setCheckState(markAll ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void ChoiceList::removeIgnored()
{
    // Walking backwards keeps the indexes of the items not yet visited valid as items are taken
    // out.
    for (int i = count() - 1; i >= 0; --i) {
        if (isIgnoredItem(item(i)->text()))
            delete takeItem(i);
    }
    layOutColumns();
}

QStringList ChoiceList::texts() const
{
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

bool ChoiceList::isTicked(int row) const
{
    const QListWidgetItem* it = item(row);
    // A row outside the list has no item and counts as not ticked.
    return it && it->checkState() == Qt::Checked;
}

bool ChoiceList::isSelectable(int row) const
{
    const QListWidgetItem* it = item(row);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

void ChoiceList::setTicked(int row, bool ticked)
{
    // Rows that do not exist or are disabled are left as they are.
    if (QListWidgetItem* it = item(row); it && (it->flags() & Qt::ItemIsEnabled))
        it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int ChoiceList::tickedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += isTicked(i) ? 1 : 0;
    return n;
}

void ChoiceList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The column width depends on the viewport width, so the grid is recomputed on every resize.
    layOutColumns();
}

// Items run down the columns, each a quarter of the list's width or as wide
// as the longest name when that is wider (no name is cut), and the list
// scrolls sideways when they do not fit.
void ChoiceList::layOutColumns()
{
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = qMax(widest, fontMetrics().horizontalAdvance(item(row)->text()));
    const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    // Worked example: an 800-pixel viewport gives 200 per column. A 250-pixel name plus the check
    // box and 16 pixels of margin is wider, so every cell grows to that width. The width never
    // goes below 80.
    const int width = qMax(qMax(80, viewport()->width() / Columns), widest + check + 16);
    // The font height plus 4 is the floor, so the row height stays usable even when the first row
    // gives a smaller hint.
    const int height = qMax(fontMetrics().height() + 4, sizeHintForRow(0));
    setGridSize(QSize(width, height));
}

} // namespace gen
