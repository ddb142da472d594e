#pragma once

#include "generator/LoadType.h"
#include "platform/data/FieldDef.h"

#include <QList>

// The justification of documents not sent: the court file
// JUSTIFICATIVA_NAO_ENVIO_DOC.XML that the user fills in the justification
// window (see core/JustificationFolders.h for where its files live).
namespace gen::justification {

// The send kind of a run's load type: planning -> "Orçamento", initial ->
// "Carga Inicial", monthly -> "Mensal", immediate -> "Tempestivos"; -1 for the
// load types that send no justification.
int sendKindOf(LoadType load);

// The layout's columns as fields of a data packet: the same as the fields of
// the window's file.
QList<data::FieldDef> layoutFields();

} // namespace gen::justification
