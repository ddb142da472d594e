/*
 * Holds one set of regional settings (a QLocale, the number separators, and name tables for months
 * and weekdays) and formats and parses dates with them. brazilian() fills fixed Portuguese tables.
 * fromLocale copies separators and names from a Qt locale, except for the C locale and pt_BR,
 * which get brazilian(). current() builds a single instance from the system locale on first use.
 * dateToStr and strToDate use day, month, year order with the date separator, and formatDateTime
 * expands letter runs of a picture using the name tables and separators.
 */
#include "platform/text/Regional.h"

namespace {

QString twoDigits(int v)
{
    // Pads to at least two digits; larger values are written whole, so 123 gives "123".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

bool isCLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage;
}

} // namespace

Regional Regional::brazilian()
{
    Regional r;
    r.m_locale = QLocale(QLocale::Portuguese, QLocale::Brazil);
    r.m_sep = {QLatin1Char(','), QLatin1Char('.')};
    r.m_longMonths = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                      QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
                      QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
                      QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    r.m_shortMonths = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
                       QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
                       QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    // Weekdays start on Monday, matching QDate::dayOfWeek, where 1 is Monday.
    r.m_longDays = {QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"), QStringLiteral("quarta-feira"),
                    QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"), QStringLiteral("sábado"),
                    QStringLiteral("domingo")};
    r.m_shortDays = {QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"), QStringLiteral("qui"),
                     QStringLiteral("sex"), QStringLiteral("sáb"), QStringLiteral("dom")};
    return r;
}

Regional Regional::fromLocale(const QLocale& locale)
{
    // The C locale and pt_BR both get the fixed tables, so for them the names never come from Qt's
    // locale data.
    if (isCLocale(locale) || locale.name() == QLatin1String("pt_BR")) return brazilian();
    Regional r;
    r.m_locale = locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Only the first character of each of Qt's separator strings is kept. An empty decimal point
    // falls back to '.', and an empty group separator gives a null QChar, which means no grouping.
    r.m_sep.decimal = decimal.isEmpty() ? QLatin1Char('.') : decimal[0];
    r.m_sep.thousands = group.isEmpty() ? QChar() : group[0];
    // Tables are filled in the same order as in brazilian(): January first, and Qt's day 1 is
    // Monday.
    for (int m = 1; m <= 12; ++m) {
        r.m_longMonths << locale.monthName(m, QLocale::LongFormat);
        r.m_shortMonths << locale.monthName(m, QLocale::ShortFormat);
    }
    for (int d = 1; d <= 7; ++d) {
        r.m_longDays << locale.dayName(d, QLocale::LongFormat);
        r.m_shortDays << locale.dayName(d, QLocale::ShortFormat);
    }
    return r;
}

const Regional& Regional::current()
{
    // Built once, on the first call, from the system locale as it is at that moment, so later
    // changes to it are not seen. C++ makes the initialisation of this static thread-safe.
    static const Regional settings = fromLocale(QLocale::system());
    return settings;
}

QString Regional::longMonthName(int month) const
{
    // A month outside 1 to 12 gives an empty string.
    return month >= 1 && month <= 12 ? m_longMonths[month - 1] : QString();
}

QString Regional::shortMonthName(int month) const
{
    return month >= 1 && month <= 12 ? m_shortMonths[month - 1] : QString();
}

QString Regional::longDayName(int dayOfWeek) const
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? m_longDays[dayOfWeek - 1] : QString();
}

QString Regional::shortDayName(int dayOfWeek) const
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? m_shortDays[dayOfWeek - 1] : QString();
}

