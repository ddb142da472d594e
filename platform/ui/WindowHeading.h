#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ui {

// The bold heading at the top of a register or menu window, with the object
// name tests and the grid settings look it up by ("LabTitulo").
QLabel* windowHeading(const QString& text, QWidget* parent);

} // namespace ui
