/*
 * Builds court numbers from a number part and a year part, and checks them. hasNumberAndYear is
 * the one completeness test. numberWithYear joins the parts only when that test passes, and
 * numberWithYearOf wraps the join as a per-row column value. numberPartsRequired turns the failing
 * case of the same test into a row error. Because builder and check share the test, a row gets no
 * number exactly where the check's incomplete condition holds.
 */
#include "layouts/NumberWithYear.h"

#include "core/TextRoutines.h"
#include "generator/LayoutRow.h"

namespace gen {

bool hasNumberAndYear(const QString& number, const QString& year)
{
    // The number is judged after onlyDigits and the year after allTrim, so a year made only of
    // spaces counts as missing; the year's form is not checked beyond that.
    return !onlyDigits(number).isEmpty() && !allTrim(year).isEmpty();
}

QString numberWithYear(int digits, const QString& number, const QString& year)
{
    if (!hasNumberAndYear(number, year))
        return {};
    return strZero(digits, number) + QLatin1Char('/') + year;
}

ValueFn numberWithYearOf(int digits, const QString& numberColumn, const QString& yearColumn)
{
    // Width and column names are captured by value, so the returned function outlives the caller's
    // strings. An empty join becomes a null Value, not an empty text.
    return [digits, numberColumn, yearColumn](const Row& r) {
        const QString number = numberWithYear(digits, r.text(numberColumn), r.text(yearColumn));
        return number.isEmpty() ? Value() : Value(number);
    };
}

QString incompleteNumberDescription(const QString& name, const QString& parts)
{
    // An error keeps the layout's whole file from being written, not only
    // this row.
    return name + QStringLiteral(" incompleto, sem o número ou sem o ano (") + parts
        + QStringLiteral("). O arquivo não será gerado enquanto este erro não for corrigido.");
}

Check numberPartsRequired(const QString& name, const NumberPart& number, const NumberPart& year, Text howToFix,
                          Condition applies)
{
    const QString numberColumn = number.column;
    const QString yearColumn = year.column;
    // Only the column names are captured, not the NumberPart references, which need not outlive
    // the returned check.
    const Condition incomplete = [numberColumn, yearColumn](const Row& r) {
        return !hasNumberAndYear(r.text(numberColumn), r.text(yearColumn));
    };
    const Text description = incompleteNumberDescription(
        name, number.label + QStringLiteral(": {") + number.column + QStringLiteral("}, ") + year.label
            + QStringLiteral(": {") + year.column + QLatin1Char('}'));
    // The row is flagged only where applies also holds, and RowAction::Skip leaves it out of the
    // file.
    return Check{LogStatus::Error, applies && incomplete, description, std::move(howToFix), At::CurrentRow,
                 RowAction::Skip};
}

} // namespace gen
