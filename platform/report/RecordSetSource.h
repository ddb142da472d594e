#pragma once

#include "platform/report/ReportDataSource.h"

namespace data { class RecordSet; }

namespace rpt {

// A record set as a report's data source: the rows of its current (filtered,
// ordered) view, the fields by name. The report's row is its own: moving it
// leaves the record set's cursor where it was.
class RecordSetSource final : public DataSource {
public:
    explicit RecordSetSource(const data::RecordSet& records);

    int rowCount() const override;
    bool moveTo(int row) override;
    int currentRow() const override;
    bool hasField(const QString& name) const override;
    Value value(const QString& field) const override;

private:
    const data::RecordSet& m_records;
    int m_row = -1;
};

} // namespace rpt
