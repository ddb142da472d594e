/*
 * Holds a query's rows in a compact byte encoding and decodes values only when they are read.
 * Store packs each row as a run of tagged values into chunks, keeping values it cannot encode in a
 * side list. SourceRows keeps the column names and two name-to-column maps with a small address
 * cache in front of them. It also keeps the row numbers that filterByEntity leaves visible, and a
 * ring of recently decoded rows. fetch encodes rows straight from the query, the constructor
 * encodes rows given as values, and both end with finish and clearFilter.
 */
#include "generator/SourceRows.h"

#include "core/MissingStandardColumn.h"
#include "generator/MissingField.h"

#include "platform/db/Query.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Regional.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace gen {

// The encoded rows: one byte string per row, each value a kind byte and its
// payload. Kinds the encoding does not spell out (dates with times, bytes)
// are kept aside as values.
class SourceRows::Store final : private db::RowReader {
public:
    void add(const std::vector<Value>& row)
    {
        // One build buffer is reused for every row, so its capacity is kept; commitRow copies the
        // finished row out.
        m_buffer.clear();
        for (const Value& v : row)
            encode(m_buffer, v);
        commitRow();
    }

    // One row read straight from the query's fetch buffer, value by value,
    // encoded as `add` encodes the same values.
    void addRow(const db::Query& query)
    {
        m_buffer.clear();
        // The RowReader overrides below append each value they receive to m_buffer.
        query.readRow(*this);
        commitRow();
    }

    void finish()
    {
        // Called once no more rows come. It returns spare capacity and frees the build buffer; the
        // chunks stay as allocated.
        m_rows.shrink_to_fit();
        m_aside.shrink_to_fit();
        std::string().swap(m_buffer);
    }

    int rowCount() const { return int(m_rows.size()); }

    // Where each of the row's values starts.
    void locate(int row, int columns, std::vector<const char*>& out) const
    {
        out.resize(std::size_t(columns));
        // Rows store no offsets, so each value's start is found by skipping the values before it.
        // The column count must match the one the row was encoded with.
        const char* p = m_rows[std::size_t(row)];
        for (int c = 0; c < columns; ++c) {
            out[std::size_t(c)] = p;
            p = skipOne(p);
        }
    }

    void decode(const char* p, Value& v) const { decodeOne(p, v); }

private:
    // Rows are laid out in chunks that never move, so the store grows
    // without ever holding two copies of its rows.
    void commitRow()
    {
        const std::string& out = m_buffer;
        // A new chunk starts when the current one cannot hold the whole row, so a row never spans
        // chunks and the rest of the old chunk stays unused. A row larger than ChunkSize (1 MiB)
        // gets a chunk of its own size.
        if (m_chunks.empty() || m_chunkLeft < out.size()) {
            const std::size_t size = std::max(ChunkSize, out.size());
            m_chunks.push_back(std::unique_ptr<char[]>(new char[size]));   // left uninitialised: rows fill it
            m_chunkFree = m_chunks.back().get();
            m_chunkLeft = size;
        }
        std::memcpy(m_chunkFree, out.data(), out.size());
        // m_rows points into a chunk. Chunks are never moved or freed while the store lives, so
        // these pointers stay valid.
        m_rows.push_back(m_chunkFree);
        m_chunkFree += out.size();
        m_chunkLeft -= out.size();
    }

    // The tag is each value's first byte and fixes its payload. Null, False and True have none.
    // Int, Float and Date have 8 bytes, Dec 9, and Time and Aside 4. Latin1 has a 4-byte length
    // and that many bytes; PaddedLatin1 puts a 4-byte blank count before that. Utf16 has a length
    // and two bytes per unit.
    enum Tag : char { Null, False, True, Int, Float, Dec, Date, Time, Latin1, PaddedLatin1, Utf16, Aside };

