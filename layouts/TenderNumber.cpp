#include "layouts/TenderNumber.h"

namespace gen {

QString tenderNumberSql(const QString& source, const QString& presence)
{
    return QStringLiteral(
               "CASE WHEN %2 IS NULL THEN NULL "
               "WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' "
               "THEN '000000' || SUBSTRING(%1.NUMLICMOD FROM 1 FOR 5) || '/20' || SUBSTRING(%1.NUMLICMOD FROM 6 FOR 2) "
               "ELSE '00000' || SUBSTRING(%1.PROCLIC FROM 1 FOR 6) || '/20' || SUBSTRING(%1.PROCLIC FROM 8 FOR 2) END")
        .arg(source, presence);
}

} // namespace gen
