#pragma once

#include "platform/data/RecordSet.h"
#include "platform/db/Column.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace data {

// The column a database result column becomes: SMALLINT, INTEGER, BIGINT as
// 16/32/64-bit integers, NUMERIC/DECIMAL as exact decimals with their scale,
// FLOAT and DOUBLE PRECISION as 4- and 8-byte floats, DATE, TIME, TIMESTAMP,
// CHAR as fixed-width text, VARCHAR as text of its length, text BLOB as memo,
// binary BLOB as binary, BOOLEAN. The table and column it comes from are kept
// for the provider.
FieldDef fieldFor(const db::Column& column);

// Replaces the record set's columns and rows with those of an executed query
// (every row is fetched), without a change log; the filter and the order are
// kept when the new columns allow them. Two result columns of the same name
// become NAME and NAME_1. The record set is read-only afterwards.
void loadQuery(RecordSet& rs, db::Query& query);

// Prepares, executes and loads `sql` with its parameters.
void openQuery(RecordSet& rs, db::Connection& connection, const QString& sql, const QList<Value>& params = {});

} // namespace data
