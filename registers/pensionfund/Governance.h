#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QString>

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The pension fund's annual investment policy, the evaluation reports of its
// investments, the persons who manage its resources with their certificate,
// and the reserves it has constituted; each row may carry an attached PDF.
namespace reg::pensionfund {

extern const RegisterDescription policyRegister;       // ZEVAZ_RPPS_POL
extern const RegisterDescription evaluationRegister;   // ZEVAZ_RPPS_AVAL
extern const RegisterDescription managerRegister;      // ZEVAZ_RPPS_RESP
extern const RegisterDescription reserveRegister;      // ZEVAZ_RPPS_RESERVA

// The reference periods of an evaluation's period type: four quarters for
// "1", two half-years for any other type.
QList<ListItem> referencePeriodItems(const QString& periodType);

// A reserve number as the register keeps it: the part before the first "/"
// without blanks and zero-filled to eleven digits, "/", the part after it
// without blanks and zero-filled to four. A text without digits is kept as
// it is.
QString normalisedReserveNumber(const QString& text);

// The windows of the manual-entries menu (18.04 to 18.07).
QDialog* createPolicyWindow(QWidget* owner, Environment& environment);
QDialog* createEvaluationWindow(QWidget* owner, Environment& environment);
QDialog* createManagerWindow(QWidget* owner, Environment& environment);
QDialog* createReserveWindow(QWidget* owner, Environment& environment);

} // namespace reg::pensionfund
