/*
 * Finds a cell by column name with a case-insensitive linear scan on each call; the first matching
 * column wins, and a missing name throws FieldError.
 */
#include "annexes/lrf/ResultTable.h"

#include "annexes/lrf/ValueForms.h"

namespace lrf {

const Value& ResultTable::value(qsizetype row, const QString& column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_rows.at(row).at(i);
    throw FieldError(QStringLiteral("A consulta não tem a coluna ") + column + QLatin1Char('.'));
}

} // namespace lrf
