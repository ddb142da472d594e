#pragma once

#include "core/OfficeHolders.h"
#include "registers/engine/RegisterDescription.h"

#include <QList>
#include <QString>
#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The entity settings: what the court files and the legal annexes need of
// each entity of TABEMPRESA that the accounting product does not keep (the
// court code, the address, the five office holders). Rows are changed only.
namespace reg::entity {

// One office holder of an entity (see core/OfficeHolders.h).
using OfficeHolderRole = officeholders::Role;

// The check made when the focus leaves a role's CPF edit: the role's message
// for a text that holds a CPF that is not valid; nothing for a blank or
// mask-only text or a valid CPF.
std::optional<QString> invalidCpfMessage(const OfficeHolderRole& role, const QString& typed);

extern const RegisterDescription entitySettingsRegister;   // TABEMPRESA

// The entity settings window of the main window's " Entidades".
QDialog* createEntitySettingsWindow(QWidget* owner, Environment& environment);

} // namespace reg::entity
