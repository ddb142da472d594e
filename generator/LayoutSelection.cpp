/*
 * Builds a run's layout choice from the window's items, keyed by their upper-cased text, and
 * answers whether a layout name is ticked. It matches the bare name first, then the name with each
 * of three marks. A text that repeats without regard to case keeps the tick of its first item.
 */
#include "generator/LayoutSelection.h"

#include <QStringList>

namespace gen {

LayoutSelection::LayoutSelection(const QList<LayoutChoice>& items)
{
    for (const LayoutChoice& item : items) {
        // Counts every ticked item, including a repeated text whose tick is not the one kept.
        if (item.ticked)
            ++m_ticked;
        const QString key = item.text.toUpper();
        if (!m_items.contains(key))
            m_items.insert(key, item.ticked);
    }
}

LayoutSelection LayoutSelection::allOf(const QStringList& layoutNames)
{
    QList<LayoutChoice> items;
    for (const QString& name : layoutNames)
        items.append({name, true});
    return LayoutSelection(items);
}

bool LayoutSelection::isTicked(const QString& layoutName) const
{
    // The empty mark comes first, so an item of the bare name wins over a marked one.
    static const QString marks[] = {QString(), QStringLiteral(" (Novo 2015)"), QStringLiteral(" (Folha Pagto.)"),
                                    QStringLiteral(" (Vetado)")};
    for (const QString& mark : marks) {
        const auto it = m_items.find((layoutName + mark).toUpper());
        if (it != m_items.end())
            return *it;
    }
    return false;
}

} // namespace gen
