/*
 * Converts the text of masked date, date-time and time edits into a TypedDate, and values back
 * into text. Text without any digit is Empty, whatever separators the mask shows. readDateTime
 * splits at the tenth character: read takes the date part and readTime takes the rest, so a bad
 * date is reported before a bad time.
 */
#include "platform/text/TypedDate.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace typeddate {

namespace {

const QString format = QStringLiteral("dd/MM/yyyy");
const QString timeFormat = QStringLiteral("HH:mm:ss");
const int dateLength = 10;   // dd/mm/yyyy

bool hasDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// A part of a time: two digits, or blank when `blankAllowed` (-1).
std::optional<int> timePart(const QString& part, bool blankAllowed)
{
    const QString digits = part.trimmed();
    if (digits.isEmpty() && blankAllowed)
        return -1;
    // Exactly two digits are required, so "3" in a half-typed "14:3" or "123" makes the time
    // NoTime.
    if (digits.size() != 2 || !digits[0].isDigit() || !digits[1].isDigit())
        return std::nullopt;
    return digits.toInt();
}

} // namespace

TypedDate read(const QString& text)
{
    if (!hasDigit(text))
        return {};
    // The fixed dd/MM/yyyy format rejects 31/02/2015 rather than carrying it into March.
    const QDate date = QDate::fromString(text.trimmed(), format);
    if (!date.isValid())
        return {TypedDate::Kind::NoDate, {}, {}};
    return {TypedDate::Kind::Date, date, {}};
}

TypedDate readTime(const QString& text)
{
    if (!hasDigit(text))
        return {};
    const TypedDate noTime{TypedDate::Kind::NoTime, {}, {}};
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return noTime;
    const std::optional<int> hour = timePart(parts[0], false);
    const std::optional<int> minute = timePart(parts[1], false);
    // Missing or blank seconds give -1, which is later clamped to 0, so "14:30" and "14:30:  "
    // both read as 14:30:00.
    const std::optional<int> second = parts.size() == 3 ? timePart(parts[2], true) : -1;
    if (!hour || !minute || !second)
        return noTime;
    // QTime rejects out-of-range parts, so 25:00 or 14:60 fail here.
    const QTime time(*hour, *minute, std::max(*second, 0));
    if (!time.isValid())
        return noTime;
    return {TypedDate::Kind::Date, {}, time};
}

TypedDate readDateTime(const QString& text)
{
    if (!hasDigit(text))
        return {};
    const TypedDate date = read(text.left(dateLength));
    if (date.kind != TypedDate::Kind::Date)
        return {TypedDate::Kind::NoDate, {}, {}};
    // The date is a calendar date: what is wrong now is the time of day.
    const TypedDate time = readTime(text.mid(dateLength));
    // NoTime is returned as it is. An Empty time (no digit after the date) falls through to
    // midnight, so "15/06/2015 __:__:__" gives 15/06/2015 00:00:00.
    if (time.kind == TypedDate::Kind::NoTime)
        return time;
    return {TypedDate::Kind::Date, date.date, time.kind == TypedDate::Kind::Date ? time.time : QTime(0, 0)};
}

QString text(const QDate& date)
{
    return date.isValid() ? date.toString(format) : QString();
}

QString dateTimeText(const QDateTime& dateTime)
{
    return dateTime.isValid() ? text(dateTime.date()) + QLatin1Char(' ') + timeText(dateTime.time()) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(timeFormat) : QString();
}

} // namespace typeddate
