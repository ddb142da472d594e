#pragma once

#include "platform/data/DataError.h"
#include "platform/data/FieldDef.h"
#include "platform/data/NameIndex.h"
#include "platform/data/Filter.h"
#include "platform/data/StoredRow.h"
#include "platform/data/Value.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

namespace detail { class StoreAccess; class KeyCache; }

enum class EditState { Browse, Edit, Insert };

struct IndexDef {
    QString name;
    QString fields;              // column names joined by ";"
    QString descFields;          // of those, the ones in descending order
    QString caseInsFields;       // of those, the ones compared without regard to case
    bool descending = false;     // every column descending
    bool caseInsensitive = false;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;     // a text value matches the start of the column's text
};

// An in-memory record set: typed columns and rows of nullable values, with a
// cursor over the current order (filtered and indexed), editing with a
// change log, filters, indexes and key searches. Saved and loaded as data
// packets through Packet (Packet.h); applied to a database table by Provider.
//
// Rows are numbered by position in the current order: `row` arguments are
// 0-based, `recNo()` is 1-based. Values are converted to the column's kind
// when stored (a text longer than the column width is refused, never cut or padded).
class RecordSet : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(RecordSet&)>;
    using Guard = std::function<bool(RecordSet&)>;

    explicit RecordSet(QObject* parent = nullptr);
    explicit RecordSet(const QList<FieldDef>& fields, QObject* parent = nullptr);
    ~RecordSet() override;

    // --- structure -------------------------------------------------------
    // Replaces the columns; every row, the change log, the packet parameters
    // and the index definitions are dropped. The filter text stays. Throws
    // DataError for a column without a name or two of the same name (names
    // are compared without regard to case).
    void setFields(const QList<FieldDef>& fields);
    // Adds a lookup column (not stored) after the existing ones.
    void addLookupField(const FieldDef& field);
    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& field(int index) const { return m_fields.at(index); }
    const FieldDef& field(const QString& name) const { return m_fields.at(requireField(name)); }
    int fieldIndex(const QString& name) const;      // -1 when missing; case-insensitive
    int requireField(const QString& name) const;    // throws DataError when missing
    bool isActive() const { return !m_fields.isEmpty(); }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // When set, a text that Windows-1252 cannot hold is refused with
    // UnencodableText instead of being stored with "?" in its place: for
    // record sets whose changes go to the database.
    void setRefuseUnencodableText(bool refuse) { m_refuseUnencodable = refuse; }
    // With logging off, changes are made to the data directly (no change log).
    void setLogChanges(bool log) { m_logChanges = log; }
    bool logChanges() const { return m_logChanges; }

    // --- navigation ------------------------------------------------------
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // Moving the cursor posts a pending edit first.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof || isEmpty(); }
    bool bof() const { return m_bof || isEmpty(); }
    int recNo() const;               // 1-based; 0 when empty
    void setRecNo(int recNo);
    int currentRow() const;          // 0-based position; -1 when empty

    // --- values ----------------------------------------------------------
    // The current record (the edit buffer while editing or inserting).
    Value value(int field) const;
    Value value(const QString& name) const { return value(requireField(name)); }
    // Any row of the current order, without moving the cursor.
    Value value(int row, int field) const;
    Value value(int row, const QString& name) const { return value(row, requireField(name)); }
    // Values of every column of a row (lookup columns included).
    QList<Value> rowValues(int row) const;
    // The value a modified row had when loaded or last merged (its value when unmodified).
    Value originalValue(int row, int field) const;

    // --- editing ---------------------------------------------------------
    EditState state() const { return m_state; }
    // Starts a new row at the end (append) or before the current row (insert);
    // false when the before-insert guard refused. The new-record handler then
    // sets defaults.
    bool append();
    bool insert();
    void edit();
    // Only while editing or inserting. Throws DataError when the value does
    // not fit the column, or for a read-only or lookup column.
    void setValue(int field, const Value& value);
    void setValue(const QString& name, const Value& value) { setValue(requireField(name), value); }
    // Stores the edit buffer after the before-post handler (which may throw).
    void post();
    void cancel();
    // Deletes the current row.
    void remove();
    // append(), one value per stored column in column order, post(). False when refused.
    bool appendRecord(const QList<Value>& values);
    // Removes every row and forgets the change log.
    void clear();

    // --- change log ------------------------------------------------------
    int changeCount() const;
    UpdateStatus updateStatus() const;            // of the current row
    UpdateStatus updateStatus(int row) const;
    // Makes the changes part of the data: the log is emptied.
    void mergeChangeLog();
    // Undoes every logged change.
    void cancelUpdates();
    // Undoes the logged change of the current row.
    void revertRecord();

    // --- filter ----------------------------------------------------------
    void setFilter(const QString& text);          // throws DataError for a malformed text when filtered
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    void setFilterOptions(FilterOptions options);
    FilterOptions filterOptions() const { return m_filterOptions; }

    // --- order -----------------------------------------------------------
    // Orders by columns joined by ";" (ascending, case-sensitive); empty: record order.
    void setIndexFieldNames(const QString& fields);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void addIndex(const IndexDef& index);
    void deleteIndex(const QString& name);
    void clearIndexes();
    const QList<IndexDef>& indexDefs() const { return m_indexDefs; }
    // Selects a defined index by name; empty: record order.
    void setIndexName(const QString& name);
    QString indexName() const { return m_indexName; }
    // The columns of the active order ("A;B"), empty in record order.
    QString activeIndexFields() const;

    // --- searches --------------------------------------------------------
    // Moves to the first row of the current order whose columns (joined by
    // ";") equal the values; false (cursor unchanged) when none does.
    bool locate(const QString& fields, const QList<Value>& values, LocateOptions options = {});
    // The position of that row without moving; -1 when none.
    int findRow(const QString& fields, const QList<Value>& values, LocateOptions options = {}) const;
    // `resultField` of that row; null when none.
    Value lookup(const QString& keyFields, const QList<Value>& keyValues, const QString& resultField) const;
    // locate() on the columns of the active order.
    bool findKey(const QList<Value>& values);

    // --- packet parameters -------------------------------------------------
    const QList<PacketParam>& params() const { return m_params; }
    void setParams(const QList<PacketParam>& params) { m_params = params; }

    // --- events ----------------------------------------------------------
    void setOnNewRecord(Handler h) { m_onNewRecord = std::move(h); }
    void setBeforeInsert(Guard g) { m_beforeInsert = std::move(g); }
    void setBeforePost(Handler h) { m_beforePost = std::move(h); }

