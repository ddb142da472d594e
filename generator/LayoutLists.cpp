/*
 * Converts between layout names and the item texts of the choice lists. A mark is a fixed suffix:
 * `itemText` appends it, `itemMark` detects it and `itemLayoutName` removes it, so name and mark
 * round-trip through the item text. `windowListItems` decorates a stored list with each layout's
 * catalogue mark, and `choiceItems` picks that list by load type. `isIgnoredItem` and
 * `visibleItems` filter out the vetoed and payroll items.
 */
#include "generator/LayoutLists.h"

namespace gen {

namespace {

// Each suffix includes its leading space, so chopping it also drops the space: "X (Vetado)"
// becomes "X".
constexpr QLatin1String vetoedSuffix(" (Vetado)");
constexpr QLatin1String payrollSuffix(" (Folha Pagto.)");
constexpr QLatin1String newSuffix(" (Novo 2015)");

} // namespace

QStringList windowListItems(WindowList list)
{
    QStringList items = windowListLayouts(list);
    // A name with no catalogue entry stays bare in the list.
    for (QString& name : items)
        if (const CatalogueEntry* entry = cataloguedLayout(name))
            name = itemText(name, entry->mark);
    return items;
}

QStringList choiceItems(LoadType t)
{
    if (const std::optional<WindowList> list = windowListOf(t))
        return windowListItems(*list);
    // Load types without a window list get a single-item list.
    return {specialLoadLayout(t)};
}

ItemMark itemMark(QStringView itemText)
{
    // The comparison is exact-case, unlike `isIgnoredItem`, so "X (vetado)" has no mark here yet
    // is still ignored there.
    if (itemText.endsWith(vetoedSuffix)) return ItemMark::Vetoed;
    if (itemText.endsWith(payrollSuffix)) return ItemMark::Payroll;
    if (itemText.endsWith(newSuffix)) return ItemMark::New2015;
    return ItemMark::None;
}

QString itemText(const QString& layoutName, ItemMark mark)
{
    switch (mark) {
    case ItemMark::None: return layoutName;
    case ItemMark::Vetoed: return layoutName + vetoedSuffix;
    case ItemMark::Payroll: return layoutName + payrollSuffix;
    case ItemMark::New2015: return layoutName + newSuffix;
    }
    // Reached only for a value outside the enumerators.
    return layoutName;
}

QString itemLayoutName(const QString& itemText)
{
    switch (itemMark(itemText)) {
    case ItemMark::None: return itemText;
    // Drops as many characters as the suffix has, e.g. "ABC (Novo 2015)" loses its 11 characters
    // and gives "ABC".
    case ItemMark::Vetoed: return itemText.chopped(vetoedSuffix.size());
    case ItemMark::Payroll: return itemText.chopped(payrollSuffix.size());
    case ItemMark::New2015: return itemText.chopped(newSuffix.size());
    }
    return itemText;
}

bool isIgnoredItem(QStringView itemText)
{
    // Compared in capitals; the marks are plain ASCII, so a case-insensitive
    // comparison is the same test.
    return itemText.endsWith(QLatin1String("(VETADO)"), Qt::CaseInsensitive)
        || itemText.endsWith(QLatin1String("(FOLHA PAGTO.)"), Qt::CaseInsensitive);
}

QStringList visibleItems(const QStringList& items, bool showIgnored)
{
    // When hidden items are filtered, the kept items stay in their order.
    if (showIgnored) return items;
    QStringList out;
    for (const QString& item : items)
        if (!isIgnoredItem(item)) out << item;
    return out;
}

} // namespace gen
