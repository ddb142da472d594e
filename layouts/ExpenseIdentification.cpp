/*
 * Builds the value functions, checks and SQL fragments that the expenditure layouts use to number
 * commitments and liquidations and to classify a liquidation's document. Each number function
 * returns a closure that is evaluated per row and gives an empty Value when a part is missing. The
 * matching required-check, built on numberPartsRequired with its own label and menu, then logs
 * that row. The static lists are built once, on first call.
 */
#include "layouts/ExpenseIdentification.h"

#include "core/TextRoutines.h"
#include "generator/LayoutRow.h"
#include "generator/ValueFormatter.h"

namespace gen::expense {

ValueFn commitmentNumber(const QString& number, const QString& date)
{
    return [number, date](const Row& r) {
        // An invalid or empty date skips the join, so the row gets no value. For example, NEMPG
        // 123 dated in 2015 gives 000123/2015.
        const QDate day = r.date(date);
        const QString joined = day.isValid() ? numberWithYear(6, r.text(number), QString::number(day.year())) : QString();
        return joined.isEmpty() ? Value() : Value(joined);
    };
}

ValueFn commitmentNumberOfYear(const QString& number, const QString& year)
{
    return [number, year](const Row& r) {
        // With no digit in the number or no year, no value.
        if (!hasNumberAndYear(r.text(number), r.text(year)))
            return Value();
        // The year column is appended untouched, so its text goes out as stored.
        return Value(formatValue(FormatKind::Text, Value(strZero(6, r.text(number))), 6, {}) + QLatin1Char('/')
                     + r.text(year));
    };
}

ValueFn liquidationNumber(const QString& number, const QString& year)
{
    return numberWithYearOf(6, number, year);
}

Check commitmentNumberRequired(const NumberPart& number, const NumberPart& year, Condition applies)
{
    return numberPartsRequired(QStringLiteral("Número do Empenho"), number, year, CommitmentNumberMenu,
                               std::move(applies));
}

Check liquidationNumberRequired(const NumberPart& number, const NumberPart& year, Condition applies)
{
    return numberPartsRequired(QStringLiteral("Número da Liquidação"), number, year, LiquidationNumberMenu,
                               std::move(applies));
}

const QStringList& documentElements()
{
    static const QStringList elements{"30", "32", "35", "36", "37", "38", "39", "51", "52", "62"};
    return elements;
}

QString documentKindSql(const QString& element, const QString& document)
{
    // %3 becomes the joined element list, giving IN ('30', '32', ..., '62'). The outer CASE has no
    // ELSE, so any other element yields null.
    return QStringLiteral("CASE WHEN %1 IN ('%3') THEN CASE WHEN %2 LIKE '%NOTA FISCAL%' THEN '1' "
                          "WHEN %2 LIKE '%RECIBO%' THEN '2' ELSE '4' END END")
        .arg(element, document, documentElements().join(QStringLiteral("', '")));
}

const QStringList& receiptClassifications()
{
    static const QStringList classifications{"3.3.90.30", "3.3.90.32", "3.3.90.35", "3.3.90.36", "3.3.90.37",
                                             "3.3.90.38", "3.3.90.39", "3.3.90.51", "3.3.90.52", "3.3.90.62"};
    return classifications;
}

QString containsAnySql(const QString& expression, const QStringList& classifications)
{
    QStringList terms;
    for (const QString& c : classifications)
        terms.append(expression + QStringLiteral(" LIKE '%") + c + QStringLiteral("%'"));
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace gen::expense
