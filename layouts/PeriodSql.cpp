#include "layouts/PeriodSql.h"

#include "generator/RunContext.h"
#include "platform/text/SqlLiteral.h"

namespace gen {

QString inMonth(const QString& dateColumn, const RunContext& run)
{
    return QStringLiteral("(EXTRACT(MONTH FROM %1) = %2 AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI))")
        .arg(dateColumn, sql::quotedStr(run.monthCode));
}

} // namespace gen
