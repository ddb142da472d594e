/*
 * Builds the court's kind of a bank account and the bank checks that the account layouts attach.
 * accountKindSql builds the kind text in the query, and accountKind later reads that text from the
 * fetched row, so both must keep the "digit, dash, four characters" shape. bankChecks turns one
 * layout's columns and messages into three error checks.
 */
#include "layouts/BankAccounts.h"

#include "core/TextRoutines.h"

namespace gen::bank {

QString accountKindSql(const QString& alias)
{
    return QStringLiteral("COALESCE(%1.CLASSPI, 0) || '-' || SUBSTRING(%1.BALCO FROM 1 FOR 4)").arg(alias);
}

QString accountKind(const QString& accountKindText)
{
    // An empty text gives an empty classification, which is not "0", so the result is empty rather
    // than "3".
    const QString classification = accountKindText.left(1);
    if (classification != QLatin1String("0"))
        return classification;
    // Skips the classification digit and the dash. For example, "0-3121" reads "3121" and gives
    // "4".
    const QString balance = accountKindText.mid(2, 4);
    if (balance == QLatin1String("3114"))
        return QStringLiteral("1");
    if (balance == QLatin1String("3121"))
        return QStringLiteral("4");
    return QStringLiteral("3");   // 3112, 3113 and any other
}

std::vector<Check> bankChecks(const BankCheckTexts& t)
{
    const QString bank = t.bankColumn;
    const QString branch = t.branchColumn;
    // With BranchTest::Digits, a branch such as "-" counts as missing even though it is not empty.
    const Condition branchMissing = t.branchTest == BranchTest::Digits
        ? Condition([branch](const Row& r) { return onlyDigits(r.text(branch)).isEmpty(); })
        : isEmpty(branch);
    return {
        {LogStatus::Error, isEmpty(bank), t.bankEmpty, t.bankEmptyFix},
        {LogStatus::Error, [bank](const Row& r) { return !r.isEmpty(bank) && !r.standardHas(BankTable, QStringLiteral("BCO_CODIGO"), r.text(bank)); },
         t.bankUnknown, t.bankUnknownFix},
        {LogStatus::Error, branchMissing, t.branchEmpty, t.branchEmptyFix},
    };
}

} // namespace gen::bank
