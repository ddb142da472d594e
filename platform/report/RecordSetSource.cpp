#include "platform/report/RecordSetSource.h"

#include "platform/data/RecordSet.h"

namespace rpt {

RecordSetSource::RecordSetSource(const data::RecordSet& records)
    : records_(records)
{
}

int RecordSetSource::rowCount() const
{
    return records_.isActive() ? records_.recordCount() : 0;
}

bool RecordSetSource::moveTo(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    row_ = row;
    return true;
}

int RecordSetSource::currentRow() const
{
    return row_ >= 0 && row_ < rowCount() ? row_ : -1;
}

bool RecordSetSource::hasField(const QString& name) const
{
    return records_.fieldIndex(name) >= 0;
}

Value RecordSetSource::value(const QString& field) const
{
    const int column = records_.fieldIndex(field);
    const int row = currentRow();
    if (column < 0 || row < 0)
        return Value();
    return records_.value(row, column);
}

} // namespace rpt
