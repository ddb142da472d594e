/*
 * Adapts a data::RecordSet to the UI's sortable-source interface and hooks column-title sorting
 * onto grids. Each install function hands ui::installGridSorting a mapping from a clicked column
 * to the field name to sort by, where an empty name means the column does not sort.
 */
#include "registers/common/RecordSetSorting.h"

#include "platform/data/RecordSetModel.h"

#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/engine/RegisterForm.h"

namespace reg {

QList<ui::IndexDef> RecordSetSortSource::indexDefs() const
{
    QList<ui::IndexDef> defs;
    // Converts each data-layer index definition into the UI's type, field by field, keeping the
    // set's order.
    for (const data::IndexDef& d : m_rs.indexDefs())
        defs.append(ui::IndexDef{d.name, d.fields, d.descending});
    return defs;
}

void RecordSetSortSource::addIndexDef(const ui::IndexDef& def)
{
    data::IndexDef d;
    d.name = def.name;
    d.fields = def.fields;
    d.descending = def.descending;
    m_rs.addIndex(d);
}

void installRegisterGridSorting(RegisterForm& form, const RegisterDescription& description)
{
    // Parented to the form, so the form deletes the source; the lambda holds `description.grid` by
    // reference, which is why the description must outlive the form.
    auto* sort = new RecordSetSortSource(form.data().recordSet(), &form);
    const QList<GridColumn>& grid = description.grid;
    ui::installGridSorting(form.grid(), sort, [&grid](int column) {
        // A column outside the description's grid list maps to an empty name and does not sort.
        return column >= 0 && column < grid.size() ? grid[column].field : QString();
    });
}

std::unique_ptr<RecordSetSortSource> installModelGridSorting(QTableView* grid, const data::RecordSetModel& model,
                                                             data::RecordSet& rows, bool skipLookups)
{
    // Unparented, so the caller owns the source and must keep it alive as long as the grid.
    auto sort = std::make_unique<RecordSetSortSource>(rows);
    ui::installGridSorting(grid, sort.get(), [&model, &rows, skipLookups](int column) {
        const int f = model.fieldOfColumn(column);
        // A negative field index, or a lookup field when `skipLookups` is set, maps to an empty
        // name.
        return f < 0 || (skipLookups && rows.field(f).isLookup()) ? QString() : rows.field(f).name;
    });
    return sort;
}

} // namespace reg