QString Regional::dateToStr(const QDate& date) const
{
    if (!date.isValid()) return {};
    // The year is padded to four digits: year 5 gives 0005.
    return twoDigits(date.day()) + dateSeparator() + twoDigits(date.month()) + dateSeparator()
        + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString Regional::dateTimeToStr(const QDateTime& dateTime) const
{
    const QString date = dateToStr(dateTime.date());
    const QTime t = dateTime.time();
    // Exactly midnight (zero milliseconds included) or an invalid time leaves the time out; any
    // other time is written to the second, with milliseconds dropped.
    if (!t.isValid() || t == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + twoDigits(t.hour()) + timeSeparator() + twoDigits(t.minute())
        + timeSeparator() + twoDigits(t.second());
}

std::optional<QDate> Regional::strToDate(const QString& text, const QDate& today) const
{
    // The parts are day, month and year, in that order; after trimming, each must be 1 to 4 ASCII
    // digits, so signs and inner blanks fail.
    const QStringList parts = text.trimmed().split(dateSeparator());
    if (parts.size() != 3) return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString p = parts[i].trimmed();
        if (p.isEmpty() || p.size() > 4) return std::nullopt;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        values[i] = p.toInt();
    }
    int year = values[2];
    // Years of one or two digits go into a century window. With today in year 2030 the window
    // starts at 1980: "85" becomes 1985, and "79" gives 1979, which is below the start, so it
    // becomes 2079. Years of three or four digits are taken as written.
    if (parts[2].trimmed().size() <= 2) {
        // two-digit year: within the 50 years before and after today
        const int windowStart = today.year() - 50;
        year += windowStart / 100 * 100;
        if (year < windowStart) year += 100;
    }
    const QDate date(year, values[1], values[0]);
    // A day or month out of range, such as day 31 in month 2, gives nullopt instead of a shifted
    // date.
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString Regional::formatDateTime(const QString& picture, const QDateTime& dateTime) const
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    QString out;
    // Set after an h run and cleared by d, m, y, n and s runs. Literal characters such as ':'
    // leave it alone, so the "mm" in "hh:mm" means minutes while in "dd/mm" it means the month.
    bool afterHour = false;
    qsizetype i = 0;
    const qsizetype n = picture.size();
    auto runOf = [&](QChar c) {
        qsizetype k = i;
        while (k < n && picture[k].toLower() == c) ++k;
        return int(k - i);
    };
    while (i < n) {
        const QChar c = picture[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote copies the rest of the picture as literal text.
            const qsizetype close = picture.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += picture.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (lower == QLatin1Char('d')) {
            const int len = runOf(lower);
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += twoDigits(d.day());
            else if (len == 3) out += shortDayName(d.dayOfWeek());
            else if (len == 4) out += longDayName(d.dayOfWeek());
            else out += dateToStr(d);
            // A run of five or more d consumes only five characters and writes the whole date; the
            // rest is read again as a new run, so "dddddd" gives the date followed by the day
            // number.
            i += std::min(len, 5);
            afterHour = false;
            continue;
        }
        if (lower == QLatin1Char('m')) {
            const int len = runOf(lower);
            // After an hour, only one or two m mean minutes; in "hh mmm" the m run still writes
            // the month name.
            if (afterHour && len <= 2) {
                out += len == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            } else if (len == 1) {
                out += QString::number(d.month());
            } else if (len == 2) {
                out += twoDigits(d.month());
            } else if (len == 3) {
                out += shortMonthName(d.month());
            } else {
                out += longMonthName(d.month());
            }
            // A run longer than four writes the long month name and leaves the extra m for the
            // next pass.
            i += std::min(len, 4);
            afterHour = false;
            continue;
        }
        if (lower == QLatin1Char('y')) {
            const int len = runOf(lower);
            // "y" and "yy" write the last two digits; three or more write the full year.
            out += len <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year());
            i += len;
            afterHour = false;
            continue;
        }
        if (lower == QLatin1Char('h') || lower == QLatin1Char('n') || lower == QLatin1Char('s')) {
            const int len = std::min(runOf(lower), 2);
            const int v = lower == QLatin1Char('h') ? t.hour() : lower == QLatin1Char('n') ? t.minute() : t.second();
            out += len == 1 ? QString::number(v) : twoDigits(v);
            // The width is capped at two, but the whole run is consumed, so "hhh" writes a
            // two-digit hour.
            i += runOf(lower);
            afterHour = lower == QLatin1Char('h');
            continue;
        }
        if (lower == QLatin1Char('z')) {
            const int len = runOf(lower);
            // One or two z write milliseconds without padding; three or more pad to three digits
            // and consume the whole run.
            out += len >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            i += len;
            continue;
        }
        // '/' and ':' become the settings' separators; every other character, unrecognised letters
        // included, is copied as it stands.
        if (c == QLatin1Char('/')) out += dateSeparator();
        else if (c == QLatin1Char(':')) out += timeSeparator();
        else out += c;
        ++i;
    }
    return out;
}

std::optional<Decimal> Regional::strToDecimal(const QString& text) const
{
    return Decimal::parse(text, m_sep.decimal);
}
