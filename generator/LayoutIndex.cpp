/*
 * Builds a per-layout table from the layout catalogue and exposes it through cached lookups.
 * `buildIndex` copies each catalogue entry, in catalogue order, into a `LayoutInfo`. It then walks
 * every window list and ORs that list's flag into each named layout. `layoutIndex` holds the
 * result in a function-local static, and `findLayout` builds a name-to-pointer hash over that
 * static list on its first call. `placeholderTable` walks the catalogue again and reads each
 * placeholder's list bits back through `findLayout`.
 */
#include "generator/LayoutIndex.h"

#include <QHash>

namespace gen {

namespace {

// Pairs each window list with the `ListFlag` bit that its layouts receive.
struct ListSource {
    WindowList list;
    unsigned flag;
};

const ListSource listSources[] = {
    {WindowList::Planning, InPlanning},
    {WindowList::Initial, InInitial},
    {WindowList::Monthly, InMonthly},
    {WindowList::Immediate, InImmediate},
};

QList<LayoutInfo> buildIndex()
{
    QList<LayoutInfo> index;
    // Maps a layout name to its index in `index`, so the flag pass is a hash lookup rather than a
    // scan; for a repeated name, `insert` keeps the later position.
    QHash<QString, qsizetype> position;
    for (const CatalogueEntry& entry : layoutCatalogue()) {
        LayoutInfo info;
        info.name = QString::fromUtf8(entry.name);
        info.family = entry.family;
        info.placeholder = entry.kind == LayoutKind::Placeholder;
        info.mark = entry.mark;
        if (entry.payrollFileColumn) info.payrollFileColumn = QString::fromUtf8(entry.payrollFileColumn);
        position.insert(info.name, index.size());
        index << info;
    }
    for (const ListSource& source : listSources) {
        for (const QString& name : windowListLayouts(source.list)) {
            const auto it = position.constFind(name);
            // A name that no catalogue entry has is skipped. A layout held by several lists
            // gathers several bits: in Planning and Monthly it ends with `lists == 1 | 4 == 5`.
            if (it != position.constEnd()) index[*it].lists |= source.flag;
        }
    }
    return index;
}

} // namespace

LayoutStatus LayoutInfo::status() const
{
    // The vetoed mark is tested first, so a vetoed placeholder reports `Vetoed`, not
    // `PlaceholderOrPayroll`.
    if (mark == ItemMark::Vetoed) return LayoutStatus::Vetoed;
    if (placeholder || mark == ItemMark::Payroll) return LayoutStatus::PlaceholderOrPayroll;
    return LayoutStatus::Producer;
}

const QList<LayoutInfo>& layoutIndex()
{
    static const QList<LayoutInfo> index = buildIndex();
    return index;
}

const LayoutInfo* findLayout(QStringView name)
{
    // The pointers aim into the const static list from `layoutIndex`, which never changes after it
    // is built, so they stay valid for the program's life.
    static const QHash<QString, const LayoutInfo*> byName = [] {
        QHash<QString, const LayoutInfo*> h;
        for (const LayoutInfo& info : layoutIndex()) h.insert(info.name, &info);
        return h;
    }();
    return byName.value(name.toString(), nullptr);
}

QString familyTitle(LayoutFamily family)
{
    // The first row with the family wins; a family with no row gives an empty string.
    for (const FamilyTitle& row : layoutFamilyTitles())
        if (row.family == family) return QString::fromUtf8(row.title);
    return {};
}

QList<PlaceholderEntry> placeholderTable()
{
    QList<PlaceholderEntry> table;
    for (const CatalogueEntry& entry : layoutCatalogue())
        if (entry.kind == LayoutKind::Placeholder)
            table.append({entry.name, findLayout(QString::fromUtf8(entry.name))->lists, entry.mark,
                          entry.payrollFileColumn});
    return table;
}

} // namespace gen
