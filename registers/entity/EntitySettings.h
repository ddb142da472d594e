#pragma once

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

// One office holder of an entity: its columns are the base names followed by
// "_" and the suffix (NOME_TESOU, CPF_TESOU, ...).
struct OfficeHolderRole {
    QString tab;          // "Dados Tesoureiro"
    QString role;         // "TESOUREIRO", as the report signatures name it
    QString suffix;       // "TESOU"
    bool hasPost = true;  // a CARGO_ column of its own
    QString cpfMessage;   // said when the CPF typed is no valid CPF
    QList<FieldDescription> extraFields{};   // the role's columns besides the common ones
};

// The five roles in the order of their tabs.
const QList<OfficeHolderRole>& officeHolderRoles();
// The column of a role: base name ("NOME_", "CPF_", "CARGO_") followed by the suffix.
QString roleColumn(const QString& baseName, const OfficeHolderRole& role);

// The check made when the focus leaves a role's CPF edit: the role's message
// for a text that holds a CPF that is not valid; nothing for a blank or
// mask-only text or a valid CPF.
std::optional<QString> invalidCpfMessage(const OfficeHolderRole& role, const QString& typed);

extern const RegisterDescription entitySettingsRegister;   // TABEMPRESA

// The entity settings window of the main window's " Entidades".
QDialog* createEntitySettingsWindow(QWidget* owner, Environment& environment);

} // namespace reg::entity
