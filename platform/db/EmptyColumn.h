#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace db {

// A column that the database refused to leave empty, as its refusal names it:
// validation error for column "DESFOR"."CODIF", value "*** null ***".
struct EmptyColumn {
    QString table;    // empty when the refusal names no table
    QString column;
};

// The column of such a refusal in a database error text; none for any other error.
std::optional<EmptyColumn> emptyColumnIn(const QString& errorText);

// The heading under which a window shows a table's column; empty when the
// window does not show it.
using ColumnHeadings = std::function<QString(const QString& table, const QString& column)>;

// What the user is told of a column that must have a value and was left
// empty, named as the user knows it: O campo "Código" não pode ficar vazio.
QString emptyColumnText(const QString& heading);

} // namespace db
