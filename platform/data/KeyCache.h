#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/RowBlob.h"
#include "platform/data/StoredRow.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace data::detail {

// Hash tables from the stored values of some columns to the rows holding
// them, built on the first search by those columns and kept up to date while
// rows are appended, so that a producer that searches its layout record set
// before each append stays linear.
class KeyCache {
public:
    struct Column {
        int slot;
        FieldKind kind;
    };
    struct Spec {
        std::vector<Column> columns;
        bool caseInsensitive = false;
        bool operator==(const Spec& o) const;
    };

    // Rows (store indexes, ascending) whose key equals `key`; empty when none.
    std::vector<std::uint32_t> find(const Spec& spec, const std::string& key,
                                    const RowVector& rows, int slotCount);
    // The row at `index` was appended at the end of the store.
    void appended(const StoredRow& row, std::uint32_t index, int slotCount);
    void clear() { m_entries.clear(); }

    // Key part of one column value (null when `null`).
    static void appendPart(std::string& key, FieldKind kind, bool caseInsensitive, bool null, std::string_view bytes);
    static std::string keyOf(const Spec& spec, const RowBlob& row);

private:
    struct Hits {
        std::uint32_t first = 0;
        std::vector<std::uint32_t> more;
    };
    struct Entry {
        Spec spec;
        std::unordered_map<std::string, Hits> map;
    };
    static void add(Entry& e, const StoredRow& row, std::uint32_t index, int slotCount);

    std::vector<Entry> m_entries;
};

} // namespace data::detail