    // The query's values, encoded into the row being built.
    void null() override { m_buffer += char(Null); }
    void boolean(bool v) override { m_buffer += char(v ? True : False); }
    void integer(std::int64_t v) override
    {
        m_buffer += char(Int);
        put<std::int64_t>(m_buffer, v);
    }
    // Stored as integer units and scale and rebuilt on decode as Decimal(units, scale). Units 1250
    // at scale 2 come back as Decimal(1250, 2); the scale is kept in 8 bits.
    void decimal(const ::Decimal& v) override
    {
        m_buffer += char(Dec);
        put<std::int64_t>(m_buffer, v.units());
        put<std::int8_t>(m_buffer, std::int8_t(v.scale()));
    }
    void real(double v) override
    {
        m_buffer += char(Float);
        put<double>(m_buffer, v);
    }
    void date(const QDate& v) override
    {
        // An invalid date has no Julian day to store, so it goes through other() and ends up in
        // the aside list.
        if (!v.isValid())
            return other(Value(v));
        m_buffer += char(Date);
        put<std::int64_t>(m_buffer, v.toJulianDay());
    }
    void time(const QTime& v) override
    {
        if (!v.isValid())
            return other(Value(v));
        m_buffer += char(Time);
        put<std::int32_t>(m_buffer, v.msecsSinceStartOfDay());
    }
    void windows1252Text(const char* data, qsizetype size) override
    {
        // Windows-1252 differs from Latin-1 only in 0x80..0x9F: text without
        // those bytes (nearly all of it) is its own Latin-1 encoding.
        const auto* bytes = reinterpret_cast<const unsigned char*>(data);
        unsigned special = 0;
        for (qsizetype i = 0; i < size; ++i)
            special |= unsigned(bytes[i] - 0x80u < 0x20u);
        if (special)
            return encode(m_buffer, Value(cp1252::decode(data, size)));
        qsizetype kept = size;
        while (kept > 0 && data[kept - 1] == ' ')
            --kept;
        // Trailing blanks are kept as a count only when there are at least four. "AB" plus 10
        // blanks stores count 10, length 2 and "AB". "AB" plus 3 blanks stores length 5 and all
        // five bytes.
        const bool padded = size - kept >= 4;
        m_buffer += char(padded ? PaddedLatin1 : Latin1);
        if (padded)
            put<std::uint32_t>(m_buffer, std::uint32_t(size - kept));
        else
            kept = size;
        put<std::uint32_t>(m_buffer, std::uint32_t(kept));
        m_buffer.append(data, std::size_t(kept));
    }
    void other(Value v) override { encode(m_buffer, v); }
    static constexpr std::size_t ChunkSize = std::size_t(1) << 20;

