#pragma once

#include <QString>
#include <functional>

class QWidget;

// The justification window `TFrmJustificativa` that the producer of the
// justification of documents not sent opens over the generation window during
// a run. The window lives with the court registers; the program's composition
// installs it here, so that neither the generation window nor the producer
// needs knowledge of it. Until it is installed nothing opens.
namespace gen {

// Shows the window modally over owner on the output folder, starting with a
// send kind, and frees it.
using JustificationWindowOpener = std::function<void(QWidget* owner, const QString& outputFolder, int sendKind)>;

// Installs the window (an empty opener opens nothing); returns the opener in
// use before.
JustificationWindowOpener installJustificationWindow(JustificationWindowOpener opener);

// Opens the installed window.
void openJustificationWindow(QWidget* owner, const QString& outputFolder, int sendKind);

} // namespace gen
