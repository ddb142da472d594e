#include "layouts/PeriodSql.h"

#include "generator/RunContext.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

bool monthAsDateRange = true;

// The month code as a two-digit month (01 to 12), or empty.
QString monthNumber(const QString& monthCode)
{
    bool ok = false;
    const int month = monthCode.toInt(&ok);
    return ok && month >= 1 && month <= 12 && monthCode.size() == 2 ? monthCode : QString();
}

} // namespace

void setMonthAsDateRange(bool on)
{
    monthAsDateRange = on;
}

QString inMonth(const QString& dateColumn, const RunContext& run)
{
    const QString byParts =
        QStringLiteral("EXTRACT(MONTH FROM %1) = %2 AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
            .arg(dateColumn, sql::quotedStr(run.monthCode));
    const QString month = monthNumber(run.monthCode);
    if (!monthAsDateRange || month.isEmpty())
        return QLatin1Char('(') + byParts + QLatin1Char(')');
    // The first day of the month in the year of the database, and of the
    // month after it.
    const QString first =
        QStringLiteral("CAST(CADCLI.MEXER || %1 AS DATE)").arg(sql::quotedStr(QLatin1Char('-') + month + QStringLiteral("-01")));
    return QStringLiteral("(%1 AND %2 >= (SELECT %3 FROM CADCLI) AND %2 < (SELECT DATEADD(1 MONTH TO %3) FROM CADCLI))")
        .arg(byParts, dateColumn, first);
}

} // namespace gen
