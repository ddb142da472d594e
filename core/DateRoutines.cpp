#include "core/DateRoutines.h"

#include "core/TextRoutines.h"
#include "platform/text/ConvertError.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/IntegerText.h"

#include <QDate>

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
    const QString m = intZero(2, integertext::toInt(month));
    static const QStringList longMonths = {"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList shortMonths = {"04", "06", "09", "11"};
    if (longMonths.contains(m)) return QStringLiteral("31");
    if (shortMonths.contains(m)) return QStringLiteral("30");
    if (m == QLatin1String("02")) return isLeapYear(integertext::toInt(year)) ? QStringLiteral("29") : QStringLiteral("28");
    return {};
}

int lastDayOfMonth(int month, int year)
{
    if (month < 1 || month > 12) throw ConvertError(QStringLiteral("Invalid argument to date encode"));
    const QDate nextFirst = month == 12 ? QDate(year + 1, 1, 1) : QDate(year, month + 1, 1);
    return nextFirst.addDays(-1).day();
}

QString mesExtenso(const QString& month)
{
    const int m = integertext::toInt(month);
    return m >= 1 && m <= 12 ? monthNames[m - 1] : QString();
}

QString previousPeriod(const QString& period, int n)
{
    const bool slashed = onebased::occursIn(QStringLiteral("/"), period);
    const bool longYear = period.trimmed().size() > 5;
    QString monthText;
    QString yearText;
    if (!slashed) {
        monthText = onebased::copy(period, longYear ? 5 : 3, 2);
        yearText = onebased::copy(period, 1, longYear ? 4 : 2);
    } else {
        monthText = onebased::copy(period, 1, 2);
        yearText = onebased::copy(period, 4, longYear ? 4 : 2);
    }
    int month = integertext::toInt(monthText) - n;
    int year = integertext::toInt(yearText);
    while (month <= 0) {
        month += 12;
        --year;
    }
    if (year < 0) year = 99;
    const QString y = intZero1(year, year >= 100 ? 4 : 2);
    const QString m = intZero1(month, 2);
    return slashed ? m + QLatin1Char('/') + y : y + m;
}
