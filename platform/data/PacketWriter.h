#pragma once

#include "platform/data/RecordSet.h"

#include <cstddef>
#include <functional>

namespace data::detail {

// Receives the packet's bytes in large chunks.
using ByteSink = std::function<void(const char* data, std::size_t size)>;

// Writes the whole packet of `rs` to `sink`: UTF-8 form when `utf8`, the
// ANSI (Windows-1252) form otherwise.
void writePacket(const RecordSet& rs, bool utf8, const ByteSink& sink);

} // namespace data::detail
