#pragma once

#include <QDate>
#include <QString>

// A date as the user types it into a date edit: day, month and year as
// dd/mm/yyyy through the edit's mask, which puts the slashes in whether they
// are typed or not. The one rule of every place where a date is typed (the
// register fields, the grid cells): a text is a calendar date as typed or it
// is no date, never a day brought into its month.
namespace typeddate {

// The input mask of a date edit; every digit may be left blank while typing.
inline const QString mask = QStringLiteral("00/00/0000");

struct TypedDate {
    enum class Kind {
        Empty,    // no digit typed (a masked edit shows its slashes)
        Date,     // a calendar date
        NoDate,   // digits that make no calendar date: 31/02/2015, 20/03/201
    };
    Kind kind = Kind::Empty;
    QDate date;   // when kind is Date
};

TypedDate read(const QString& text);
// The text a date edit shows for a date: "05/03/2015"; empty for a null date.
QString text(const QDate& date);

} // namespace typeddate
