#pragma once

#include "platform/report/ReportDataSource.h"

#include <QHash>
#include <QString>

namespace rpt {

// A lookup into another source, read as a named source of a report: its
// current row is the row whose `key` equals the `masterKey` field of the
// master's current row (the first such row); a master row without a match
// reads null fields. Keys compare as trimmed text.
class LookupSource final : public DataSource {
public:
    LookupSource(DataSource& rows, const QString& key, const DataSource& master, const QString& masterKey);

    int rowCount() const override;
    bool moveTo(int row) override;
    int currentRow() const override;
    bool hasField(const QString& name) const override;
    Value value(const QString& field) const override;

private:
    int matchingRow() const;

    DataSource& m_rows;
    const DataSource& m_master;
    QString m_masterKey;
    QHash<QString, int> m_rowOfKey;
};

} // namespace rpt
