/*
 * Keeps a table as a list of rows, each padded or cut to the column count when appended. A single
 * cursor becomes row 0 as soon as the first row arrives. Values are found by a linear,
 * case-insensitive search of the column names.
 */
#include "platform/report/MemoryDataSource.h"

namespace rpt {

MemoryDataSource::MemoryDataSource(QStringList fields) : m_fields(std::move(fields)) {}

MemoryDataSource::MemoryDataSource(QStringList fields, QList<QList<Value>> rows) : m_fields(std::move(fields))
{
    for (auto& row : rows) append(std::move(row));
}

void MemoryDataSource::append(QList<Value> row)
{
    // Example: with three fields, a row of one value gets two nulls, and a row of five loses its
    // last two.
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
    if (m_current < 0) m_current = 0;
}

bool MemoryDataSource::moveTo(int row)
{
    // A row out of range leaves the cursor where it was.
    if (row < 0 || row >= rowCount()) return false;
    m_current = row;
    return true;
}

Value MemoryDataSource::value(const QString& field) const
{
    const int c = column(field);
    // An unknown field, or a table with no rows, reads null.
    if (c < 0 || m_current < 0 || m_current >= rowCount()) return {};
    return m_rows[m_current][c];
}

int MemoryDataSource::column(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace rpt
