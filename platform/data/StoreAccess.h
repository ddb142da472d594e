#pragma once

#include "platform/data/RecordSet.h"

#include <vector>

namespace data::detail {

// Whole contents of a record set, as the packet reader and the query loader
// build them before they replace what a record set holds.
struct RecordSetContent {
    QList<FieldDef> fields;            // stored columns, in order
    RowArena arena;                    // holds the rows' bytes
    RowVector rows;                    // record order
    std::vector<DeletedRow> deleted;
    QList<PacketParam> params;
    std::uint64_t lastSeq = 0;
};

// Access to a record set's store for the packet writer and reader, the query
// loader and the provider.
class StoreAccess {
public:
    static const RowVector& rows(const RecordSet& rs) { return rs.m_rows; }
    static const std::vector<DeletedRow>& deleted(const RecordSet& rs) { return rs.m_deleted; }
    // Column index of each storage slot.
    static const QList<int>& storedFields(const RecordSet& rs) { return rs.m_fieldOfSlot; }
    // Replaces columns, rows, change log and parameters. Lookup columns, the
    // filter and the order are kept when the new columns allow them.
    static void install(RecordSet& rs, RecordSetContent&& content);
    static int slotCount(const RecordSet& rs) { return int(rs.m_fieldOfSlot.size()); }
    // Storage slot of a column (-1 for a lookup column), and the store index
    // of a record's position in the view.
    static int slotOf(const RecordSet& rs, int field) { return rs.m_slotOf[field]; }
    static std::uint32_t storeIndexOf(const RecordSet& rs, int position) { return rs.rowIndexAt(position); }
    // Replaces the current versions of rows (store index, version) without
    // logging a change: values that the database assigned on insert.
    static void replaceRows(RecordSet& rs, const std::vector<std::pair<std::size_t, std::string>>& versions);
    // The logged changes in the order they were made.
    struct Change {
        UpdateStatus status;
        std::size_t index;   // into rows() for Inserted/Modified, into deleted() for Deleted
    };
    static std::vector<Change> changes(const RecordSet& rs);
};

} // namespace data::detail
