#include "generator/LayoutDataset.h"

#include <algorithm>
#include <stdexcept>

namespace gen {

LayoutDataset::LayoutDataset(std::vector<LayoutField> fields)
    : m_fields(std::move(fields))
{
}

int LayoutDataset::indexOf(const QString& name) const
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value LayoutDataset::storedValue(const LayoutField& field, const QString& text)
{
    if (field.kind == LayoutField::Kind::Text)
        return Value(text.left(field.size));
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return Value();
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + text + "' is not a valid integer value").toStdString());
    return Value(number);
}

void LayoutDataset::append(const QStringList& texts)
{
    std::vector<Value> row(m_fields.size());
    const int n = std::min<int>(int(texts.size()), int(m_fields.size()));
    for (int i = 0; i < n; ++i)
        row[i] = storedValue(m_fields[i], texts[i]);
    m_rows.push_back(std::move(row));
}

void LayoutDataset::appendValues(std::vector<Value> values)
{
    values.resize(m_fields.size());
    m_rows.push_back(std::move(values));
}

void LayoutDataset::setText(int row, int field, const QString& text)
{
    m_rows[row][field] = storedValue(m_fields[field], text);
}

QString LayoutDataset::text(int row, int field) const
{
    const Value& v = m_rows[row][field];
    if (v.isNull())
        return {};
    if (v.kind() == Value::Kind::Int)
        return QString::number(v.asInt());
    return v.asText();
}

void LayoutDataset::sortBy(const QStringList& fieldNames)
{
    std::vector<int> columns;
    for (const QString& name : fieldNames) {
        const int i = indexOf(name);
        if (i < 0)
            throw std::runtime_error(("Field '" + name + "' not found").toStdString());
        columns.push_back(i);
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const std::vector<Value>& a, const std::vector<Value>& b) {
        for (int c : columns) {
            const Value& x = a[c];
            const Value& y = b[c];
            if (x.kind() == Value::Kind::Int && y.kind() == Value::Kind::Int) {
                if (x.asInt() != y.asInt())
                    return x.asInt() < y.asInt();
                continue;
            }
            const int cmp = x.asText().compare(y.asText());
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    });
}

} // namespace gen
