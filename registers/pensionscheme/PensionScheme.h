#pragma once

#include "registers/engine/RegisterDescription.h"

class QDialog;
class QWidget;
namespace reg { class Environment; }

// The municipal pension scheme's registers: benefits and contribution rates
// by law, expenses, insured payroll and origin of resources per month. Their
// tables have no key: a row is found by the old values of all its columns.
namespace reg::pensionscheme {

extern const RegisterDescription benefitRegister;        // ZEVAZ_PREVBENEFICIO
extern const RegisterDescription contributionRegister;   // ZEVAZ_PREVCONTRIBUICAO
extern const RegisterDescription expenseRegister;        // ZEVAZ_PREVDESPESA
extern const RegisterDescription payrollRegister;        // ZEVAZ_PREVFOLHA
extern const RegisterDescription resourceRegister;       // ZEVAZ_PREVRECURSO

// The windows of the manual-entries menu (06.01 to 06.05).
QDialog* createBenefitWindow(QWidget* owner, Environment& environment);
QDialog* createContributionWindow(QWidget* owner, Environment& environment);
QDialog* createExpenseWindow(QWidget* owner, Environment& environment);
QDialog* createPayrollWindow(QWidget* owner, Environment& environment);
QDialog* createResourceWindow(QWidget* owner, Environment& environment);

} // namespace reg::pensionscheme
