#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The responsible persons of the municipality, the remuneration fixed by law
// for each kind of responsibility, their periods of activity and the debt
// balances of office holders.
namespace reg::responsible {

extern const RegisterDescription personRegister;         // ZEVAZ_RESP
extern const RegisterDescription remunerationRegister;   // ZEVAZ_REMRESP
extern const RegisterDescription activityRegister;       // ZEVAZ_RESPATIV
extern const RegisterDescription debtBalanceRegister;    // ZEVAZ_RESPDIV

// A masked text that holds nothing but its mask's literals and blanks (the
// literals of these masks are all punctuation: no letter, no digit).
bool holdsOnlyMaskLiterals(const QString& text);

// The test of a CPF or CNPJ by the length of the edit's text: 14 characters
// a CPF, 18 a CNPJ, any other length refused; the message of a refusal, or
// nothing when valid.
std::optional<QString> documentRefusal(const QString& text);

// What the person window remembers of the row being edited: "I" while
// including, "A" while altering, and the registration number of the row
// when "Alterar" was pressed.
struct PersonEditing {
    QString operation;
    QString registration;
};

// The checks of a person on "Confirmar", in their order; the first that fails.
std::optional<CheckFailure> personCheck(const RegisterView& view, QueryRunner& queries, const PersonEditing& editing);

// A person named by activity periods is not deleted: the "Dependência" box
// is shown and false returned.
bool personMayBeDeleted(QueryRunner& queries, const QString& registration);

// The windows of the manual-entries menu (11.01, 11.02, 11.03 and 11.05).
QDialog* createPersonWindow(QWidget* owner, Environment& environment);
QDialog* createRemunerationWindow(QWidget* owner, Environment& environment);
QDialog* createActivityWindow(QWidget* owner, Environment& environment);
QDialog* createDebtBalanceWindow(QWidget* owner, Environment& environment);

} // namespace reg::responsible
