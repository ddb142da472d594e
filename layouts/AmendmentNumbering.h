#pragma once

// Amendment numbering of contracts and agreements, shared by every layout
// that names a contract or an agreement.
//
// SQL side: a piece of select list that gives, for the contract (CONTRATOS CT)
// or agreement (CADCONV CV) of the row, the amendment current in the run's
// period and its nature (CONT_NUMADITIVO, CONT_NATUREZA / CONV_NUMADITIVO,
// CONV_NATUREZA), each followed by a comma.
//
// Row side: the court numbers built from the row's number, amendment and year
// columns. Contract and agreement numbers are eleven digits, "/" and the year
// (00000000012/2015); eleven zeros as amendment number mean "no amendment".

#include "generator/LayoutDescription.h"

#include <QList>
#include <QString>

namespace gen {

class Row;
struct RunContext;

namespace amendments {

// ---------------------------------------------------------------- SQL side

QString contractAmendmentSql(const RunContext& run);
QString agreementAmendmentSql(const RunContext& run);

// ---------------------------------------------------------------- row side

// One log entry of the routines (always an error).
struct Finding {
    QString description;
    QString howToFix;
    bool operator==(const Finding&) const = default;
};

struct ContractNumbers {
    QString number;      // ContractNumber
    QString amendment;   // ContractAmendmentNumber
    QList<Finding> findings;
};

struct AgreementNumbers {
    QString number;      // AgreementNumber
    QString amendment;   // AgreementAmendmentNumber
    QList<Finding> findings;
};

// The year of an amendment term: the part after "/" ("001/2015", "1/15",
// "0001/2015" all give 2015); a term without a year after "/" gives "20"
// followed by the sixth and seventh of its digits.
QString amendmentYear(const QString& term);

// The numbers from the row's values (CONT_NUMERO, CONT_NUMADITIVO, CONT_ANO);
// `fiscalYear` stands in for an empty contract year.
ContractNumbers contractNumbers(const QString& number, const QString& amendment, const QString& year,
                                const QString& nature, const QString& fiscalYear);
// The same for agreements (CONV_NUMERO, CONV_NUMADITIVO, ANOCONVENIO).
AgreementNumbers agreementNumbers(const QString& number, const QString& amendment, const QString& year,
                                  const QString& nature);

// The routines on the current row: they log their findings when `logIt` is
// true. The contract routine returns the number and derives the amendment
// (ContractAmendmentNumber); the agreement routine derives the number
// (AgreementNumber) and returns the amendment.
QString applyContractNumbers(Row& row, const QString& nature, bool logIt);
QString applyAgreementNumbers(Row& row, const QString& nature, bool logIt);

// Derive steps of a layout: the routine with the nature of the row's column,
// deriving ContractNumber (and ContractAmendmentNumber), or
// AgreementAmendmentNumber (and AgreementNumber).
Derive contractNumbering(bool logIt, const QString& natureColumn = QStringLiteral("CONT_NATUREZA"));
Derive agreementNumbering(bool logIt, const QString& natureColumn = QStringLiteral("CONV_NATUREZA"));

} // namespace amendments
} // namespace gen
