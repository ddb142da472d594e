#pragma once

#include "platform/data/HugePages.h"
#include "platform/data/RowArena.h"

#include <cstdint>
#include <vector>

namespace data {

// The change state of a row since the record set was created, loaded or last merged.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

namespace detail {

// A row of the record store: its current version and, for a modified row,
// the version it replaced (see RowBlob.h for the layout of a version).
struct StoredRow {
    RowRef data;
    RowRef original;            // Modified only
    std::uint64_t seq = 0;      // order of the last logged change
    UpdateStatus status = UpdateStatus::Unmodified;
};

// A deleted row kept by the change log: its version before any logged change.
struct DeletedRow {
    RowRef original;
    std::uint64_t seq = 0;
    // Its place among the rows its deletion left that were neither inserted
    // nor deleted since the record set was loaded or merged (DeletionOrder.h).
    std::size_t kept = 0;
};

using RowVector = std::vector<StoredRow, LargeAllocator<StoredRow>>;

} // namespace detail
} // namespace data