    // put copies raw host-order bytes. get reads them back with memcpy because payloads sit at any
    // offset in a row and may be unaligned.
    template <class T> static void put(std::string& out, T v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    template <class T> static T get(const char*& p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }

    void encode(std::string& out, const Value& v)
    {
        switch (v.kind()) {
        case Value::Kind::Null:
            out += char(Null);
            return;
        case Value::Kind::Bool:
            out += char(v.asBool() ? True : False);
            return;
        case Value::Kind::Int:
            out += char(Int);
            put<std::int64_t>(out, v.asInt());
            return;
        case Value::Kind::Float:
            out += char(Float);
            put<double>(out, v.asDouble());
            return;
        case Value::Kind::Decimal: {
            const Decimal d = v.asDecimal();
            out += char(Dec);
            put<std::int64_t>(out, d.units());
            put<std::int8_t>(out, std::int8_t(d.scale()));
            return;
        }
        case Value::Kind::Date:
            if (v.asDate().isValid()) {
                out += char(Date);
                put<std::int64_t>(out, v.asDate().toJulianDay());
                return;
            }
            break;
        case Value::Kind::Time:
            if (v.asTime().isValid()) {
                out += char(Time);
                put<std::int32_t>(out, v.asTime().msecsSinceStartOfDay());
                return;
            }
            break;
        case Value::Kind::Text: {
            const QString text = v.asText();
            // Text is Latin1 only if every UTF-16 unit is below 0x100, so each fits one byte.
            // Otherwise all units are stored as UTF-16 and trailing blanks are not counted.
            const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
            qsizetype kept = text.size();
            if (latin1)
                while (kept > 0 && text[kept - 1] == QLatin1Char(' '))
                    --kept;
            // A CHAR column's trailing blanks are kept as their number.
            const bool padded = latin1 && text.size() - kept >= 4;
            out += char(padded ? PaddedLatin1 : latin1 ? Latin1 : Utf16);
            if (padded)
                put<std::uint32_t>(out, std::uint32_t(text.size() - kept));
            else
                kept = text.size();
            put<std::uint32_t>(out, std::uint32_t(kept));
            if (latin1) {
                const std::size_t at = out.size();
                out.resize(at + std::size_t(kept));
                char* bytes = out.data() + at;
                const QChar* chars = text.constData();
                for (qsizetype i = 0; i < kept; ++i)
                    bytes[i] = char(chars[i].unicode());
            } else {
                out.append(reinterpret_cast<const char*>(text.utf16()), std::size_t(text.size()) * 2);
            }
            return;
        }
        default:
            break;
        }
        // Kinds without a tag go to m_aside and the row stores only their index: date-times,
        // bytes, and invalid dates and times.
        out += char(Aside);
        put<std::uint32_t>(out, std::uint32_t(m_aside.size()));
        m_aside.push_back(v);
    }

    static const char* skipOne(const char* p)
    {
        // Must step over exactly the bytes the two writers produce for each tag; a change to a
        // tag's layout has to be made here, in decodeOne, in encode and in the RowReader
        // overrides.
        switch (Tag(*p++)) {
        case Null:
        case False:
        case True:
            return p;
        case Int:
        case Float:
        case Date:
            return p + 8;
        case Dec:
            return p + 9;
        case Time:
        case Aside:
            return p + 4;
        case PaddedLatin1:
            p += 4;
            [[fallthrough]];
        case Latin1: {
            const std::uint32_t n = get<std::uint32_t>(p);
            return p + n;
        }
        case Utf16: {
            const std::uint32_t n = get<std::uint32_t>(p);
            return p + std::size_t(n) * 2;
        }
        }
        return p;
    }

    const char* decodeOne(const char* p, Value& v) const
    {
        switch (Tag(*p++)) {
        case Null:
            v = Value();
            break;
        case False:
            v = Value(false);
            break;
        case True:
            v = Value(true);
            break;
        case Int:
            v = Value(get<std::int64_t>(p));
            break;
        case Float:
            v = Value(get<double>(p));
            break;
        case Dec: {
            const std::int64_t units = get<std::int64_t>(p);
            v = Value(Decimal(units, get<std::int8_t>(p)));
            break;
        }
        case Date:
            v = Value(QDate::fromJulianDay(get<std::int64_t>(p)));
            break;
        case Time:
            v = Value(QTime::fromMSecsSinceStartOfDay(get<std::int32_t>(p)));
            break;
        case PaddedLatin1: {
            // The blank count comes before the length, the order both writers use.
            const std::uint32_t blanks = get<std::uint32_t>(p);
            const std::uint32_t n = get<std::uint32_t>(p);
            // The blanks are appended again at full length, so the decoded text equals the text
            // that was encoded.
            QString text(qsizetype(n + blanks), Qt::Uninitialized);
            QChar* out = text.data();
            for (std::uint32_t i = 0; i < n; ++i)
                out[i] = QChar(uchar(p[i]));
            for (std::uint32_t i = n; i < n + blanks; ++i)
                out[i] = QLatin1Char(' ');
            v = Value(std::move(text));
            p += n;
            break;
        }
        case Latin1: {
            const std::uint32_t n = get<std::uint32_t>(p);
            v = Value(QString::fromLatin1(p, qsizetype(n)));
            p += n;
            break;
        }
        case Utf16: {
            const std::uint32_t n = get<std::uint32_t>(p);
            QString text(qsizetype(n), Qt::Uninitialized);
            std::memcpy(text.data(), p, std::size_t(n) * 2);
            v = Value(std::move(text));
            p += std::size_t(n) * 2;
            break;
        }
        case Aside:
            // Aside values are copied out of the side list by index.
            v = m_aside[get<std::uint32_t>(p)];
            break;
        }
        return p;
    }

    // The chunks own the row bytes; m_rows holds each row's first byte in insertion order, and row
    // numbers index it.
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char* m_chunkFree = nullptr;
    std::size_t m_chunkLeft = 0;
    std::vector<const char*> m_rows;
    std::vector<Value> m_aside;
    std::string m_buffer;
};

QString sourceText(const Value& value)
{
    // Gives the text producers read. Numbers, dates and date-times follow the regional settings,
    // null and invalid times give an empty string, and bytes are read as Windows-1252.
    const Regional& settings = regional();
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Bool:
        return value.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Int:
        return QString::number(value.asInt());
    case Value::Kind::Float:
        return settings.floatToStr(value.asDouble());
    case Value::Kind::Decimal:
        return settings.floatToStr(value.asDecimal());
    case Value::Kind::Date:
        return settings.dateToStr(value.asDate());
    case Value::Kind::Time:
        return value.asTime().isValid() ? value.asTime().toString(QStringLiteral("HH:mm:ss")) : QString();
    case Value::Kind::DateTime:
        return settings.dateTimeToStr(value.asDateTime());
    case Value::Kind::Text:
        return value.asText();
    case Value::Kind::Bytes:
        return cp1252::decode(value.asBytes());
    }
    return {};
}

