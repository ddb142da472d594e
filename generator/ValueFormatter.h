#pragma once

#include "platform/Error.h"
#include "platform/data/Value.h"

#include <QAnyStringView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// The value formatter of the court files: every column value of a layout
// passes through `formatByLetter`, which turns the source value into the text the court
// file holds for that column.
//
//   "D" date     dd/mm/yyyy; empty value "00/00/0000"
//   "V" amount   two decimals (one when the width is 1), decimal point, a
//                leading minus for negative amounts; empty value "0.00"
//   "S" text     the first `width` characters; no padding, no trimming
//   "I" integer  the value as it is; empty value "0"
//
// The kind letter is compared without regard to case. An empty value is a
// null value or an empty text.
namespace gen {

enum class FormatKind { Date, Amount, Text, Integer };

// "D", "V", "S", "I" in either case; anything else gives nullopt.
std::optional<FormatKind> formatKindFromLetter(QAnyStringView letter);

// The layout and column a value is formatted for; named in the error of a
// value that cannot be read.
struct ColumnRef {
    QStringView layout;
    QStringView column;
};

// A value that its kind cannot read (an amount that is no number, a date that
// is no dd/mm/yyyy date), or an unknown kind letter. The message names the
// layout, the column and the value; it ends a generation run.
class FormatError : public Error {
public:
    FormatError(const QString& message, QString layout, QString column, QString value);

    const QString& layout() const { return m_layout; }
    const QString& column() const { return m_column; }
    const QString& value() const { return m_value; }

private:
    QString m_layout;
    QString m_column;
    QString m_value;
};

// The formatter under its letter: formatByLetter("V", value, 2, {u"EMPENHO", u"EMP_Valor"}).
QString formatByLetter(QAnyStringView kind, const Value& value, int width, const ColumnRef& where);
// The same with the kind already decided.
QString formatValue(FormatKind kind, const Value& value, int width, const ColumnRef& where);

// Amount rule for a value already read: first kept to four decimals (ties to
// even), then written with two decimals (one when width is 1) rounded half
// away from zero, with a point; an amount that rounds to zero is "0.00".
QString formatAmount(const Decimal& amount, int width);
// "DD/MM/YYYY"; an invalid date gives "00/00/0000".
QString formatDate(const QDate& date);

// Reads an amount from its text form: a point or a comma as the decimal
// separator, no thousands separators, blanks around it allowed. Not a number
// gives nullopt.
std::optional<Decimal> parseAmountText(const QString& text);
// Reads "d/m/yyyy" (day and month of one or two digits, four-digit year),
// blanks around it allowed. Anything else, or no such day, gives nullopt.
std::optional<QDate> parseDateText(const QString& text);

} // namespace gen
