#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <functional>
#include <memory>

class QDialog;
class QWidget;
namespace reg { class Environment; class RegisterData; }

// The active debt of the municipality: inscriptions of tax and of non-tax
// debt, their write-offs and their enforcement entries, kept in one window
// per kind of debt.
namespace reg::activedebt {

enum class DebtKind { Tax, NonTax };

// The three registers of a window; the write-off and enforcement checks read
// the current inscription through `master`.
struct ActiveDebtRegisters {
    RegisterDescription inscriptions;
    RegisterDescription writeOffs;
    RegisterDescription enforcements;
};

// The parts of a debt window, in the window's order (the inscriptions are the master).
enum class DebtPart { Inscriptions, WriteOffs, Enforcements };

using MasterRow = std::function<const RegisterData*()>;
std::shared_ptr<ActiveDebtRegisters> activeDebtRegisters(DebtKind kind, MasterRow master);

// The write-off's law and reason by its modality ("1", "2", "3": law, its
// year and a reason; "7": a reason and no law; any other: neither).
std::optional<CheckFailure> writeOffModalityCheck(const RegisterView& view, QueryRunner& queries);
// The checks of the window's own, added to each part's controller.
void addWriteOffChecks(RegisterController& controller, QueryRunner& queries);

// A new tax inscription's kind.
void inscriptionDefaults(DebtKind kind, RegisterData& data);

// The windows of the manual-entries menu (09.01 and 09.02).
QDialog* createTaxDebtWindow(QWidget* owner, Environment& environment);
QDialog* createNonTaxDebtWindow(QWidget* owner, Environment& environment);

} // namespace reg::activedebt
