#pragma once

#include "platform/data/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lrf {

// The rows of one file's statement, fetched whole before the file is written
// (the progress bar needs their number first).
class ResultTable {
public:
    ResultTable() = default;
    explicit ResultTable(QStringList columns) : m_columns(std::move(columns)) {}

    void addRow(QList<Value> row) { m_rows << std::move(row); }

    const QStringList& columns() const { return m_columns; }
    qsizetype rowCount() const { return m_rows.size(); }

    // The value of a column (named case-insensitively) in a row; throws
    // FieldError when the statement has no such column.
    const Value& value(qsizetype row, const QString& column) const;

private:
    QStringList m_columns;
    QList<QList<Value>> m_rows;
};

} // namespace lrf
