#pragma once

#include "platform/data/RecordSet.h"

#include <vector>

namespace data::detail {

// What a data packet holds, as the reader builds it before it replaces the
// contents of a record set.
struct RecordSetContent {
    QList<FieldDef> fields;            // stored columns, in order
    std::vector<StoredRow> rows;       // record order
    std::vector<DeletedRow> deleted;
    QList<PacketParam> params;
    std::uint64_t lastSeq = 0;
};

// The packet writer's and reader's access to a record set's store.
class PacketAccess {
public:
    static const std::vector<StoredRow>& rows(const RecordSet& rs) { return rs.m_rows; }
    static const std::vector<DeletedRow>& deleted(const RecordSet& rs) { return rs.m_deleted; }
    // Column index of each storage slot.
    static const QList<int>& storedFields(const RecordSet& rs) { return rs.m_fieldOfSlot; }
    // Replaces columns, rows, change log and parameters. Lookup columns, the
    // filter and the order are kept when the new columns allow them.
    static void install(RecordSet& rs, RecordSetContent&& content);
};

} // namespace data::detail
