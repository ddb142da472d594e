/*
 * Creates the heading label from the label's own inherited font, made bold and two points larger.
 */
#include "platform/ui/WindowHeading.h"

#include <QLabel>

namespace ui {

QLabel* windowHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("LabTitulo"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    return heading;
}

} // namespace ui
