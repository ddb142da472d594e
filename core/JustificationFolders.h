#pragma once

#include "platform/data/FieldDef.h"

#include <QList>
#include <QString>

// Where the justifications of documents not sent live: the court file
// JUSTIFICATIVA_NAO_ENVIO_DOC.XML that the user fills in the justification
// window, one file per send kind in a sub-folder of the output folder, and
// that the producer of the layout turns into the file of a run.
namespace justification {

inline const QString fileName = QStringLiteral("JUSTIFICATIVA_NAO_ENVIO_DOC.XML");

// The file's fields: the columns of the court layout.
QList<data::FieldDef> fields();

// The send kinds of the window, in the order of its list.
struct SendKind {
    QString caption;   // "Carga Inicial"
    QString folder;    // "CARGA_INICIAL"
};
const QList<SendKind>& sendKinds();

// The folder of a send kind inside the output folder (ending in a separator).
QString kindFolder(const QString& outputFolder, int kind);

} // namespace justification
