#pragma once

#include "platform/data/DataError.h"
#include "platform/data/RecordSet.h"

#include <cstddef>
#include <functional>

namespace data::detail {

// Receives the packet's bytes in large chunks.
using ByteSink = std::function<void(const char* data, std::size_t size)>;

// A record set that a form cannot write (in the ANSI form, a column whose
// name holds a character Windows-1252 lacks), refused before any byte goes
// to the sink: a sentence naming the column and the character.
class UnwritablePacket : public PacketError {
public:
    using PacketError::PacketError;
};

// Writes the whole packet of `rs` to `sink`: UTF-8 form when `utf8`, the
// ANSI (Windows-1252) form otherwise. Throws UnwritablePacket.
void writePacket(const RecordSet& rs, bool utf8, const ByteSink& sink);

} // namespace data::detail
