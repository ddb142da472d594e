#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Month names, month ends and period arithmetic. Routines that read numbers
// from text throw ConvertError when the text is not a number.

// The month names 1 to 12 (March without the cedilla).
extern const QStringList monthNames;   // monthNames[0] is "Janeiro"

bool isLeapYear(int year);
// The last day of the month as two digits: "31", "30", "29"/"28" for
// February; "" for a month outside 1..12.
QString lastDayText(const QString& month, const QString& year);
// The month's name for a month-number text; "" outside 1..12.
QString monthNameOf(const QString& month);

// The day a calendar opens on: the day typed; otherwise today when it falls
// in the fiscal year (or the fiscal year is unknown: 0), else the same day
// and month of the fiscal year (the month's last day when it has fewer).
QDate calendarStartDay(const QDate& typed, const QDate& today, int fiscalYear);
