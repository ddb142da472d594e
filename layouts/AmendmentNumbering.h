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
// A number whose year is missing is not made (NumberWithYear.h): the row is
// logged and left out.

#include "generator/LayoutDescription.h"

#include <QList>
#include <QString>
#include <optional>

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
    std::optional<Finding> incomplete;   // a number that lacked its year (left empty)
};

struct AgreementNumbers {
    QString number;      // AgreementNumber
    QString amendment;   // AgreementAmendmentNumber
    QList<Finding> findings;
    std::optional<Finding> incomplete;   // a number that lacked its year (left empty)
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

// The routines on the current row: they derive ContractNumber and
// ContractAmendmentNumber, or AgreementNumber and AgreementAmendmentNumber,
// and log their findings when `logIt` is true. A number that lacks its year
// is logged whatever `logIt` says, and the answer is then RowAction::Skip:
// the row is left out.
RowAction applyContractNumbers(Row& row, const QString& nature, bool logIt);
RowAction applyAgreementNumbers(Row& row, const QString& nature, bool logIt);

// Row steps of a layout: the routine with the nature of the row's column.
Step contractNumbering(bool logIt, const QString& natureColumn = QStringLiteral("CONT_NATUREZA"));
Step agreementNumbering(bool logIt, const QString& natureColumn = QStringLiteral("CONV_NATUREZA"));

} // namespace amendments
} // namespace gen
