/*
 * Holds the payment-number helpers and the SQL builders that the payment layouts splice into their
 * select lists. The payment-number helpers are the generic number-with-year builders fixed at
 * eleven digits, plus a check that points to the payment order menu. The SQL builders only
 * assemble text from the column and alias names they are given, so callers must pass names valid
 * in their own query.
 */
#include "layouts/PaymentIdentification.h"

#include "core/TextRoutines.h"
#include "generator/LayoutRow.h"

namespace gen::payment {

QString paymentNumber(const QString& order, const QString& year)
{
    return numberWithYear(11, order, year);
}

ValueFn paymentNumberOf(const QString& orderColumn, const QString& yearColumn)
{
    return numberWithYearOf(11, orderColumn, yearColumn);
}

Check paymentNumberRequired(const NumberPart& order, const NumberPart& year)
{
    // Whatever columns are passed, the log names the number "Número do Pagamento" and sends the
    // user to PaymentOrderMenu.
    return numberPartsRequired(QStringLiteral("Número do Pagamento"), order, year, PaymentOrderMenu);
}

QString withholdingKindSql(const QString& courtAccount, const QString& revenueCode, PayrollDeposits rule)
{
    // begins turns a prefix list into OR-ed LIKE terms: column X with {"a","b"} gives "X LIKE 'a%'
    // OR X LIKE 'b%'". The prefixes go in unescaped, so they must hold no quote.
    const auto begins = [](const QString& column, const QStringList& prefixes) {
        QStringList terms;
        for (const QString& p : prefixes)
            terms.append(QStringLiteral("%1 LIKE '%2%'").arg(column, p));
        return terms.join(QStringLiteral(" OR "));
    };
    // The WHENs follow the header's order. CASE stops at the first true one, so any court-account
    // term beats the revenue-code terms for a row that matches both. The multi-argument arg fills
    // all placeholders in one pass, so the '%' of the LIKE terms is never read as a placeholder.
    QString sql = QStringLiteral("CASE WHEN %1 = '21111060000' THEN '08' WHEN %2 THEN '05' ")
                      .arg(courtAccount, begins(courtAccount, {"2111102"}));
    // With NoRule, 2111301 accounts match no later court-account term and get '98', unless their
    // revenue code matches.
    if (rule == PayrollDeposits::Kind05)
        sql += QStringLiteral("WHEN %1 THEN '05' ").arg(begins(courtAccount, {"2111301"}));
    sql += QStringLiteral("WHEN %1 THEN '06' WHEN %2 THEN '10' WHEN %3 THEN '13' WHEN %4 THEN '17' "
                          "WHEN %5 THEN '14' WHEN %6 THEN '06' ELSE '98' END")
               .arg(begins(courtAccount, {"2111201", "2111202", "2111302"}), begins(courtAccount, {"2111101"}),
                    begins(courtAccount, {"2111103"}), begins(courtAccount, {"2111107"}),
                    begins(revenueCode, {"9113.05"}), begins(revenueCode, {"1112.04.31", "1112.04.32", "1112.04.34"}));
    return sql;
}

QString withholdingOriginSql(const QString& element)
{
    // Any element other than '11', null included, makes the WHEN unknown or false and gives '5'.
    return QStringLiteral("CASE WHEN %1 = '11' THEN '1' ELSE '5' END").arg(element);
}

QString reportedOrganSql(const QString& allocation, const QString& commitment, bool cutOrgan)
{
    const QString organ = cutOrgan ? QStringLiteral("SUBSTRING(%1.ORGAO FROM 1 FOR 2)").arg(allocation)
                                   : QStringLiteral("%1.ORGAO").arg(allocation);
    // The organ expression, cut or whole, is built first and passed as %3, so the 3211 test and
    // CODLO_ANT apply to both forms alike.
    return QStringLiteral("CASE WHEN %1.BALCO LIKE '3211%' THEN SUBSTRING(%2.CODLO_ANT FROM 3 FOR 2) ELSE %3 END")
        .arg(allocation, commitment, organ);
}

QString reportedUnitSql(const QString& allocation, const QString& commitment)
{
    // %1 occurs twice, and both occurrences take the allocation alias.
    return QStringLiteral("CASE WHEN %1.BALCO LIKE '3211%' THEN SUBSTRING(%2.CODLO_ANT FROM 5 FOR 2) ELSE %1.UNIDADE END")
        .arg(allocation, commitment);
}

} // namespace gen::payment
