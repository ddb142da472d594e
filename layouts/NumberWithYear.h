#pragma once

// Court numbers joined from a number and a year: the number in a fixed count
// of digits, "/" and the year ("000123/2015", "00000000042/2015"). Such a
// number names a commitment, a liquidation, a payment, a tender, an
// ordinance... and the files of a load are matched by it, so it is never made
// up from one of its parts: where the row lacks the number (no digit in it)
// or the year (an empty date, a null year), the builders give no number, and
// the row's check `numberPartsRequired` logs an error that names the row and
// leaves the row out of the file.
//
//     .steps = {numberPartsRequired("Número do Empenho", {"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}, CommitmentMenu)},
//     .columns = {{"EMP_Numero", text(11), numberWithYearOf(6, "NEMPG", "ANOEMP")}},

#include "generator/LayoutDescription.h"

#include <QString>

namespace gen {

// True when the number has a digit and the year is not blank.
bool hasNumberAndYear(const QString& number, const QString& year);

// `number` in `digits` digits (strZero), "/" and `year`; empty when a part
// is missing.
QString numberWithYear(int digits, const QString& number, const QString& year);
// The same from two source columns of the row (no value when a part is missing).
ValueFn numberWithYearOf(int digits, const QString& numberColumn, const QString& yearColumn);

// One part of a number: how the log names it and the source column that
// holds it (for the year, the year column or the date it comes from).
struct NumberPart {
    QString label;      // "Empenho", "Data"
    QString column;     // "NEMPG", "DATAE"
};

// The row check of the number `name` ("Número do Empenho") joined from the
// source columns of `number` and `year`: when the number has no digit or the
// year is blank, an error naming both parts as the row holds them is logged
// with `howToFix`, and the row is left out (after its other checks). As with
// every error, the layout's file is then not written at all (but by the
// developers' option that writes files with errors, without the row).
// `applies` limits it to the rows that write the number.
Check numberPartsRequired(const QString& name, const NumberPart& number, const NumberPart& year, Text howToFix,
                          Condition applies = always());

// The description that check logs, with the parts as the row holds them:
// "Número do Empenho incompleto, sem o número ou sem o ano (Empenho: 17, Data: ). O arquivo não será gerado
// enquanto este erro não for corrigido."
QString incompleteNumberDescription(const QString& name, const QString& parts);

} // namespace gen
