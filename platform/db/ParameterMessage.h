#pragma once

// Private to the database layer: the input message of a statement, laid out
// for the values bound to it. The message's own types follow the values
// (Decimal as a scaled BIGINT, Text as VARCHAR of raw Windows-1252 bytes, ...)
// and Firebird converts them to the parameters' declared types, as it does for
// literals. The layout is kept while the values keep their shape, so a
// statement executed many times in a row builds it once.

#include "platform/data/Value.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/FirebirdApi.h"

#include <QList>
#include <functional>
#include <vector>

namespace db {

class ParameterMessage {
public:
    using BlobWriter = std::function<ISC_QUAD(const QByteArray&)>;

    // The parameters as the prepared statement declares them.
    void describe(Firebird::IMessageMetadata* declared);
    int count() const { return int(m_declared.size()); }

    void bind(const QList<Value>& values, const BlobWriter& writeBlob);
    Firebird::IMessageMetadata* metadata() const { return m_metadata.get(); }
    unsigned char* data() { return m_buffer.data(); }

private:
    struct Slot {
        unsigned sqlType = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
        unsigned charset = 0;
        bool operator==(const Slot&) const = default;
    };

    Slot slotFor(const Value& value, const codec::FieldLayout& declared, qsizetype textSize) const;
    void layOut(const std::vector<Slot>& shape);
    void store(const Value& value, const QByteArray& bytes, unsigned index, const BlobWriter& writeBlob);

    std::vector<codec::FieldLayout> m_declared;
    std::vector<Slot> m_slots;
    std::vector<codec::FieldLayout> m_layout;
    fb::Ref<Firebird::IMessageMetadata> m_metadata;
    std::vector<unsigned char> m_buffer;
    std::vector<QByteArray> m_bytes;
};

} // namespace db
