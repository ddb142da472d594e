/*
 * Holds the rows of one layout as typed records: each layout field becomes an integer column or a
 * sized text column of a record set that keeps no change log. Text from outside is converted field
 * by field on append or edit. Text is cut to the field size, integers are parsed, and blank
 * integers stay null. Rows are read back by row and field index, either as values or as text.
 * Sorting by field names rebuilds the record set in the new row order.
 */
#include "generator/LayoutDataset.h"

#include "generator/MissingField.h"
#include "platform/data/RecordSet.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace gen {

namespace {

// Builds the record set for the given fields; an empty field list gives a record set with no field
// definitions.
std::unique_ptr<data::RecordSet> recordsFor(const std::vector<LayoutField>& fields)
{
    QList<data::FieldDef> defs;
    for (const LayoutField& f : fields)
        defs.append(f.kind == LayoutField::Kind::Integer ? data::FieldDef::integer(f.name)
                                                         : data::FieldDef::text(f.name, f.size));
    auto records = defs.isEmpty() ? std::make_unique<data::RecordSet>() : std::make_unique<data::RecordSet>(defs);
    records->setLogChanges(false);   // the rows as plain data, no change log
    return records;
}

} // namespace

LayoutDataset::LayoutDataset()
    : m_records(recordsFor({}))
{
}

LayoutDataset::LayoutDataset(std::vector<LayoutField> fields)
    : m_fields(std::move(fields))
    , m_records(recordsFor(m_fields))
{
}

LayoutDataset::~LayoutDataset() = default;
LayoutDataset::LayoutDataset(LayoutDataset&&) noexcept = default;
LayoutDataset& LayoutDataset::operator=(LayoutDataset&&) noexcept = default;

void LayoutDataset::clear()
{
    m_records->clear();
}

int LayoutDataset::rowCount() const
{
    // A record set that is not active counts as zero rows.
    return m_records->isActive() ? m_records->recordCount() : 0;
}

Value LayoutDataset::value(int row, int field) const
{
    return m_records->value(row, field);
}

// Field names match case-insensitively; the result is -1 when no field has the name.
int LayoutDataset::indexOf(const QString& name) const
{
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value LayoutDataset::storedValue(const LayoutField& field, const QString& text)
{
    // Text longer than the field is cut to its size, e.g. a size of 3 turns "ABCDE" into "ABC".
    if (field.kind == LayoutField::Kind::Text)
        return Value(text.left(field.size));
    const QString digits = text.trimmed();
    // Blank or whitespace-only text stores a null integer, not zero.
    if (digits.isEmpty())
        return Value();
    bool ok = false;
    const int number = digits.toInt(&ok);
    // Text such as "12a" throws, with the offending text quoted in the message.
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número inteiro válido.").arg(text).toStdString());
    return Value(number);
}

void LayoutDataset::append(const QStringList& texts)
{
    // Texts missing at the end leave null values, and texts beyond the last field are ignored.
    QList<Value> row(qsizetype(m_fields.size()));
    const int n = std::min<int>(int(texts.size()), int(m_fields.size()));
    for (int i = 0; i < n; ++i)
        row[i] = storedValue(m_fields[i], texts[i]);
    m_records->appendRecord(row);
}

void LayoutDataset::appendValues(std::vector<Value> values)
{
    // Pads with null values or drops the extras, so the row has exactly one value per field.
    values.resize(m_fields.size());
    m_records->appendRecord(QList<Value>(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end())));
}

void LayoutDataset::setText(int row, int field, const QString& text)
{
    // The text is converted before the record is touched, so a bad number throws without moving or
    // editing anything; the record number passed next is the row plus one.
    const Value stored = storedValue(m_fields[field], text);
    m_records->setRecNo(row + 1);
    m_records->edit();
    m_records->setValue(field, stored);
    m_records->post();
}

QString LayoutDataset::text(int row, int field) const
{
    const Value v = m_records->value(row, field);
    if (v.isNull())
        return {};
    // Integers come back as their decimal digits, and nulls as empty text.
    if (v.kind() == Value::Kind::Int)
        return QString::number(v.asInt());
    return v.asText();
}

void LayoutDataset::sortBy(const QStringList& fieldNames)
{
    std::vector<int> columns;
    for (const QString& name : fieldNames) {
        const int i = indexOf(name);
        // An unknown sort field throws before any row is read or moved.
        if (i < 0)
            throwMissingField(name);
        columns.push_back(i);
    }
    // The sort keys of every row, then the records rebuilt in that order.
    const int rows = rowCount();
    std::vector<std::vector<Value>> keys(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (int c : columns)
            keys[std::size_t(r)].push_back(m_records->value(r, c));
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // Two integer keys compare numerically, and any other pair compares by their text forms. The
    // stable sort keeps rows with equal keys in their original order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const Value& x = keys[std::size_t(a)][k];
            const Value& y = keys[std::size_t(b)][k];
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
    keys.clear();
    // The rows go, in sorted order, into a fresh record set with the same fields, which then
    // replaces the old one.
    std::unique_ptr<data::RecordSet> sorted = recordsFor(m_fields);
    for (int r : order)
        sorted->appendRecord(m_records->rowValues(r));
    m_records = std::move(sorted);
}

} // namespace gen