signals:
    // The whole order changed (filter, index, load, clear, columns).
    void aboutToReset();
    void wasReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // A posted row changes place in the current order (`to` as after the move).
    void rowAboutToMove(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int row);
    void currentChanged(int row);

private:
    friend class detail::StoreAccess;

    using Row = detail::StoredRow;
    using DeletedRow = detail::DeletedRow;

    void applyFields(const QList<FieldDef>& fields);
    void checkActive() const;
    void checkWritable() const;
    void checkBrowseToMove();
    std::uint32_t rowIndexAt(int row) const;      // store index of a view position
    int viewSize() const;
    bool hasView() const { return !m_identity; }
    void rebuildView();
    void rebuildViewNotifying();
    bool passesFilter(std::uint32_t index) const;
    int compareRows(std::uint32_t a, std::uint32_t b) const;
    int positionFor(std::uint32_t index) const;   // sorted insert position in the view
    int viewPositionOf(std::uint32_t index) const;
    Value storedValue(const detail::RowRef& data, int field) const;
    Value lookupValue(int field, const std::function<Value(int)>& valueOf) const;
    detail::RowRef encodeBuffer();
    // The column's slot when the value may be set now; throws DataError otherwise.
    int checkSettable(int field, const Value& value) const;
    void startNew(bool atEnd);
    void placeNewRow(Row row);
    void placeEditedRow(detail::RowRef data);
    void removeAt(int position);
    void compileIndex();
    void setCurrent(int pos);
    void dropCaches();
    void rebuildFieldIndex();

    struct SortKey { int slot; int field; bool desc; bool caseIns; };

    QList<FieldDef> m_fields;
    QList<int> m_slotOf;           // storage slot of each column; -1 for lookup columns
    QList<int> m_fieldOfSlot;
    std::vector<QString, detail::LargeAllocator<QString>> m_upperNames;   // each column's name in upper case
    detail::NameIndex m_fieldByName;     // upper-case name -> column (the last of equal names)
    detail::RowArena m_arena;      // every row version of the record set
    detail::RowVector m_rows;      // record order
    std::vector<DeletedRow> m_deleted;
    std::uint64_t m_seq = 0;

    bool m_identity = true;        // the view is the record order
    std::vector<std::uint32_t> m_view;
    mutable std::vector<int> m_viewPos;   // store index -> view position (built on demand)
    mutable bool m_viewPosValid = false;

    int m_pos = -1;                // cursor: view position
    bool m_eof = true;
    bool m_bof = true;
    EditState m_state = EditState::Browse;
    QList<Value> m_buffer;         // stored columns of the edited row
    std::optional<std::uint32_t> m_insertBefore;   // record-order index for insert()

    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions;
    Filter m_filter;

    QString m_indexFieldNames;
    QString m_indexName;
    QList<IndexDef> m_indexDefs;
    std::vector<SortKey> m_sortKeys;

    bool m_readOnly = false;
    bool m_logChanges = true;
    bool m_refuseUnencodable = false;
    QList<PacketParam> m_params;
    mutable std::unique_ptr<detail::KeyCache> m_keyCache;

    Handler m_onNewRecord;
    Guard m_beforeInsert;
    Handler m_beforePost;
};

} // namespace data
