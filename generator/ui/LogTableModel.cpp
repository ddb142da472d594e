/*
 * Shows a filtered, sorted view of the generation log. It keeps only positions into the log's
 * entries (m_rows) and reads every cell through entry(row). Each setter ends in refresh, which
 * resets the model around rebuild. Rebuild filters the entries, then sorts them by the index
 * definition whose name equals m_indexName. The grid sorting fills those definitions through the
 * SortableSource methods.
 */
#include "generator/ui/LogTableModel.h"

#include "generator/ui/StateImages.h"
#include "platform/report/MemoryDataSource.h"

#include <algorithm>

namespace gen {

namespace {

// Both arrays follow the Column enum order and must each hold ColumnCount entries.
const char* const fields[] = {"STATUS", "ARQUIVO", "DESCRICAO", "RESOLVER", "REGISTRO", "TIPOARQUIVO", "DATA", "HORA"};
const char* const titles[] = {"MSG", "Arquivo XML", "Descrição do Erro / Advertência", "Como Resolver",
                              "N.º da Linha", "Tipo de Arquivo", "Data de Geração", "Hora"};

// The match ignores case, so "arquivo" gives 1. An unknown or multi-field name gives -1, and
// rebuild then leaves the rows unsorted.
int columnOfField(const QString& field)
{
    for (int c = 0; c < LogTableModel::ColumnCount; ++c) {
        if (field.compare(QLatin1String(fields[c]), Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// Orders two values of one column: numbers, dates and times by value, texts by
// their characters.
int compareValues(const Value& a, const Value& b)
{
    // The switch looks only at a's kind, since both values come from the same column.
    switch (a.kind()) {
    case Value::Kind::Int:
        return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
    case Value::Kind::Date:
        return a.asDate() < b.asDate() ? -1 : (a.asDate() > b.asDate() ? 1 : 0);
    case Value::Kind::Time:
        return a.asTime() < b.asTime() ? -1 : (a.asTime() > b.asTime() ? 1 : 0);
    default:
        // The comparison is case-sensitive, by code unit, so "b" sorts after "Z".
        return QString::compare(a.asText(), b.asText());
    }
}

} // namespace

LogTableModel::LogTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void LogTableModel::setLog(const GenerationLog* log)
{
    m_log = log;
    refresh();
}

void LogTableModel::setFilter(int statusIndex, const QString& file)
{
    m_statusIndex = statusIndex;
    m_file = file;
    refresh();
}

void LogTableModel::refresh()
{
    // A full reset makes views drop their cached rows and selection, because rebuild can change
    // every row.
    beginResetModel();
    rebuild();
    endResetModel();
}

void LogTableModel::rebuild()
{
    // Cleared first so that a null log shows no rows.
    m_rows.clear();
    if (!m_log)
        return;
    const std::vector<LogEntry>& entries = m_log->entries();
    for (int i = 0; i < int(entries.size()); ++i) {
        // Stores each entry's position, not a copy. The log must not lose entries before the next
        // refresh, since entry() indexes into it.
        if (GenerationLog::matches(entries[size_t(i)], m_statusIndex, m_file))
            m_rows.push_back(i);
    }
    // With no definition of that name, the filtered rows stay in log order.
    const auto def = std::find_if(m_indexDefs.cbegin(), m_indexDefs.cend(), [this](const ui::IndexDef& d) {
        return d.name.compare(m_indexName, Qt::CaseInsensitive) == 0;
    });
    if (def == m_indexDefs.cend())
        return;
    const int column = columnOfField(def->fields);
    if (column < 0)
        return;
    const bool descending = def->descending;
    // A stable sort keeps log order among equal values; descending only flips the comparison. For
    // example, entries with dates d1, d1, d2 sorted descending give d2, then the two d1 rows in
    // their log order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
        const int order = compareValues(fieldValue(entries[size_t(a)], column), fieldValue(entries[size_t(b)], column));
        return descending ? order > 0 : order < 0;
    });
}

QString LogTableModel::fieldOf(int column)
{
    // An out-of-range column gives an empty name.
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(fields[column]) : QString();
}

const LogEntry& LogTableModel::entry(int row) const
{
    // Maps a shown row to its log entry. at() throws for a row outside m_rows.
    return m_log->entries()[size_t(m_rows.at(size_t(row)))];
}

Value LogTableModel::fieldValue(const LogEntry& e, int column) const
{
    switch (column) {
    // The status becomes its text, so it sorts by text.
    case Status: return statusText(e.status);
    case File: return e.file;
    case Description: return e.description;
    case HowToFix: return e.howToFix;
    case Row: return e.row;
    case LoadType: return e.loadType;
    case Date: return e.date;
    case Time: return e.time;
    default: return {};
    }
}

QString LogTableModel::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const Value v = fieldValue(entry(row), column);
    switch (column) {
    // Dates and times are formatted here, while other columns use the value's own text.
    case Date: return v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Time: return v.asTime().toString(QStringLiteral("hh:mm:ss"));
    default: return v.asText();
    }
}

std::unique_ptr<rpt::MemoryDataSource> LogTableModel::reportSource() const
{
    // The log report reads the fields in the order of the log's record.
    const int order[] = {Status, LoadType, File, Row, Description, HowToFix, Date, Time};
    QStringList names;
    for (int c : order)
        names << fieldOf(c);
    auto source = std::make_unique<rpt::MemoryDataSource>(names);
    // Builds one record per shown entry, in the current filter and sort order, with values in the
    // same order as names.
    for (int r = 0; r < rowCount(); ++r) {
        QList<Value> values;
        for (int c : order)
            values << fieldValue(entry(r), c);
        source->append(values);
    }
    return source;
}

int LogTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The status cell gives only an image for Error or for any other status, plus a tooltip. It
    // has no display text, so the delegate draws no text.
    if (index.column() == Status) {
        // The status column shows its image, not its text.
        if (role == Qt::DecorationRole)
            return stateImage(entry(index.row()).status == LogStatus::Error ? 0 : 4);
        if (role == Qt::ToolTipRole)
            return cellText(index.row(), Status);
        return {};
    }
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    // REGISTRO line numbers are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == Row)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal titles come from titles; anything else falls back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(titles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LogTableModel::clearIndexDefs()
{
    // Also clears the name, but nothing is re-sorted until the next refresh.
    m_indexDefs.clear();
    m_indexName.clear();
}

void LogTableModel::setIndexName(const QString& name)
{
    m_indexName = name;
    // Re-sorting resets the model, which loses the current cell. The grid sorting then calls
    // first() to select row 0 again.
    refresh();
}

void LogTableModel::first()
{
    // Does nothing when onFirst is unset.
    if (onFirst)
        onFirst();
}

} // namespace gen
