/*
 * Turns month-number texts into month names and last-day texts, tests leap years by the Gregorian
 * rule, and picks the day a calendar opens on within the fiscal year.
 */
#include "core/DateRoutines.h"

#include "core/TextRoutines.h"
#include "platform/text/IntegerText.h"

#include <algorithm>

const QStringList monthNames = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"), QStringLiteral("Abril"),
    QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"), QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
};

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

QString lastDayText(const QString& month, const QString& year)
{
    // The month goes through intZero before the lookups, since the lists below hold two-digit
    // texts such as "03".
    const QString m = intZero(2, integertext::toInt(month));
    static const QStringList longMonths = {"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList shortMonths = {"04", "06", "09", "11"};
    if (longMonths.contains(m)) return QStringLiteral("31");
    if (shortMonths.contains(m)) return QStringLiteral("30");
    // The year text decides February: 1900 is not a leap year and gives "28", while 2000 is one
    // and gives "29".
    if (m == QLatin1String("02")) return isLeapYear(integertext::toInt(year)) ? QStringLiteral("29") : QStringLiteral("28");
    return {};
}

QString monthNameOf(const QString& month)
{
    const int m = integertext::toInt(month);
    return m >= 1 && m <= 12 ? monthNames[m - 1] : QString();
}

QDate calendarStartDay(const QDate& typed, const QDate& today, int fiscalYear)
{
    if (typed.isValid())
        return typed;
    if (fiscalYear <= 0 || today.year() == fiscalYear)
        return today;
    const QDate month(fiscalYear, today.month(), 1);
    // The day is clamped to the fiscal year's month length, so the 29th of February, when the
    // fiscal year is not a leap year, opens on the 28th.
    return QDate(fiscalYear, today.month(), std::min(today.day(), month.daysInMonth()));
}
