#include "platform/ui/GridRefusals.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/MessageService.h"

namespace ui {

namespace {

// Set on a model whose refusals are already said.
const char* const refusalsWarned = "zevazRefusalsWarned";

} // namespace

void warnOfRefusedValues(data::RecordSetModel& model)
{
    if (model.property(refusalsWarned).toBool())
        return;
    model.setProperty(refusalsWarned, true);
    QObject::connect(&model, &data::RecordSetModel::valueRefused, &model, [](const QModelIndex&, const QString& message) {
        msg::box(message, QStringLiteral("Atenção"), msg::Icon::Warning);
    });
}

} // namespace ui
