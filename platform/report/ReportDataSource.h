#pragma once

#include "platform/data/Value.h"

#include <QString>

namespace rpt {

// What a report reads its records from: a row count, a current row and the
// current row's values by field name. Record sets, in-memory tables and
// single-record headings all come to the report through this interface.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual int rowCount() const = 0;
    // Makes `row` (0-based) current; false when it is out of range.
    virtual bool moveTo(int row) = 0;
    // The current row, -1 when there is none.
    virtual int currentRow() const = 0;
    virtual bool hasField(const QString& name) const = 0;
    // A field of the current row; null when there is no current row.
    virtual Value value(const QString& field) const = 0;
};

} // namespace rpt
