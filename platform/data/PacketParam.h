#pragma once

#include <QString>

namespace data {

// A parameter carried by a data packet, of the whole record set or of one
// column (kept and written back).
struct PacketParam {
    QString name;
    QString value;
    QString type;                // kind name when written as a PARAM element
    bool roundtrip = false;
};

} // namespace data
