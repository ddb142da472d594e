/*
 * Fills a record set from a database query. fieldFor turns each result column's database type into
 * a column definition and keeps the table and column it came from, for Provider. loadQuery gives
 * clashing names a numeric suffix, encodes every fetched row with storeValue into an arena, and
 * installs columns and rows through StoreAccess::install. openQuery prepares and executes the
 * statement before loading it.
 */
#include "platform/data/QueryLoader.h"

#include "platform/data/FieldCodec.h"
#include "platform/data/RowBlob.h"
#include "platform/data/StoreAccess.h"

namespace data {

FieldDef fieldFor(const db::Column& c)
{
    FieldDef f;
    switch (c.type) {
    case db::Type::SmallInt: f = FieldDef::integer(c.name, FieldKind::Int16); break;
    case db::Type::Integer: f = FieldDef::integer(c.name, FieldKind::Int32); break;
    case db::Type::BigInt: f = FieldDef::integer(c.name, FieldKind::Int64); break;
    case db::Type::Float: f = FieldDef::float4(c.name); break;
    case db::Type::Double: f = FieldDef::float8(c.name); break;
    // Exact decimals always get precision 18, with the scale the result column reports.
    case db::Type::Numeric: f = FieldDef::decimal(c.name, 18, c.scale); break;
    case db::Type::Date: f = FieldDef::date(c.name); break;
    case db::Type::Time: f = FieldDef::time(c.name); break;
    case db::Type::Timestamp: f = FieldDef::dateTime(c.name); break;
    case db::Type::Char: f = FieldDef::fixedText(c.name, c.length); break;
    case db::Type::VarChar: f = FieldDef::text(c.name, c.length); break;
    case db::Type::TextBlob: f = FieldDef::memo(c.name); break;
    case db::Type::BinaryBlob: f = FieldDef::binary(c.name); break;
    case db::Type::Boolean: f = FieldDef::boolean(c.name); break;
    }
    f.originTable = c.relation;
    f.originField = c.field;
    return f;
}

void loadQuery(RecordSet& rs, db::Query& query)
{
    detail::RecordSetContent content;
    for (int i = 0; i < query.columnCount(); ++i) {
        FieldDef f = fieldFor(query.column(i));
        const QString base = f.name;
        // Names are compared without case. For result columns ID, ID_1 and Id, the third is tried
        // as Id, then Id_1, and becomes Id_2.
        for (int n = 1; std::any_of(content.fields.begin(), content.fields.end(),
                                    [&](const FieldDef& o) { return o.name.compare(f.name, Qt::CaseInsensitive) == 0; });
             ++n)
            f.name = base + QLatin1Char('_') + QString::number(n);
        content.fields.append(f);
    }
    detail::RowBuilder row;
    const int columns = int(content.fields.size());
    while (query.next()) {
        row.start(columns);
        for (int i = 0; i < columns; ++i) detail::storeValue(row, content.fields[i], query.value(i));
        // Every row is Unmodified, with no original and sequence 0, so the record set starts with
        // an empty change log.
        content.rows.push_back({content.arena.store(row.bytes()), {}, 0, UpdateStatus::Unmodified});
    }
    // After install the record set is read-only; Provider::open makes it editable again.
    rs.setReadOnly(false);
    detail::StoreAccess::install(rs, std::move(content));
    rs.setReadOnly(true);
}

void openQuery(RecordSet& rs, db::Connection& connection, const QString& sql, const QList<Value>& params)
{
    db::Query query(connection);
    query.prepare(sql);
    query.execute(params);
    loadQuery(rs, query);
}

} // namespace data
