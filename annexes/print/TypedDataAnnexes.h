#pragma once

#include "annexes/print/AnnexDescription.h"

#include <QString>

// The annexes printed from the tables typed in the annex data-entry windows
// (ZEVAZ_ANX_VII ... ZEVAZ_ANX_XLII). They share three query shapes, each
// closed by the entity condition ("AND ENTIDADE = '2' ", empty for every
// entity).
namespace annex {

// The entity condition's prefix of these annexes.
inline const QString kTypedDataEntityPrefix = QStringLiteral("AND ENTIDADE = ");

// The rows of the month by the table's MES and ANO columns:
// "SELECT * FROM T WHERE MES = '05' AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) AND ENTIDADE = '2' ".
QString rowsOfMonthColumns(const QString& table, const AnnexQueryInputs& in);
// The rows whose DATA falls in the month of the fiscal year:
// "SELECT * FROM T WHERE EXTRACT(MONTH FROM DATA) = '05' AND EXTRACT(YEAR FROM DATA) = (SELECT ...) ...".
QString rowsOfDateInMonth(const QString& table, const AnnexQueryInputs& in);
// One row of the 32 contribution amounts (ED_, SA_, FU_, DE_ with VALOR1 to
// VALOR8) summed over the month's rows, each 0 when there is none.
QString contributionSums(const QString& table, const AnnexQueryInputs& in);

} // namespace annex
