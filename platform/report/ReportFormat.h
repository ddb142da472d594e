#pragma once

#include "platform/data/Value.h"
#include "platform/money/Decimal.h"

#include <QDateTime>
#include <QString>

// Display formats of report fields, in the notation the report definitions
// use: number masks such as "#,0.00;-#,0.00", "#000000", "000" or "R$,0.00"
// (positive;negative;zero sections, '0' a digit always shown, '#' a digit
// shown when significant, '.' the decimal point, ',' anywhere asks for
// thousands separators, anything else or quoted text printed as is) and date
// masks such as "dd/mm/yyyy" or "hh:nn:ss" ("mmmm" the month's name).
// Output uses the Brazilian separators: decimal comma, thousands point.
namespace rpt {

struct FormatSymbols {
    QChar decimal = QLatin1Char(',');
    QChar thousands = QLatin1Char('.');
};

// Formats an exact amount with a number mask; halves round away from zero.
QString formatNumber(const Decimal& value, const QString& mask, const FormatSymbols& symbols = {});

// Formats a moment with a date/time mask ("dd/mm/yyyy", "hh:nn:ss",
// "dd 'de' mmmm 'de' yyyy"). In "hh:mm" the "mm" after an hour means minutes.
QString formatDateTime(const QDateTime& moment, const QString& mask);

// A value as a report prints it. Without a mask: amounts with the decimal
// comma and no trailing zeros, dates dd/mm/yyyy, times hh:nn:ss, null empty.
// With a mask: numbers by the number mask, dates and times by the date mask;
// text that reads as a number (decimal point) follows a number mask too.
QString formatValue(const Value& value, const QString& mask = {}, const FormatSymbols& symbols = {});

// Portuguese month name, lower case ("janeiro" .. "dezembro"); empty outside 1..12.
QString monthName(int month);

} // namespace rpt
