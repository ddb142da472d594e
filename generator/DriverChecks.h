#pragma once

#include "platform/money/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace gen {

class LayoutMachinery;
struct RunContext;

// The checks the generation driver makes before and around the producers.
// Those that stop a run answer the message to show; those whose findings go to
// the generation log log them through the machinery (errors, row 0).
namespace prechecks {

// The revenue prefixes of the deductions (`deductionPrefix1`, `deductionPrefix2`):
// "95" when there are none; `surplus` rows beyond the second each show
// "Configuração de Dedução Incompleta! Contate o Suporte!".
struct DeductionPrefixes {
    QString first;
    QString second;
    int surplus = 0;
};
DeductionPrefixes deductionPrefixes(db::Connection& connection);
inline const QString IncompleteDeductionText = QStringLiteral("Configuração de Dedução Incompleta! Contate o Suporte!");

// The client record's fiscal year and level of detail.
struct ClientRecord {
    QString year;           // MEXER
    QString detailLevel;    // ZEVAZ_NIVELDETALHA
};
ClientRecord clientRecord(db::Connection& connection);
QString missingDetailLevelText();   // "Nivel de Detalhamento não informado!..."

// The entity's court code (0 when null) and its kind.
struct EntityCodes {
    QString codTce;
    QString entityType;
};
EntityCodes entityCodes(db::Connection& connection, const QString& entity);

// The revenue (or committed expense) of the period in the accounts against
// the journal's; the message when they differ. NULL sums count as 0.
struct Totals {
    Decimal accounts;
    Decimal journal;
};
Totals revenueTotals(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity);
Totals expenseTotals(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity);
QString revenueMismatchText(const Totals& totals);
QString expenseMismatchText(const Totals& totals);

// Monthly load: commitments carried over without last year's classification;
// the message naming them, or nothing.
std::optional<QString> carriedOverCommitments(db::Connection& connection);

// Resource sources of the budget against the execution, and against the
// court's tables (standard files); findings logged as errors.
void checkResourceSources(LayoutMachinery& machinery);

// Organ codes repeated or longer than two characters; findings logged as
// errors under "TODOS".
void checkOrganCodes(LayoutMachinery& machinery);

// Initial load: the journal's opening balance; the message when debit and
// credit differ.
std::optional<QString> openingBalanceMismatch(db::Connection& connection);

// Monthly load: payments not apportioned to commitments up to the month.
bool hasUnapportionedPayments(db::Connection& connection, int month, int year);
QString unapportionedPaymentsText();

} // namespace prechecks
} // namespace gen
