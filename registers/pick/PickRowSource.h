#pragma once

#include "platform/data/Value.h"

#include <QList>
#include <QString>

namespace data { class RecordSet; }

namespace reg::pick {

// Where a pick window reads its rows from: the program's connection, or what
// a test puts in its place.
class PickRowSource {
public:
    virtual ~PickRowSource() = default;
    // Fills a pick window's rows with a statement's result.
    virtual void loadRows(data::RecordSet& rows, const QString& sql, const QList<Value>& params = {}) = 0;
};

} // namespace reg::pick
