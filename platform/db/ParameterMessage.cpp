/*
 * Builds the input message for a statement's parameters from Values. describe records the declared
 * parameter layouts and drops the built message. bind encodes each value, picks its slot from the
 * Value's kind and the declared parameter, relays the metadata and buffer only when the slots
 * change, then writes every value. describe must run before bind.
 */
#include "platform/db/ParameterMessage.h"

#include "platform/text/Cp1252.h"

#include <cstring>

using namespace Firebird;

namespace db {
namespace {

constexpr unsigned kMaxVarChar = 32765;

// memcpy is used because buffer offsets need not suit T's alignment.
template <typename T>
void put(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// The byte count is rounded up to a multiple of 32, kept no lower than the declared length or 1,
// and capped at kMaxVarChar, so nearby lengths share a slot: 40 bytes against a declared 10 gives
// 64, and an empty text with no declared length gives 1.
unsigned roundedTextLength(qsizetype size, unsigned declared)
{
    const unsigned rounded = unsigned((size + 31) / 32 * 32);
    return std::min(std::max({rounded, declared, 1u}), kMaxVarChar);
}

} // namespace

void ParameterMessage::describe(IMessageMetadata* declared)
{
    fb::Status status;
    const unsigned n = declared->getCount(status.get());
    status.check();
    m_declared.clear();
    for (unsigned i = 0; i < n; ++i)
        m_declared.push_back(codec::layoutOf(status, declared, i));
    m_slots.clear();
    m_layout.clear();
    // The old message was laid out for other declared parameters, so the next bind must build it
    // again.
    m_metadata.reset();
    m_buffer.clear();
}

ParameterMessage::Slot ParameterMessage::slotFor(const Value& value, const codec::FieldLayout& d, qsizetype textSize) const
{
    switch (value.kind()) {
    // A NULL keeps the declared type, so the engine sees the parameter as declared.
    case Value::Kind::Null: return {d.sqlType, d.subType, d.scale, d.length, d.charset};
    case Value::Kind::Bool: return {SQL_BOOLEAN, 0, 0, 1, 0};
    case Value::Kind::Int: return {SQL_INT64, 0, 0, 8, 0};
    case Value::Kind::Float: return {SQL_DOUBLE, 0, 0, 8, 0};
    // A Decimal goes as its integer units with Firebird's negative scale.
    case Value::Kind::Decimal: return {SQL_INT64, 0, -value.asDecimal().scale(), 8, 0};
    case Value::Kind::Date: return {SQL_TYPE_DATE, 0, 0, 4, 0};
    case Value::Kind::Time: return {SQL_TYPE_TIME, 0, 0, 4, 0};
    case Value::Kind::DateTime: return {SQL_TIMESTAMP, 0, 0, 8, 0};
    case Value::Kind::Text:
    case Value::Kind::Bytes:
        if (d.isBlob())
            return {SQL_BLOB, d.subType, 0, 8, d.charset};
        if (textSize > kMaxVarChar)
            throw Error(QStringLiteral("Um texto de %1 bytes é mais longo do que o banco de dados aceita num parâmetro.").arg(textSize));
        {
            const bool declaredText = d.sqlType == SQL_TEXT || d.sqlType == SQL_VARYING;
            // Only a declared CHAR or VARCHAR lends its byte length as a floor; the slot carries
            // character set 0 whatever the declared set.
            return {SQL_VARYING, 0, 0, roundedTextLength(textSize, declaredText ? d.length : 0), 0};
        }
    }
    return {};
}

void ParameterMessage::layOut(const std::vector<Slot>& shape)
{
    fb::Status status;
    fb::Ref<IMetadataBuilder> builder(fb::master()->getMetadataBuilder(status.get(), unsigned(shape.size())));
    status.check();
    for (unsigned i = 0; i < shape.size(); ++i) {
        const Slot& s = shape[i];
        // Setting bit 0 makes every slot nullable, so each slot has the null indicator that store
        // writes.
        builder->setType(status.get(), i, s.sqlType | 1);
        builder->setSubType(status.get(), i, s.subType);
        builder->setLength(status.get(), i, s.length);
        builder->setScale(status.get(), i, s.scale);
        builder->setCharSet(status.get(), i, s.charset);
        status.check();
    }
    fb::Ref<IMessageMetadata> metadata(builder->getMetadata(status.get()));
    status.check();
    std::vector<codec::FieldLayout> layout;
    for (unsigned i = 0; i < shape.size(); ++i)
        layout.push_back(codec::layoutOf(status, metadata.get(), i));
    const unsigned size = metadata->getMessageLength(status.get());
    status.check();
    // Members change only after every call has succeeded, so a failure leaves the previous message
    // usable.
    m_slots = shape;
    m_layout = std::move(layout);
    m_metadata = std::move(metadata);
    m_buffer.assign(size, 0);
}

void ParameterMessage::bind(const QList<Value>& values, const BlobWriter& writeBlob)
{
    if (values.size() != qsizetype(m_declared.size()))
        throw Error(QStringLiteral("O comando SQL espera %1 parâmetros, mas recebeu %2.").arg(m_declared.size()).arg(values.size()));
    // The encoded bytes are kept per parameter: slotFor needs their size before the layout exists,
    // and store writes them afterwards.
    m_bytes.resize(values.size());
    std::vector<Slot> shape(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (v.kind() == Value::Kind::Text)
            m_bytes[i] = cp1252::encode(v.asText());
        else if (v.kind() == Value::Kind::Bytes)
            m_bytes[i] = v.asBytes();
        else
            m_bytes[i].clear();
        shape[i] = slotFor(v, m_declared[i], m_bytes[i].size());
    }
    if (!m_metadata || shape != m_slots)
        layOut(shape);
    for (qsizetype i = 0; i < values.size(); ++i)
        store(values[i], m_bytes[i], unsigned(i), writeBlob);
}

void ParameterMessage::store(const Value& v, const QByteArray& bytes, unsigned index, const BlobWriter& writeBlob)
{
    const codec::FieldLayout& f = m_layout[index];
    unsigned char* p = m_buffer.data() + f.offset;
    // The indicator is -1 for NULL and 0 otherwise; a NULL's value bytes are left as they were.
    put<short>(m_buffer.data() + f.nullOffset, v.isNull() ? -1 : 0);
    switch (v.kind()) {
    case Value::Kind::Null: break;
    case Value::Kind::Bool: put<FB_BOOLEAN>(p, v.asBool() ? FB_TRUE : FB_FALSE); break;
    case Value::Kind::Int: put<ISC_INT64>(p, v.asInt()); break;
    case Value::Kind::Float: put<double>(p, v.asDouble()); break;
    case Value::Kind::Decimal: put<ISC_INT64>(p, v.asDecimal().units()); break;
    case Value::Kind::Date: put<ISC_DATE>(p, codec::fromDate(v.asDate())); break;
    case Value::Kind::Time: put<ISC_TIME>(p, codec::fromTime(v.asTime())); break;
    case Value::Kind::DateTime: {
        const QDateTime dt = v.asDateTime();
        put<ISC_TIMESTAMP>(p, ISC_TIMESTAMP{codec::fromDate(dt.date()), codec::fromTime(dt.time())});
        break;
    }
    case Value::Kind::Text:
    case Value::Kind::Bytes:
        if (f.isBlob()) {
            // A BLOB parameter holds the id that writeBlob returns for the bytes.
            put<ISC_QUAD>(p, writeBlob(bytes));
        } else {
            // The field is a two-byte length followed by the bytes; the slot length is at least
            // the byte count, so the copy fits.
            put<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
            std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        }
        break;
    }
}

} // namespace db
