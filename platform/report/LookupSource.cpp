/*
 * Follows a master source's current row into another source. The constructor walks every row once
 * and indexes the first row for each trimmed key text. Each read then looks up the master's
 * current key in that index and moves the underlying source to the matching row. The lookup has no
 * cursor of its own, so moveTo ignores its argument.
 */
#include "platform/report/LookupSource.h"

namespace rpt {

namespace {

QString keyText(const Value& v)
{
    // Example: " 42 " and "42" give the same key.
    return v.isNull() ? QString() : v.asText().trimmed();
}

} // namespace

LookupSource::LookupSource(DataSource& rows, const QString& key, const DataSource& master, const QString& masterKey)
    : m_rows(rows), m_master(master), m_masterKey(masterKey)
{
    const int before = rows.currentRow();
    for (int row = 0; row < rows.rowCount(); ++row) {
        rows.moveTo(row);
        const Value v = rows.value(key);
        // A repeated key keeps its first row, and null keys are not indexed.
        if (!v.isNull() && !m_rowOfKey.contains(keyText(v)))
            m_rowOfKey.insert(keyText(v), row);
    }
    // Puts the source back on its earlier row; a source that had no current row is left on the
    // last row visited.
    if (before >= 0)
        rows.moveTo(before);
}

int LookupSource::matchingRow() const
{
    if (m_master.currentRow() < 0)
        return -1;
    const Value key = m_master.value(m_masterKey);
    return key.isNull() ? -1 : m_rowOfKey.value(keyText(key), -1);
}

int LookupSource::rowCount() const
{
    return m_rows.rowCount();
}

bool LookupSource::moveTo(int)
{
    // The master's row decides which row is current.
    return matchingRow() >= 0;
}

int LookupSource::currentRow() const
{
    return matchingRow();
}

bool LookupSource::hasField(const QString& name) const
{
    return m_rows.hasField(name);
}

Value LookupSource::value(const QString& field) const
{
    const int row = matchingRow();
    if (row < 0)
        return {};
    // Reading moves the shared source, which is why m_rows is not const. Any other reader of that
    // source sees its row changed.
    m_rows.moveTo(row);
    return m_rows.value(field);
}

} // namespace rpt
