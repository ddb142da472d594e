/*
 * Sizes table columns to their contents. When the columns overflow the room, the widest are capped
 * at one common width that fits, never below their heading width. widenToColumns sizes the columns
 * with practically unlimited room, grows the window toward that width within the screen, and then
 * fits the columns again to the window's final width.
 */
#include "platform/ui/GridColumns.h"

#include "platform/ui/ScreenFit.h"

#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <vector>

namespace ui {
namespace {

constexpr int padding = 8;   // room beside a value, as the grids have

int headingWidth(const QTableView* grid, int column)
{
    // The header's size hint for the section, taken as the heading's own width.
    return grid->horizontalHeader()->sectionSizeHint(column);
}

} // namespace

int columnsWidth(const QTableView* grid)
{
    int total = 0;
    const QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            total += header->sectionSize(c);
    return total;
}

void sizeColumnsToContents(QTableView* grid, int room)
{
    QHeaderView* header = grid->horizontalHeader();
    const int count = header->count();
    // Hidden columns stay 0 in both vectors, so they add nothing to any sum.
    std::vector<int> wanted(std::size_t(count), 0), least(std::size_t(count), 0);
    int total = 0;
    for (int c = 0; c < count; ++c) {
        if (header->isSectionHidden(c))
            continue;
        grid->resizeColumnToContents(c);
        wanted[std::size_t(c)] = header->sectionSize(c) + padding;
        // The heading width plus padding, but never more than the column wants.
        least[std::size_t(c)] = std::min(wanted[std::size_t(c)], headingWidth(grid, c) + padding);
        total += wanted[std::size_t(c)];
    }
    // A room of 0 skips the trimming below.
    if (room < 0)
        room = grid->viewport()->width();
    if (total > room && room > 0) {
        // The widest columns are cut to one width, as high as lets them all fit.
        int cut = *std::max_element(wanted.begin(), wanted.end());
        // The total width if each column is capped at limit but kept at its least.
        const auto sum = [&](int limit) {
            int s = 0;
            for (int c = 0; c < count; ++c)
                s += std::max(least[std::size_t(c)], std::min(wanted[std::size_t(c)], limit));
            return s;
        };
        // Lowered one pixel at a time. Example: wanted 50, 200, 300, least 50, 60, 80, room 400:
        // at cut 175 the sum is 50+175+175 = 400, giving widths 50, 175, 175. If the leasts alone
        // exceed room, cut reaches 0 and every column gets its least.
        while (cut > 0 && sum(cut) > room)
            --cut;
        for (int c = 0; c < count; ++c)
            wanted[std::size_t(c)] = std::max(least[std::size_t(c)], std::min(wanted[std::size_t(c)], cut));
    }
    for (int c = 0; c < count; ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, wanted[std::size_t(c)]);
}

void widenToColumns(QWidget* window, QTableView* grid)
{
    // A room this large means no column is trimmed.
    sizeColumnsToContents(grid, 1 << 20);
    // Room outside the columns: the vertical scroll bar, both frame edges, the row header when
    // visible, and 4 px.
    const int beside = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grid->frameWidth()
        + (grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0) + 4;
    // What the window holds beside the grid: its layout's margins.
    int margins = 0;
    // Walks from the grid's parent up to window, summing each layout's left and right margins; if
    // window is not an ancestor, it walks to the top.
    for (QWidget* w = grid->parentWidget(); w; w = w->parentWidget()) {
        if (w->layout())
            margins += w->layout()->contentsMargins().left() + w->layout()->contentsMargins().right();
        if (w == window)
            break;
    }
    const QRect area = availableAreaFor(window);
    // Kept 16 px inside the available width; the window is only ever widened.
    const int wanted = std::min(columnsWidth(grid) + beside + margins, area.width() - 16);
    if (wanted > window->width())
        window->resize(wanted, window->height());
    // Trims the columns if the window could not grow enough for them.
    sizeColumnsToContents(grid, std::max(0, window->width() - margins - beside));
}

} // namespace ui
