#include "registers/common/RecordSetSorting.h"

#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/engine/RegisterForm.h"

namespace reg {

QList<ui::IndexDef> RecordSetSortSource::indexDefs() const
{
    QList<ui::IndexDef> defs;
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
    auto* sort = new RecordSetSortSource(form.data().recordSet(), &form);
    const QList<GridColumn>& grid = description.grid;
    ui::installGridSorting(form.grid(), sort, [&grid](int column) {
        return column >= 0 && column < grid.size() ? grid[column].field : QString();
    });
}

} // namespace reg