SourceRows::SourceRows(QStringList columns, std::vector<std::vector<Value>> rows)
    : m_columns(std::move(columns))
{
    auto store = std::make_shared<Store>();
    for (std::vector<Value>& row : rows) {
        // Short rows are padded with null values and long rows are cut, so every stored row has
        // one value per column, as locate expects.
        row.resize(std::size_t(m_columns.size()));
        store->add(row);
        // Each source row is freed once encoded, so the values and their encoding are not both
        // held for the whole table.
        std::vector<Value>().swap(row);
    }
    store->finish();
    m_store = std::move(store);
    for (int i = 0; i < m_columns.size(); ++i) {
        // The first column with a name wins, both for the exact name and for its upper-case form.
        if (!m_exact.contains(m_columns[i]))
            m_exact.insert(m_columns[i], i);
        const QString upper = m_columns[i].toUpper();
        if (!m_index.contains(upper))
            m_index.insert(upper, i);
    }
    clearFilter();
}

SourceRows SourceRows::fetch(db::Connection& connection, const QString& sql, const QList<Value>& params)
{
    db::Query query(connection);
    query.prepare(sql);
    query.execute(params);
    const int n = query.columnCount();
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns.append(query.column(i).name);
    // Each row is encoded as it is fetched, straight from the fetch buffer.
    auto store = std::make_shared<Store>();
    while (query.next())
        store->addRow(query);
    query.close();
    store->finish();
    // The constructor runs with no rows only to build the name maps; the fetched store then
    // replaces its empty one.
    SourceRows rows(std::move(columns), {});
    rows.m_store = std::move(store);
    rows.clearFilter();
    return rows;
}

int SourceRows::fetchedCount() const
{
    return m_store ? m_store->rowCount() : 0;
}

const Value& SourceRows::storedValue(int stored, int column) const
{
    // A ring of DecodedRows slots caches each row's value starts and decoded values. A hit reuses
    // its slot; a miss takes the next slot in turn and drops the row it held.
    Decoded* row = nullptr;
    for (Decoded& d : m_decoded)
        if (d.stored == stored) {
            row = &d;
            break;
        }
    if (!row) {
        row = &m_decoded[std::size_t(m_nextSlot)];
        m_nextSlot = (m_nextSlot + 1) % DecodedRows;
        // The slot claims no row while it is refilled, so a throw part-way leaves no stale match
        // for a later lookup.
        row->stored = -1;
        const int columns = int(m_columns.size());
        m_store->locate(stored, columns, row->encoded);
        row->values.resize(std::size_t(columns));
        // Values are decoded one column at a time on first use; ready marks the ones done.
        row->ready.assign(std::size_t(columns), 0);
        row->stored = stored;
    }
    const std::size_t c = std::size_t(column);
    if (!row->ready[c]) {
        m_store->decode(row->encoded[c], row->values[c]);
        row->ready[c] = 1;
    }
    // The reference holds only until this slot is taken by another row.
    return row->values[c];
}

