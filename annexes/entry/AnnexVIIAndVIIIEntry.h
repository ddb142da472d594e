#pragma once

#include "annexes/contributions/Contributions.h"
#include "registers/engine/RegisterDescription.h"

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The entry windows of annexes VII and VIII: one description with the two
// annexes' differences, over the contributions of ZEVAZ_ANX_VII and
// ZEVAZ_ANX_VIII.
namespace annex::entry {

// The description of an annex's entry window (titles, tabs, fields, grid).
reg::RegisterDescription contributionsRegister(contributions::Annex annex);

// The windows opened by the annex window's "Digitação".
QDialog* createAnnexVIIEntryWindow(QWidget* owner, reg::Environment& environment);
QDialog* createAnnexVIIIEntryWindow(QWidget* owner, reg::Environment& environment);

} // namespace annex::entry
