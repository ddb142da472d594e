#pragma once

#include <QByteArray>
#include <cstdint>

namespace data {

// The change state of a row since the record set was created, loaded or last merged.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

namespace detail {

// A row of the record store: its current version and, for a modified row,
// the version it replaced (see RowBlob.h for the layout of a version).
struct StoredRow {
    QByteArray data;
    QByteArray original;        // Modified only
    std::uint64_t seq = 0;      // order of the last logged change
    UpdateStatus status = UpdateStatus::Unmodified;
};

// A deleted row kept by the change log: its version before any logged change.
struct DeletedRow {
    QByteArray original;
    std::uint64_t seq = 0;
    std::size_t position = 0;   // its index in record order when deleted
};

} // namespace detail
} // namespace data
