#pragma once

#include "platform/Error.h"

namespace data {

// A refused operation on a record set (a value that does not fit its column,
// an edit of a read-only set, an unknown column, a malformed filter).
class DataError : public ::Error {
public:
    using ::Error::Error;
};

// A data packet that cannot be read or a packet file that cannot be written.
class PacketError : public DataError {
public:
    using DataError::DataError;
};

} // namespace data
