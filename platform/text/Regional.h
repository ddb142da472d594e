#pragma once

#include "platform/money/Decimal.h"
#include "platform/text/FloatFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// The regional settings of the whole program: everything that depends on
// "the machine's regional settings" goes through here. The program is made
// for Brazilian settings (decimal comma, thousands point, Portuguese month
// and day names); they are used unless the user runs under a real locale
// other than C/POSIX, whose separators and names are then used. The short
// date format is dd/mm/yyyy in every case (the program sets it at start).
// Court files never use these settings: they write amounts with a point.
class Regional {
public:
    // Brazilian settings from explicit tables (no system locale needed).
    static Regional brazilian();
    // The settings of locale; the C locale gives the Brazilian settings.
    static Regional fromLocale(const QLocale& locale);
    // The program's settings, chosen once from the user's locale.
    static const Regional& current();

    QChar decimalSeparator() const { return m_sep.decimal; }
    QChar thousandSeparator() const { return m_sep.thousands; }
    QChar dateSeparator() const { return QLatin1Char('/'); }
    QChar timeSeparator() const { return QLatin1Char(':'); }
    QString shortDateFormat() const { return QStringLiteral("dd/mm/yyyy"); }
    const floatformat::Separators& separators() const { return m_sep; }
    QLocale locale() const { return m_locale; }

    // month 1..12; "" outside.
    QString longMonthName(int month) const;
    QString shortMonthName(int month) const;
    // dayOfWeek as QDate gives it: 1 Monday .. 7 Sunday; "" outside.
    QString longDayName(int dayOfWeek) const;
    QString shortDayName(int dayOfWeek) const;

    // DateToStr: "31/12/2015"; an invalid date gives "".
    QString dateToStr(const QDate& date) const;
    // DateTimeToStr: "31/12/2015 13:05:09"; the time is left out at midnight.
    QString dateTimeToStr(const QDateTime& dateTime) const;
    // StrToDate: day, month and year separated by "/", one or two digits for
    // day and month, a two-digit year taken within 50 years of today.
    std::optional<QDate> strToDate(const QString& text, const QDate& today = QDate::currentDate()) const;
    // FormatDateTime: d dd ddd dddd ddddd, m mm mmm mmmm (minutes after an
    // hour), yy yyyy, h hh, n nn, s ss, z zzz, "/" and ":" the separators,
    // quoted text literally.
    QString formatDateTime(const QString& picture, const QDateTime& dateTime) const;

    // FloatToStr (15 significant digits, regional decimal separator).
    QString floatToStr(double value) const { return floatformat::floatToStr(value, m_sep); }
    QString floatToStr(const Decimal& value) const { return floatformat::floatToStr(value, m_sep); }
    // FormatFloat: "#,0.00" gives "1.234,50".
    QString formatFloat(const QString& picture, const Decimal& value) const { return floatformat::formatFloat(picture, value, m_sep); }
    QString formatFloat(const QString& picture, double value) const { return floatformat::formatFloat(picture, value, m_sep); }
    // Grouped amount with a fixed number of decimals: "1.234,50".
    QString formatNumber(const Decimal& value, int decimals) const { return floatformat::formatNumber(value, decimals, m_sep); }
    // StrToFloat for amounts: the regional decimal separator, no grouping.
    std::optional<Decimal> strToDecimal(const QString& text) const;

private:
    Regional() = default;

    QLocale m_locale;
    floatformat::Separators m_sep;
    QStringList m_longMonths, m_shortMonths;   // January first
    QStringList m_longDays, m_shortDays;       // Monday first
};

// Short form for the program's settings.
inline const Regional& regional() { return Regional::current(); }
