#pragma once

// The number of a loan-for-use term as the asset loan files write it. The
// asset register keeps the term number of a lent or borrowed asset in its
// law field (the first five characters) and the term's date in the law date;
// the files name the term by the number in eleven digits, "/" and the year of
// that date ("00000000123/2015").

#include "generator/LayoutDescription.h"

#include <QString>
#include <optional>

namespace gen::assets {

struct LoanTermFinding {
    QString description;
    QString howToFix;
};

struct LoanTerm {
    QString text;                              // empty when the term has no number
    std::optional<LoanTermFinding> finding;    // an error to log
    bool leaveOut = false;                     // the row is left out of the file
};

// The term of `number` (as the register keeps it: its digits are the number,
// at most the first five of them count) dated in `year` (empty without a
// date). A term without a number (no digit, or zero) has no text and is an
// error; its how-to-fix names the asset `groupAndPlate` ("3/10045") where
// there is one, else it is a single blank. A term with a number but without
// a date has no text either (no number is made up of the number alone): an
// error, and the row is left out.
LoanTerm loanTerm(const QString& number, const QString& year, const QString& groupAndPlate);

// The row step "COMD_NUMTERMO_TEXTO": the term of the source columns
// COMD_NUMTERMO and ANO, its finding logged as an error; `groupAndPlate`
// names the asset of the row, or nothing for the term rows.
Step loanTermOfRow(std::function<QString(const Row&)> groupAndPlate = {});

inline const QString LoanTermText = QStringLiteral("COMD_NUMTERMO_TEXTO");

} // namespace gen::assets
