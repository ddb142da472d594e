#include "platform/ui/GridRefusals.h"

#include "platform/data/RecordSetModel.h"
#include "platform/messages/MessageService.h"

namespace ui {

void warnOfRefusedValues(data::RecordSetModel& model)
{
    QObject::connect(&model, &data::RecordSetModel::valueRefused, &model, [](const QModelIndex&, const QString& message) {
        msg::box(message, QStringLiteral("Atenção"), msg::Icon::Warning);
    });
}

} // namespace ui
