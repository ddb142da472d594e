#pragma once

#include "generator/LoadType.h"
#include "platform/data/FieldDef.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The justification of documents not sent: the court file
// JUSTIFICATIVA_NAO_ENVIO_DOC.XML that the user fills in the justification
// window, one file per send kind in a sub-folder of the output folder, and
// that the producer of the layout turns into the file of a run.
namespace gen::justification {

inline const QString fileName = QStringLiteral("JUSTIFICATIVA_NAO_ENVIO_DOC.XML");

// The layout's columns as the window's dataset holds them.
QList<data::FieldDef> fields();

// The send kinds of the window, in the order of its list.
struct SendKind {
    QString caption;   // "Carga Inicial"
    QString folder;    // "CARGA_INICIAL"
};
const QList<SendKind>& sendKinds();

// The send kind of a run's load type: planning -> "Orçamento", initial ->
// "Carga Inicial", monthly -> "Mensal", immediate -> "Tempestivos"; -1 for the
// load types that send no justification.
int sendKindOf(LoadType load);

// The folder of a send kind inside the output folder (ending in a separator).
QString kindFolder(const QString& outputFolder, int kind);

// Opens the justification window modally over `owner` on the output folder,
// starting with `kind`. The program's opener shows the window; tests put
// their own in its place. The previous opener is returned.
using WindowOpener = std::function<void(QWidget* owner, const QString& outputFolder, int kind)>;
WindowOpener setWindowOpener(WindowOpener opener);

} // namespace gen::justification
