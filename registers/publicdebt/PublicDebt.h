#pragma once

#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"

#include <QStringList>
#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The public debts (their inscription) and their balances at reference dates.
namespace reg::publicdebt {

extern const RegisterDescription debtRegister;      // ZEVAZ_DIVIDAPUBLICA
extern const RegisterDescription balanceRegister;   // ZEVAZ_DIVIDASALDO

// --- The kind of debt --------------------------------------------------------

// The typed kind code with every blank removed ("1 " gives "1").
QString kindWithoutBlanks(const QString& typed);
// The typed kind code's digits, left-padded with "0" to two and the last two
// kept ("1" gives "01", "" gives "00").
QString twoDigitKind(const QString& typed);

// Which groups of a debt's fields apply to a kind of debt.
struct KindRule {
    QStringList kinds;   // the codes of the rule (empty: every other code, or none)
    bool law;            // law number, law date and authorised amount
    bool sequence;       // sequence of the court-ordered payment
    bool otherKind;      // description of another kind
    bool document;       // document number
    bool creditor;       // creditor and its pick button
    bool bank;           // bank and its pick button
};

// The rule of a typed kind code: "11" and "99" as typed without blanks, the
// others by the code's two digits ("1" is "01").
const KindRule& kindRule(const QString& typed);

// A field the kind of debt switches on or off, and whether switching it off
// empties it.
struct SwitchedField {
    QString field;
    bool on;
    bool clearedWhenOff;
};
QList<SwitchedField> switchedFields(const KindRule& rule);

// --- Contract or title -----------------------------------------------------

// The contract edit (with its pick button) and the initial number, by the
// chosen item of "Contrato/Título" ("1", "2", "0" or "" for none); the
// contract is emptied whenever it is switched off.
struct ContractTitleRule {
    bool contract;
    bool initialNumber;
};
ContractTitleRule contractTitleRule(const QString& chosen);

// --- Checks on "Confirmar" ---------------------------------------------------

// The checks of a debt, in their order; the first that fails.
std::optional<CheckFailure> debtCheck(const RegisterView& view);

// What the balance window remembers of the row being edited: "I" while
// including, "A" while altering, and the debt and the reference date (as
// day/month/year) of the row when "Alterar" was pressed.
struct BalanceEditing {
    QString operation;
    QString debt;
    QString date;
};

// The checks of a balance, in their order, the last one being that no other
// balance of the debt has the reference date.
std::optional<CheckFailure> balanceCheck(const RegisterView& view, QueryRunner& queries, const BalanceEditing& editing);

// The windows of the manual-entries menu (12.01 and 12.02).
QDialog* createDebtWindow(QWidget* owner, Environment& environment);
QDialog* createBalanceWindow(QWidget* owner, Environment& environment);

} // namespace reg::publicdebt
