#pragma once

#include "platform/data/RecordSet.h"
#include "platform/ui/GridSort.h"

#include <QObject>
#include <memory>

class QTableView;
namespace data { class RecordSetModel; }

namespace reg {

class RegisterForm;
struct RegisterDescription;

// A record set as the column-title sorting sees it.
class RecordSetSortSource final : public QObject, public ui::SortableSource {
public:
    explicit RecordSetSortSource(data::RecordSet& rs, QObject* parent = nullptr) : QObject(parent), m_rs(rs) {}

    bool isActive() const override { return m_rs.isActive(); }
    QString indexFieldNames() const override { return m_rs.indexFieldNames(); }
    QList<ui::IndexDef> indexDefs() const override;
    void clearIndexDefs() override { m_rs.clearIndexes(); }
    void addIndexDef(const ui::IndexDef& def) override;
    QString indexName() const override { return m_rs.indexName(); }
    void setIndexName(const QString& name) override { m_rs.setIndexName(name); }
    void first() override { m_rs.first(); }

private:
    data::RecordSet& m_rs;
};

// A click on a column title of the register window's grid sorts its rows by
// that column's field (the columns of `description.grid`, which must outlive
// the form).
void installRegisterGridSorting(RegisterForm& form, const RegisterDescription& description);

// A click on a column title of `grid` sorts `rows` by the field `model`
// shows in that column; with `skipLookups` a lookup field's title does not
// sort. The source returned must live as long as the grid.
std::unique_ptr<RecordSetSortSource> installModelGridSorting(QTableView* grid, const data::RecordSetModel& model,
                                                             data::RecordSet& rows, bool skipLookups = false);

} // namespace reg
