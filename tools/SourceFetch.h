#pragma once

// The bare fetch the generation is measured against, shared by the generate
// tool and the generation benchmark: one producer's source query run and read
// value by value, keeping nothing.

#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <optional>

struct FetchedSource {
    qint64 rows = 0;
    qint64 values = 0;
};

// Every row and value of one statement read and nothing kept.
inline FetchedSource fetchStatement(db::Connection& connection, const QString& sql, const QList<Value>& params = {})
{
    FetchedSource fetched;
    db::Query q(connection);
    q.prepare(sql);
    q.execute(params);
    const int n = q.columnCount();
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            fetched.values += int(q.value(i).kind()) >= 0;
        ++fetched.rows;
    }
    q.close();
    return fetched;
}

// The rows and values of the producer's source query; none for a producer
// without an SQL source.
inline std::optional<FetchedSource> fetchSource(db::Connection& connection, const gen::RunContext& context, const QString& producer)
{
    const gen::LayoutDescription* spec = gen::ProducerRegistry::instance().description(producer);
    const gen::Source* source = spec ? spec->sourceFor(context) : nullptr;
    if (!source || !source->sql)
        return std::nullopt;
    return fetchStatement(connection, source->sql(context), source->params ? source->params(context) : QList<Value>{});
}
