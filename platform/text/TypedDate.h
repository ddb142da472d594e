#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// A date as the user types it into a date edit: day, month and year as
// dd/mm/yyyy through the edit's mask, which puts the slashes in whether they
// are typed or not. The one rule of every place where a date is typed (the
// register fields, the grid cells): a text is a calendar date as typed or it
// is no date, never a day brought into its month. A date with a time of day
// and a time alone are typed the same way, through masks of their own.
namespace typeddate {

// The input masks of a date, a date-time and a time edit; every digit may be
// left blank while typing. The date-time's blanks are shown as "_": with the
// mask's usual blank, a space, the space typed between the date and the time
// would be taken for a blank digit of the hour.
inline const QString mask = QStringLiteral("00/00/0000");
inline const QString dateTimeMask = QStringLiteral("00/00/0000 00:00:00;_");
inline const QString timeMask = QStringLiteral("00:00:00");

struct TypedDate {
    enum class Kind {
        Empty,    // no digit typed (a masked edit shows its separators)
        Date,     // a calendar date, a date and time of day, or a time of day
        NoDate,   // digits that make no calendar date: 31/02/2015, 20/03/201
        NoTime,   // a time of day that is none, alone or after a calendar date:
                  // 25:00, 15/06/2015 25:00:00, 15/06/2015 14:3
    };
    Kind kind = Kind::Empty;
    QDate date;   // when kind is Date (not for a time alone)
    QTime time;   // when kind is Date (for a date-time or a time)
};

// A date: dd/mm/yyyy.
TypedDate read(const QString& text);
// A date and a time of day: dd/mm/yyyy hh:mm:ss. The time may be left blank
// (midnight), and so may its seconds.
TypedDate readDateTime(const QString& text);
// A time of day: hh:mm:ss; the seconds may be left blank (:00).
TypedDate readTime(const QString& text);

// The text a date edit shows for a date: "05/03/2015"; empty for a null date.
QString text(const QDate& date);
// The texts of a date-time edit ("05/03/2015 14:30:00") and a time edit
// ("14:30:00"); empty for a null value.
QString dateTimeText(const QDateTime& dateTime);
QString timeText(const QTime& time);

} // namespace typeddate
