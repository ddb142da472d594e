/*
 * Builds SQL fragments by putting a caller's table alias into fixed templates with QString::arg;
 * the functions share no state, only the kind constants from the header.
 */
#include "layouts/CarriedOverAllocation.h"

namespace gen::carriedover {

QString allocationSql(const QString& allocation)
{
    return QStringLiteral("(%1.EXTRA = 'S' AND %1.BALCO LIKE '3211%')").arg(allocation);
}

QString processedSql(const QString& allocation)
{
    return QStringLiteral("%1.RPROC = 'S'").arg(allocation);
}

QString unprocessedSql(const QString& allocation)
{
    // A NULL RPROC also counts as unprocessed, so this and processedSql together cover every row.
    return QStringLiteral("(%1.RPROC = 'N' OR %1.RPROC IS NULL)").arg(allocation);
}

QString kindSql(const QString& allocation)
{
    // The ELSE branch catches 'N' and NULL alike, matching unprocessedSql.
    return QStringLiteral("CASE WHEN %1.RPROC = 'S' THEN '%2' ELSE '%3' END").arg(allocation, ProcessedKind, UnprocessedKind);
}

QString formerOrganSql(const QString& alias)
{
    // SUBSTRING counts from 1, so FROM 3 FOR 2 takes the third and fourth characters.
    return QStringLiteral("SUBSTRING(%1.CODLO_ANT FROM 3 FOR 2)").arg(alias);
}

QString formerUnitSql(const QString& alias)
{
    return QStringLiteral("SUBSTRING(%1.CODLO_ANT FROM 5 FOR 2)").arg(alias);
}

} // namespace gen::carriedover
