#pragma once

#include "generator/GenerationLog.h"
#include "platform/data/Value.h"
#include "platform/ui/GridSort.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace rpt { class MemoryDataSource; }

// The generation log as the log grid `logGrid` shows it: the entries that
// pass the filter of the log tab (status and file), in the order of the
// column title last clicked. Columns, in order: STATUS "MSG" (its image:
// the error image for "ERRO", the warning image otherwise), ARQUIVO,
// DESCRICAO, RESOLVER, REGISTRO, TIPOARQUIVO, DATA, HORA.
namespace gen {

class LogTableModel final : public QAbstractTableModel, public ui::SortableSource {
    Q_OBJECT
public:
    enum Column { Status, File, Description, HowToFix, Row, LoadType, Date, Time, ColumnCount };

    explicit LogTableModel(QObject* parent = nullptr);

    // The log shown (null: none); it must outlive the model or be replaced.
    void setLog(const GenerationLog* log);
    const GenerationLog* log() const { return m_log; }
    // The filter: status index 0 errors, 1 warnings, any other both; file
    // "TODOS" (or empty) for every file.
    void setFilter(int statusIndex, const QString& file);
    // Reads the log again (after a run added entries).
    void refresh();

    // The field a column shows and the full text of a cell (what the memo under the grid shows).
    static QString fieldOf(int column);
    QString cellText(int row, int column) const;
    const LogEntry& entry(int row) const;

    // The entries shown, in the order shown, as the log report reads them.
    std::unique_ptr<rpt::MemoryDataSource> reportSource() const;

    // Called when the sorting moves to the first entry.
    std::function<void()> onFirst;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // ui::SortableSource
    bool isActive() const override { return m_log != nullptr; }
    QString indexFieldNames() const override { return {}; }
    QList<ui::IndexDef> indexDefs() const override { return m_indexDefs; }
    void clearIndexDefs() override;
    void addIndexDef(const ui::IndexDef& def) override { m_indexDefs.append(def); }
    QString indexName() const override { return m_indexName; }
    void setIndexName(const QString& name) override;
    void first() override;

private:
    void rebuild();
    Value fieldValue(const LogEntry& e, int column) const;

    const GenerationLog* m_log = nullptr;
    int m_statusIndex = 2;
    QString m_file = QStringLiteral("TODOS");
    std::vector<int> m_rows;   // entry indexes shown
    QList<ui::IndexDef> m_indexDefs;
    QString m_indexName;
};

} // namespace gen
