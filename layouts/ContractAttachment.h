#pragma once

// The warning of the contract layouts whose attachment PDF is not in the
// load-type folder: the user is asked to create it, or to name it as the
// court's system asks.

#include "generator/LayoutDescription.h"

namespace gen {

inline const Text ContractAttachmentWarning =
    "Indicativo: Crie ou altere Arquivo {VarArqPDF} confome solicitado pelo Aplic";

} // namespace gen
