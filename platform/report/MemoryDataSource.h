#pragma once

#include "platform/report/ReportDataSource.h"

#include <QList>
#include <QStringList>

namespace rpt {

// A small table held in memory: named columns and rows of values. Serves
// tests, single-record sources (a heading, a client record) and reports
// whose rows a caller computes. Field names compare without regard to case.
class MemoryDataSource final : public DataSource {
public:
    MemoryDataSource() = default;
    explicit MemoryDataSource(QStringList fields);
    MemoryDataSource(QStringList fields, QList<QList<Value>> rows);

    // Appends a row; missing trailing values are null, extra ones are dropped.
    void append(QList<Value> row);
    const QStringList& fields() const { return m_fields; }

    int rowCount() const override { return int(m_rows.size()); }
    bool moveTo(int row) override;
    int currentRow() const override { return m_current; }
    bool hasField(const QString& name) const override { return column(name) >= 0; }
    Value value(const QString& field) const override;

private:
    int column(const QString& name) const;

    QStringList m_fields;
    QList<QList<Value>> m_rows;
    int m_current = -1;
};

} // namespace rpt
