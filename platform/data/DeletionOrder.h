#pragma once

#include "platform/data/StoredRow.h"

#include <cstddef>
#include <vector>

namespace data::detail {

// The record order that a record set had when it was loaded or last merged
// (its original order) holds the rows kept since (neither inserted nor
// deleted), in record order, with the deleted rows between them. Each
// deleted row knows its place among the rows that its deletion left
// (DeletedRow::kept): undoing the deletions, the last first, each row back at
// that place, gives the original order again, whatever the order of the
// deletions and whatever rows were inserted meanwhile.

// The index of each deleted row (in the order given) in the original order,
// of `keptRows` + deleted.size() rows.
std::vector<std::size_t> originalPlaces(std::size_t keptRows, const std::vector<DeletedRow>& deleted);

// The reverse: `deleted` read with their index in the original order
// (`places`, same order, of `total` rows), given the place each deletion
// left its row in (DeletedRow::kept), the deletions taken in the order of
// their `seq`.
void setKeptPlaces(std::vector<DeletedRow>& deleted, const std::vector<std::size_t>& places, std::size_t total);

} // namespace data::detail
