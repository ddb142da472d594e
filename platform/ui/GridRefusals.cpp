/*
 * Ties a record-set model's refusals to a warning box, once per model, marked by a dynamic
 * property on the model. It also builds a lookup that turns a database table and column into the
 * heading the grid shows for it.
 */
#include "platform/ui/GridRefusals.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/MessageService.h"

#include <QPointer>

namespace ui {

namespace {

// Set on a model whose refusals are already said.
const char* const refusalsWarned = "zevazRefusalsWarned";

} // namespace

void warnOfRefusedValues(data::RecordSetModel& model)
{
    // The flag is set before connecting, so a second call adds no second box; the connection's
    // context is the model, so it ends with the model.
    if (model.property(refusalsWarned).toBool())
        return;
    model.setProperty(refusalsWarned, true);
    QObject::connect(&model, &data::RecordSetModel::valueRefused, &model, [](const QModelIndex&, const QString& message) {
        msg::box(message, QStringLiteral("Atenção"), msg::Icon::Warning);
    });
}

db::ColumnHeadings columnHeadingsOf(const data::RecordSetModel& model)
{
    // The QPointer lets the returned function outlive the model; it then returns empty text.
    QPointer<const data::RecordSetModel> shown(&model);
    return [shown](const QString& table, const QString& column) -> QString {
        if (!shown || !shown->recordSet())
            return {};
        for (int c = 0; c < shown->columnCount(); ++c) {
            const data::FieldDef& field = shown->recordSet()->field(shown->fieldOfColumn(c));
            const QString origin = field.originField.isEmpty() ? field.name : field.originField;
            // An empty table on either side matches any table, and a field with no origin field is
            // matched by its name. The first matching column wins.
            const bool sameTable = table.isEmpty() || field.originTable.isEmpty()
                || field.originTable.compare(table, Qt::CaseInsensitive) == 0;
            if (sameTable && origin.compare(column, Qt::CaseInsensitive) == 0)
                return shown->headerData(c, Qt::Horizontal).toString();
        }
        return {};
    };
}

} // namespace ui
