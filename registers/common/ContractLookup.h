#pragma once

#include "registers/engine/RegisterDescription.h"

namespace reg {

// The contract of a register row: the contract pick window ("TFrmLocContrato")
// puts the chosen contract's code into the field CONTRATO, and a typed code
// must name a row of CONTRATOS (the label shows nothing). `hasCode` tells
// whether the edit's text holds a code at all; one that does not is not
// looked for.
LookupDescription contractLookup(const QString& name, bool (*hasCode)(const QString& text));

} // namespace reg
