#include "generator/SourceRows.h"

#include "platform/db/Query.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Regional.h"

#include <stdexcept>

namespace gen {

QString sourceText(const Value& value)
{
    const Regional& settings = regional();
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Bool:
        return value.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Int:
        return QString::number(value.asInt());
    case Value::Kind::Float:
        return settings.floatToStr(value.asDouble());
    case Value::Kind::Decimal:
        return settings.floatToStr(value.asDecimal());
    case Value::Kind::Date:
        return settings.dateToStr(value.asDate());
    case Value::Kind::Time:
        return value.asTime().isValid() ? value.asTime().toString(QStringLiteral("HH:mm:ss")) : QString();
    case Value::Kind::DateTime:
        return settings.dateTimeToStr(value.asDateTime());
    case Value::Kind::Text:
        return value.asText();
    case Value::Kind::Bytes:
        return cp1252::decode(value.asBytes());
    }
    return {};
}

SourceRows::SourceRows(QStringList columns, std::vector<std::vector<Value>> rows)
    : m_columns(std::move(columns))
    , m_rows(std::move(rows))
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_exact.contains(m_columns[i]))
            m_exact.insert(m_columns[i], i);
        const QString upper = m_columns[i].toUpper();
        if (!m_index.contains(upper))
            m_index.insert(upper, i);
    }
    clearFilter();
}

SourceRows SourceRows::fetch(db::Connection& connection, const QString& sql, const QList<Value>& params)
{
    db::Query query(connection);
    query.prepare(sql);
    query.execute(params);
    const int n = query.columnCount();
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns.append(query.column(i).name);
    std::vector<std::vector<Value>> rows;
    while (query.next()) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(query.value(i));
        rows.push_back(std::move(row));
    }
    query.close();
    return SourceRows(std::move(columns), std::move(rows));
}

int SourceRows::indexOf(const QString& name) const
{
    const auto exact = m_exact.find(name);
    if (exact != m_exact.end())
        return *exact;
    return m_index.value(name.toUpper(), -1);
}

int SourceRows::requireIndex(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::runtime_error(("Field '" + name + "' not found").toStdString());
    return i;
}

void SourceRows::clearFilter()
{
    m_visible.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_visible[i] = int(i);
}

void SourceRows::filterByEntity(const QString& entity)
{
    clearFilter();
    const QString code = entity.trimmed().isEmpty() ? QStringLiteral("0") : entity.trimmed();
    bool numeric = false;
    const qint64 number = code.toLongLong(&numeric);
    if (numeric && number == 0)
        return;
    const int column = requireIndex(QStringLiteral("EMPRESA"));

    // The comparison follows the column's kind: numbers compare as numbers
    // ("5" matches 5), texts as texts.
    std::vector<int> kept;
    kept.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Value& v = m_rows[i][column];
        bool equal = false;
        switch (v.kind()) {
        case Value::Kind::Null:
            break;
        case Value::Kind::Int:
            equal = numeric && v.asInt() == number;
            break;
        case Value::Kind::Decimal:
        case Value::Kind::Float:
            equal = numeric && v.asDecimal() == Decimal::fromInt(number);
            break;
        default:
            equal = v.asText() == code;
            break;
        }
        if (equal)
            kept.push_back(int(i));
    }
    m_visible = std::move(kept);
}

} // namespace gen
