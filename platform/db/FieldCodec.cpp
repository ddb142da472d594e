/*
 * Turns the fields of a Firebird message into Values and Columns. layoutOf reads one field's type,
 * scale, length, character set and offsets from the metadata. describe builds a Column from that
 * layout and the metadata's names. decode reads the field's bytes at its offset in a fetched
 * message. The date and time helpers convert both ways between Firebird's counts and Qt's types.
 */
#include "platform/db/FieldCodec.h"

#include "platform/text/Cp1252.h"

#include <cstring>

using namespace Firebird;

namespace db::codec {
namespace {

// These are Firebird's character set numbers that get their own handling; every other set is read
// as Windows-1252.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
// Firebird counts days from 17 November 1858 (Julian day 2400001).
constexpr qint64 kDateBase = 2400001;

// memcpy is used because a field's offset in the message need not be aligned for T.
template <typename T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// This is the maximum bytes per character, used to turn a byte length into characters: a UTF8
// field of 40 bytes is 10 characters.
int bytesPerCharacter(unsigned charset)
{
    switch (charset) {
    case kCharsetUnicodeFss: return 3;
    case kCharsetUtf8: return 4;
    default: return 1;
    }
}

// This uses the same test as typeOf, so the Value matches the Column's type: 12345 at scale -2
// gives Decimal(12345, 2), and sub-type 1 or 2 at scale 0 still gives a Decimal.
Value integer(std::int64_t v, const FieldLayout& f)
{
    if (f.scale < 0 || f.subType == 1 || f.subType == 2)
        return Value(Decimal(v, -f.scale));
    return Value(v);
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; text without those
// bytes (nearly all of it) takes Qt's vectorised Latin-1 conversion.
QString windows1252(const char* data, qsizetype size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    unsigned special = 0;
    for (qsizetype i = 0; i < size; ++i)
        special |= unsigned(bytes[i] - 0x80u < 0x20u);
    return special ? cp1252::decode(data, size) : QString::fromLatin1(data, size);
}

Type typeOf(const FieldLayout& f)
{
    const bool exact = f.scale < 0 || f.subType == 1 || f.subType == 2;
    switch (f.sqlType) {
    case SQL_SHORT: return exact ? Type::Numeric : Type::SmallInt;
    case SQL_LONG: return exact ? Type::Numeric : Type::Integer;
    case SQL_INT64: return exact ? Type::Numeric : Type::BigInt;
    case SQL_FLOAT: return Type::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Type::Double;
    case SQL_TYPE_DATE: return Type::Date;
    case SQL_TYPE_TIME: return Type::Time;
    case SQL_TIMESTAMP: return Type::Timestamp;
    case SQL_TEXT: return Type::Char;
    case SQL_VARYING: return Type::VarChar;
    case SQL_BLOB: return f.subType == isc_blob_text ? Type::TextBlob : Type::BinaryBlob;
    case SQL_BOOLEAN: return Type::Boolean;
    default: return Type::VarChar;
    }
}

} // namespace

FieldLayout layoutOf(fb::Status& status, IMessageMetadata* m, unsigned i)
{
    FieldLayout f;
    // Clearing bit 0 drops the nullable flag, so the type compares equal to the SQL_ constants.
    f.sqlType = m->getType(status.get(), i) & ~1u;
    f.subType = m->getSubType(status.get(), i);
    f.scale = m->getScale(status.get(), i);
    f.length = m->getLength(status.get(), i);
    // Only the low byte is kept as the character set number.
    f.charset = m->getCharSet(status.get(), i) & 0xFF;
    f.offset = m->getOffset(status.get(), i);
    f.nullOffset = m->getNullOffset(status.get(), i);
    status.check();
    return f;
}

Column describe(fb::Status& status, IMessageMetadata* m, unsigned i, const FieldLayout& f)
{
    Column c;
    c.name = QString::fromUtf8(m->getAlias(status.get(), i));
    c.relation = QString::fromUtf8(m->getRelation(status.get(), i));
    c.field = QString::fromUtf8(m->getField(status.get(), i));
    c.nullable = m->isNullable(status.get(), i);
    status.check();
    // An empty alias falls back to the table's field name.
    if (c.name.isEmpty())
        c.name = c.field;
    c.type = typeOf(f);
    c.scale = f.scale < 0 ? -f.scale : 0;
    // Only character fields get a length, and it is counted in characters, not the metadata's
    // bytes.
    if (f.sqlType == SQL_TEXT || f.sqlType == SQL_VARYING)
        c.length = int(f.length) / bytesPerCharacter(f.charset);
    return c;
}

bool isMultiByteOrOctets(unsigned charset)
{
    return charset == kCharsetOctets || charset == kCharsetUnicodeFss || charset == kCharsetUtf8;
}

Value decodeText(const char* data, qsizetype size, unsigned charset)
{
    switch (charset) {
    case kCharsetOctets: return Value(QByteArray(data, size));
    case kCharsetUnicodeFss:
    case kCharsetUtf8: return Value(QString::fromUtf8(data, size));
    default: return Value(windows1252(data, size));
    }
}

QDate toDate(ISC_DATE date)
{
    return QDate::fromJulianDay(qint64(date) + kDateBase);
}

QTime toTime(ISC_TIME time)
{
    // Firebird times count ten-thousandths of a second: 36000000 is 3600000 ms, 01:00:00, and the
    // last digit is dropped.
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

ISC_DATE fromDate(const QDate& date)
{
    return ISC_DATE(date.toJulianDay() - kDateBase);
}

ISC_TIME fromTime(const QTime& time)
{
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

Value decode(const unsigned char* message, const FieldLayout& f)
{
    const unsigned char* p = message + f.offset;
    switch (f.sqlType) {
    // A VARCHAR is a two-byte length followed by that many bytes; a CHAR, below, keeps its full
    // declared length, padding included.
    case SQL_VARYING: {
        const auto size = load<unsigned short>(p);
        return decodeText(reinterpret_cast<const char*>(p + 2), size, f.charset);
    }
    case SQL_TEXT: return decodeText(reinterpret_cast<const char*>(p), f.length, f.charset);
    case SQL_SHORT: return integer(load<short>(p), f);
    case SQL_LONG: return integer(load<ISC_LONG>(p), f);
    case SQL_INT64: return integer(load<ISC_INT64>(p), f);
    case SQL_FLOAT: return Value(double(load<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Value(load<double>(p));
    case SQL_TYPE_DATE: return Value(toDate(load<ISC_DATE>(p)));
    case SQL_TYPE_TIME: return Value(toTime(load<ISC_TIME>(p)));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        // The stored timestamp has no zone; building it as UTC keeps its date and time fields as
        // stored.
        return Value(QDateTime(toDate(ts.timestamp_date), toTime(ts.timestamp_time), Qt::UTC));
    }
    case SQL_BOOLEAN: return Value(load<FB_BOOLEAN>(p) != 0);
    case SQL_NULL: return Value();
    // Any other type, SQL_BLOB included, throws instead of giving a Value.
    default:
        throw Error(QStringLiteral("Tipo de coluna %1 não suportado.").arg(f.sqlType));
    }
}

} // namespace db::codec
