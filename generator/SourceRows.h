#pragma once

#include "platform/data/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace db { class Connection; }

namespace gen {

// The text a source value shows when read "as text": the form the producers'
// checks, descriptions and the value formatter expect, in the program's
// regional settings. Dates dd/mm/yyyy, times hh:mm:ss, a date and time as the
// date followed by the time (the time left out at midnight), amounts and
// floats as FloatToStr writes them (decimal comma, no trailing zeros, up to 15
// significant digits), texts as stored (CHAR blanks kept), null empty.
QString sourceText(const Value& value);

// The rows of one producer's source query, fetched whole. The entity filter is
// applied here, in memory, as a view over the fetched rows; row numbers are
// 1-based positions in that view (what the log calls the source row number).
//
// The rows are kept encoded, a few bytes per value (texts in one byte per
// character when they allow it), and decoded a value at a time when read
// (columns no producer reads are never decoded): a reference from `value`
// stays valid while fewer than `DecodedRows` other rows are read. Copies share
// the encoded rows.
class SourceRows {
public:
    SourceRows() = default;
    SourceRows(QStringList columns, std::vector<std::vector<Value>> rows);

    // Runs the query and fetches every row.
    static SourceRows fetch(db::Connection& connection, const QString& sql, const QList<Value>& params = {});

    // Keeps the rows whose column EMPRESA equals the entity code; throws when
    // the query has no such column. Entity "0" or empty keeps every row.
    void filterByEntity(const QString& entity);
    void clearFilter();

    int columnCount() const { return int(m_columns.size()); }
    const QStringList& columns() const { return m_columns; }
    // Column by name, without regard to case; -1 when missing.
    int indexOf(const QString& name) const;
    // Same, throwing std::runtime_error naming the column when missing (for
    // the rows of a standard file, MissingStandardColumn naming the file).
    int requireIndex(const QString& name) const;

    // The rows are those of the court's standard file at `path`: a column
    // they lack is the file's fault, said with the file.
    void markStandardFile(const QString& path) { m_standardFile = path; }

    int count() const { return int(m_visible.size()); }      // rows in the view
    int fetchedCount() const;
    const Value& value(int row, int column) const { return storedValue(m_visible[std::size_t(row)], column); }
    // The same value as a copy, read without disturbing the rows being read:
    // a step may look at the rows ahead of its own.
    Value peek(int row, int column) const;

    static constexpr int DecodedRows = 8;
    class Store;

private:
    const Value& storedValue(int stored, int column) const;

    QStringList m_columns;
    QString m_standardFile;
    QHash<QString, int> m_exact;   // name as the source spells it -> column
    QHash<QString, int> m_index;   // upper-case name -> column
    std::shared_ptr<const Store> m_store;
    std::vector<int> m_visible;
    // One row being read: where each of its values starts in the encoded row,
    // and the values decoded so far.
    struct Decoded {
        int stored = -1;
        std::vector<const char*> encoded;
        std::vector<Value> values;
        std::vector<char> ready;
    };
    mutable std::array<Decoded, DecodedRows> m_decoded;
    mutable int m_nextSlot = 0;
    // Columns (or their absence) found by a name's characters: the producers
    // pass the same names row after row. The name is held, so its characters
    // stay; a hit is confirmed by comparing it.
    struct NameHit {
        QString name;
        int column = -1;
    };
    static constexpr std::size_t NameProbes = 4;
    mutable std::array<NameHit, 256> m_nameHits;
};

} // namespace gen