Value SourceRows::peek(int row, int column) const
{
    std::vector<const char*> encoded;
    // peek takes a visible row number and maps it through m_visible, unlike storedValue, which
    // takes a stored one. It bypasses the cache.
    m_store->locate(m_visible[std::size_t(row)], int(m_columns.size()), encoded);
    Value v;
    m_store->decode(encoded[std::size_t(column)], v);
    return v;
}

int SourceRows::indexOf(const QString& name) const
{
    // A few slots from the one the characters' address picks: names that
    // land on the same slot do not keep pushing each other out.
    const std::size_t first = std::size_t((reinterpret_cast<std::uintptr_t>(name.constData()) * 0x9E3779B97F4A7C15ull) >> 56)
        % m_nameHits.size();
    NameHit* free = nullptr;
    for (std::size_t probe = 0; probe < NameProbes; ++probe) {
        NameHit& hit = m_nameHits[(first + probe) % m_nameHits.size()];
        // A cached column is used only when both the address and the text match.
        if (hit.name.constData() == name.constData() && !name.isNull() && hit.name == name)
            return hit.column;
        if (!free && hit.name.isNull())
            free = &hit;
    }
    const auto exact = m_exact.find(name);
    // A miss tries the exact name, then the upper-cased name, so "empresa" finds EMPRESA; it gives
    // -1 when neither has it. Unknown names are cached too, with -1.
    const int column = exact != m_exact.end() ? *exact : m_index.value(name.toUpper(), -1);
    if (!name.isNull())
        *(free ? free : &m_nameHits[first]) = {name, column};
    return column;
}

int SourceRows::requireIndex(const QString& name) const
{
    const int i = indexOf(name);
    // With m_standardFile set, a missing column is reported against that standard file; otherwise
    // throwMissingField reports it.
    if (i < 0 && !m_standardFile.isEmpty())
        throw MissingStandardColumn(m_standardFile, name);
    if (i < 0)
        throwMissingField(name);
    return i;
}

void SourceRows::clearFilter()
{
    // Every fetched row becomes visible again in stored order.
    const int n = fetchedCount();
    m_visible.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        m_visible[std::size_t(i)] = i;
}

void SourceRows::filterByEntity(const QString& entity)
{
    clearFilter();
    // A blank entity counts as "0". Any code that reads as the number zero, such as "00", means
    // all entities and filters nothing.
    const QString code = entity.trimmed().isEmpty() ? QStringLiteral("0") : entity.trimmed();
    bool numeric = false;
    const qint64 number = code.toLongLong(&numeric);
    if (numeric && number == 0)
        return;
    // EMPRESA is required only when an entity is chosen.
    const int column = requireIndex(QStringLiteral("EMPRESA"));

    // The comparison follows the column's kind: numbers compare as numbers
    // ("5" matches 5), texts as texts.
    std::vector<int> kept;
    const int n = fetchedCount();
    kept.reserve(std::size_t(n));
    // Rows are walked by stored number. The filter was cleared first, so rows an earlier filter
    // hid are checked again.
    for (int i = 0; i < n; ++i) {
        const Value& v = storedValue(i, column);
        bool equal = false;
        switch (v.kind()) {
        case Value::Kind::Null:
            break;
        case Value::Kind::Int:
            // Entity "5" keeps rows whose EMPRESA is integer 5, decimal 5.00 or text "5". A text
            // "05" does not match, and a non-numeric code matches no numeric column.
            equal = numeric && v.asInt() == number;
            break;
        case Value::Kind::Decimal:
        case Value::Kind::Float:
            equal = numeric && v.asDecimal() == Decimal::fromInt(number);
            break;
        default:
            equal = v.asText() == code;
            break;
        }
        if (equal)
            kept.push_back(i);
    }
    m_visible = std::move(kept);
}

} // namespace gen
