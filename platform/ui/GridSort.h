#pragma once

#include <QList>
#include <QString>
#include <functional>

class QTableView;

// Sorting a grid by the clicked column title. The grid's record set is seen
// through SortableSource, the part of a record set that keeps named index
// definitions (a field list, ascending or descending) and one selected index.
namespace ui {

struct IndexDef {
    QString name;
    QString fields;        // field names separated by ";"
    bool descending = false;
};

class SortableSource {
public:
    virtual ~SortableSource() = default;
    virtual bool isActive() const = 0;
    // The order by field names that is in use when no named index is selected.
    virtual QString indexFieldNames() const = 0;
    virtual QList<IndexDef> indexDefs() const = 0;
    // Removes every index definition and the selected index.
    virtual void clearIndexDefs() = 0;
    virtual void addIndexDef(const IndexDef& def) = 0;
    virtual QString indexName() const = 0;
    virtual void setIndexName(const QString& name) = 0;
    virtual void first() = 0;
};

// Replaces the index definitions with "idx"+field+"Asc" (ascending) and
// "idx"+field+"Dec" (descending) and selects the ascending one.
void addSortIndexes(SortableSource& source, const QString& field);

// Sorts the record set by the clicked column's field: the first click sorts
// ascending, a click on the column already sorted toggles the direction; then
// the record set goes to its first record. Does nothing on an inactive source.
void sortByColumn(SortableSource& source, const QString& field);

// Sorts the source through sortByColumn when a column title of the view is
// clicked; fieldOfColumn names the field shown in a column (empty: not sortable).
void installGridSorting(QTableView* view, SortableSource* source, std::function<QString(int)> fieldOfColumn);

} // namespace ui
