#pragma once

#include "generator/LayoutDescription.h"

#include <QString>
#include <vector>

// What every layout that writes a bank account shares: the court's kind of
// the account and the checks of its bank and branch against the court's bank
// table (the standard file "banco").
namespace gen::bank {

// The standard file of the court's banks, searched by BCO_CODIGO.
inline const QString BankTable = QStringLiteral("banco");

// The account kind text of an account of DESCON as a select-list expression:
// the classification digit (0 when null), "-" and the first four characters
// of the balance code, e.g. "0-3114" or "2-3112".
//   alias: the alias of DESCON in the statement ("A").
QString accountKindSql(const QString& alias);

// The court's kind of a bank account (one character) from its account kind
// text: a classification digit other than "0" is the kind itself; otherwise
// the balance code decides: 3114 -> "1", 3121 -> "4", 3112, 3113 and any
// other -> "3".
QString accountKind(const QString& accountKindText);

// How the branch of a row counts as missing.
enum class BranchTest {
    Text,      // the branch code is empty
    Digits,    // the branch code holds no digit
};

// The texts and columns of the bank checks of one layout.
struct BankCheckTexts {
    QString bankColumn = QStringLiteral("BCO_CODIGO");
    QString branchColumn = QStringLiteral("AGN_CODIGO");
    Text bankEmpty = {};
    Text bankEmptyFix = {};
    Text bankUnknown = {};
    Text bankUnknownFix = {};
    Text branchEmpty = {};
    Text branchEmptyFix = {};
    BranchTest branchTest = BranchTest::Text;
};

// The bank checks of a row, in their order, all errors: the bank code is not
// empty; a bank code given is in the court's bank table; the branch code is
// not empty. A layout that uses them lists `BankTable` in its standard files.
std::vector<Check> bankChecks(const BankCheckTexts& texts);

} // namespace gen::bank
