#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The internal-control system of each entity, the norms of each
// administrative system and the monthly progress of the control plan.
namespace reg::responsible {

extern const RegisterDescription controlSystemRegister;   // ZEVAZ_SCI
extern const RegisterDescription controlNormRegister;     // ZEVAZ_CINORMAS
extern const RegisterDescription controlPlanRegister;     // ZEVAZ_CIPLANO

// What leaving "Implantado" does to the central organ: with "NÃO" (trimmed)
// the organ is emptied and its choice switched off; with anything else (also
// nothing chosen) the choice is on.
struct CentralOrganRule {
    bool enabled;
    bool cleared;
};
CentralOrganRule centralOrganRule(const QString& instituted);

// The checks of a system row after its required fields: with "SIM" the law
// number, its date, and a law of the law register with that number and
// approval date; any other choice needs no law.
std::optional<CheckFailure> controlSystemLawCheck(const RegisterView& view, QueryRunner& queries);

// The windows of the manual-entries menu (10.01 to 10.03).
QDialog* createControlSystemWindow(QWidget* owner, Environment& environment);
QDialog* createControlNormsWindow(QWidget* owner, Environment& environment);
QDialog* createControlPlanWindow(QWidget* owner, Environment& environment);

} // namespace reg::responsible
