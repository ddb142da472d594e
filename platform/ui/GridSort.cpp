/*
 * Sorts grids by the clicked column through SortableSource. For the clicked field it keeps a pair
 * of index definitions, named "idx"+field+"Asc" and "idx"+field+"Dec", and toggles between them on
 * repeated clicks. A click on a column other than the sorted one replaces the definitions with
 * that field's pair.
 */
#include "platform/ui/GridSort.h"

#include <QHeaderView>
#include <QTableView>

namespace ui {
namespace {

QString ascName(const QString& field) { return QStringLiteral("idx") + field + QStringLiteral("Asc"); }
QString decName(const QString& field) { return QStringLiteral("idx") + field + QStringLiteral("Dec"); }

bool sameFields(const QString& a, const QString& b)
{
    // Field lists are compared whole, ignoring case: "A;B" is not the same as "A".
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const IndexDef* findDef(const QList<IndexDef>& defs, const QString& name)
{
    for (const IndexDef& def : defs) {
        // Names are matched ignoring case; the first match is returned.
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

} // namespace

void addSortIndexes(SortableSource& source, const QString& field)
{
    // Any other definitions of the record set are dropped too.
    source.clearIndexDefs();
    source.addIndexDef(IndexDef{ascName(field), field, false});
    source.addIndexDef(IndexDef{decName(field), field, true});
    source.setIndexName(ascName(field));
}

void sortByColumn(SortableSource& source, const QString& field)
{
    if (!source.isActive() || field.isEmpty())
        return;
    if (source.indexDefs().isEmpty()) {
        // With no definitions, a record set already ordered by this field goes descending on the
        // first click.
        const bool alreadyByField = sameFields(source.indexFieldNames(), field);
        addSortIndexes(source, field);
        if (alreadyByField)
            source.setIndexName(decName(field));
        source.first();
        return;
    }
    const QList<IndexDef> defs = source.indexDefs();
    const IndexDef* selected = source.indexName().isEmpty() ? nullptr : findDef(defs, source.indexName());
    // No index selected, or one on other fields: the ascending pair of the new field.
    if (!selected || !sameFields(selected->fields, field)) {
        addSortIndexes(source, field);
    } else if (findDef(defs, ascName(field)) && findDef(defs, decName(field))) {
        // The pair exists: the direction flips.
        source.setIndexName(selected->descending ? ascName(field) : decName(field));
    } else {
        // Sorted by this field through an index of the record set's own: the
        // pair takes its place and the direction turns round.
        const bool wasDescending = selected->descending;
        addSortIndexes(source, field);
        if (!wasDescending)
            source.setIndexName(decName(field));
    }
    source.first();
}

void installGridSorting(QTableView* view, SortableSource* source, std::function<QString(int)> fieldOfColumn)
{
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, view,
                     [source, fieldOfColumn = std::move(fieldOfColumn)](int column) {
                         sortByColumn(*source, fieldOfColumn(column));
                     });
}

} // namespace ui
