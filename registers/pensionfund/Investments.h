#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QString>
#include <optional>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The pension fund's investments, their documents (with an attached PDF)
// and their movements.
namespace reg::pensionfund {

extern const RegisterDescription investmentRegister;          // ZEVAZ_INVEST
extern const RegisterDescription investmentDocumentRegister;  // ZEVAZ_INVEST_DOC
extern const RegisterDescription investmentMovementRegister;  // ZEVAZ_INVEST_MOV

// The period codes of the pension-fund registers: "00", "99", "01" ... "12".
QList<ListItem> periodItems();

// An investment or authorisation number as the registers keep it: five
// digits, "/", four-digit year. The typed text (its blanks removed) must
// have ten characters; each part between "/" is reduced to its digits and
// padded with zeros. Nullopt when the number is invalid (a part blank, or
// the number part "00000").
std::optional<QString> normalisedInvestmentNumber(const QString& text);

// The name of a creditor (DESFOR) of any type: "" for a blank code, nullopt
// when no creditor has the code.
std::optional<QString> creditorName(QueryRunner& queries, const QString& code);

// The document types of TIPO_DOCUMENTO_DIVERSO.XML in file order: the code
// in three digits, " - " and the description; each item stores its code.
QList<ListItem> documentTypeItems(StandardFiles& files);

// The windows of the manual-entries menu (18.01 to 18.03).
QDialog* createInvestmentWindow(QWidget* owner, Environment& environment);
QDialog* createInvestmentDocumentWindow(QWidget* owner, Environment& environment);
QDialog* createInvestmentMovementWindow(QWidget* owner, Environment& environment);

} // namespace reg::pensionfund
