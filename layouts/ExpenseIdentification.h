#pragma once

// How the expenditure layouts name a commitment and its liquidations, and the
// document-kind rule of a liquidation, shared by the commitment, liquidation,
// payment and withholding families.

#include "generator/LayoutDescription.h"
#include "layouts/NumberWithYear.h"

#include <QString>
#include <QStringList>

namespace gen::expense {

// The numbers below give no value where the row lacks a part (no digit in
// the number, an empty date or year: NumberWithYear.h); the layout's
// `commitmentNumberRequired` / `liquidationNumberRequired` check logs such a
// row and leaves it out.

// The commitment number: the accounting number as six digits, "/" and the
// year of the date (000123/2015).
ValueFn commitmentNumber(const QString& number = QStringLiteral("NEMPG"), const QString& date = QStringLiteral("DATAE"));

// The same with the year from a column of its own, the six digits through the
// formatter and the year appended as it is.
ValueFn commitmentNumberOfYear(const QString& number, const QString& year);

// The liquidation number: NUMSUB as six digits, "/" and the four-digit year of
// the liquidation's date, here a column of its own (000002/2015).
ValueFn liquidationNumber(const QString& number = QStringLiteral("LIQ_NUMERO"),
                          const QString& year = QStringLiteral("ANOLIQUIDACAO"));

// The checks of those numbers: the number's part and the date or year it is
// joined with, as the row's source columns hold them.
Check commitmentNumberRequired(const NumberPart& number = {QStringLiteral("Empenho"), QStringLiteral("NEMPG")},
                               const NumberPart& year = {QStringLiteral("Data"), QStringLiteral("DATAE")},
                               Condition applies = always());
Check liquidationNumberRequired(const NumberPart& number = {QStringLiteral("Liquidação"), QStringLiteral("LIQ_NUMERO")},
                                const NumberPart& year = {QStringLiteral("Ano"), QStringLiteral("ANOLIQUIDACAO")},
                                Condition applies = always());
// Where the commitment and liquidation numbers are mended.
inline const QString CommitmentNumberMenu = QStringLiteral("Módulo Contas > Despesa > 1 - Empenho");
inline const QString LiquidationNumberMenu = QStringLiteral("Módulo Contas > Despesa > 2 - Liquidação");

// The elements whose liquidations name the document behind them.
const QStringList& documentElements();

// The document kind of a liquidation as a select-list expression: for the
// elements of `documentElements`, '1' when the document text contains
// "NOTA FISCAL", '2' when it contains "RECIBO", else '4'; null for every
// other element.
//   element: the commitment's element column ("B.ELEMENTO");
//   document: the liquidation's document text ("A.DOC").
QString documentKindSql(const QString& element, const QString& document);

// The economic classifications (3.3.90.30 ... 3.3.90.62) whose liquidations
// may be backed by a receipt.
const QStringList& receiptClassifications();

// A condition: the text expression contains one of the classifications, in
// parentheses ("(X LIKE '%3.3.90.30%' OR ...)").
QString containsAnySql(const QString& expression, const QStringList& classifications);

} // namespace gen::expense
