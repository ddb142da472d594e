#pragma once

// Private to the database layer: how one field of a Firebird message maps to
// a Value and back.

#include "platform/data/Value.h"
#include "platform/db/Column.h"
#include "platform/db/FirebirdApi.h"

namespace db::codec {

// Where and what one field of a message is.
struct FieldLayout {
    unsigned sqlType = 0;      // without the nullable bit
    int subType = 0;
    int scale = 0;             // Firebird's (negative for decimals)
    unsigned length = 0;       // bytes
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool isBlob() const { return sqlType == SQL_BLOB; }
    bool isTextBlob() const { return sqlType == SQL_BLOB && subType == isc_blob_text; }
};

FieldLayout layoutOf(fb::Status& status, Firebird::IMessageMetadata* metadata, unsigned index);
Column describe(fb::Status& status, Firebird::IMessageMetadata* metadata, unsigned index, const FieldLayout& layout);

inline bool isNull(const unsigned char* message, const FieldLayout& f)
{
    return *reinterpret_cast<const short*>(message + f.nullOffset) != 0;
}

// True for the character sets whose text is not one byte per character in
// Windows-1252: octets (bytes), UNICODE_FSS and UTF8.
bool isMultiByteOrOctets(unsigned charset);

// The value of a non-null, non-BLOB field.
Value decode(const unsigned char* message, const FieldLayout& f);
// Text of a character field or text BLOB in the field's character set.
Value decodeText(const char* data, qsizetype size, unsigned charset);

// Firebird's day and time units.
QDate toDate(ISC_DATE date);
QTime toTime(ISC_TIME time);
ISC_DATE fromDate(const QDate& date);
ISC_TIME fromTime(const QTime& time);

} // namespace db::codec
