/*
 * Builds the SQL text pieces the asset layouts splice into their queries (select expressions,
 * joins, WHERE conditions), each filled in with the caller's table alias, plus the row-side helper
 * that pads an asset key. The functions share no state and can be called in any order.
 */
#include "layouts/AssetRegister.h"

#include "core/TextRoutines.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen::assets {

QString assetKey(const QString& groupAndPlate)
{
    return strZero(20, groupAndPlate);
}

ValueFn assetKeyOf(const QString& column)
{
    // The column name is captured by value, so the returned function stays valid after the
    // caller's string is gone.
    return [column](const Row& r) { return Value(assetKey(r.text(column))); };
}

QString groupAndPlateSql(const QString& alias)
{
    return QStringLiteral("%1.CODIGO_GRU_PAT||%1.CHAPA_PAT").arg(alias);
}

QString acquisitionTypeSql(const QString& alias)
{
    return QStringLiteral("CASE %1.ORIG_PAT WHEN 'C' THEN 1 WHEN 'D' THEN 2 WHEN 'F' THEN 3 WHEN 'P' THEN 4 "
                          "WHEN 'I' THEN 4 ELSE 1 END")
        .arg(alias);
}

QString sectorAndDepartmentJoins(const QString& alias, const QString& sector, const QString& department)
{
    return QStringLiteral("INNER JOIN PT_CADPATS %2 ON %2.CODIGO_SET = %1.CODIGO_SET_PAT "
                          "INNER JOIN PT_CADPATD %3 ON %3.CODIGO_DES = %2.CODIGO_DES_SET")
        .arg(alias, sector, department);
}

QString inLoadMonth(const QString& dateColumn, const RunContext& run)
{
    return inMonth(dateColumn, run);
}

QString notWrittenOffBefore(const QString& alias, const RunContext& run)
{
    // An asset with a write-off date but no write-off code still counts as held.
    return QStringLiteral("(%1.DTPAG_PAT IS NULL OR %1.CODIGO_BAI_PAT IS NULL OR (EXTRACT(MONTH FROM %1.DTPAG_PAT) = %2 "
                          "AND EXTRACT(YEAR FROM %1.DTPAG_PAT) >= (SELECT CADCLI.MEXER FROM CADCLI)))")
        .arg(alias, sql::quotedStr(run.monthCode));
}

QString notReceivedOnLoan(const QString& alias)
{
    // ORIGTIPO_PAT is upper-cased, so 'recebido' in any case is left out; assets of any other
    // origin always pass.
    return QStringLiteral("NOT (%1.ORIG_PAT = 'O' AND UPPER(%1.ORIGTIPO_PAT) = 'RECEBIDO')").arg(alias);
}

} // namespace gen::assets
