/*
 * Reads a record set by index with a row number of its own, so the record set's cursor is never
 * moved. An inactive record set counts as having no rows.
 */
#include "platform/report/RecordSetSource.h"

#include "platform/data/RecordSet.h"

namespace rpt {

RecordSetSource::RecordSetSource(const data::RecordSet& records)
    : m_records(records)
{
}

int RecordSetSource::rowCount() const
{
    return m_records.isActive() ? m_records.recordCount() : 0;
}

bool RecordSetSource::moveTo(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_row = row;
    return true;
}

int RecordSetSource::currentRow() const
{
    // The stored row is checked against the current count on each call. If the record set shrinks
    // or closes, the source reports no current row rather than a stale one.
    return m_row >= 0 && m_row < rowCount() ? m_row : -1;
}

bool RecordSetSource::hasField(const QString& name) const
{
    return m_records.fieldIndex(name) >= 0;
}

Value RecordSetSource::value(const QString& field) const
{
    const int column = m_records.fieldIndex(field);
    const int row = currentRow();
    // An unknown field or no current row gives a null value.
    if (column < 0 || row < 0)
        return Value();
    return m_records.value(row, column);
}

} // namespace rpt
