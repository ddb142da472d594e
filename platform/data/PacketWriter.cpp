#include "platform/data/PacketWriter.h"

#include "platform/data/DeletionOrder.h"
#include "platform/data/Packet.h"

#include "platform/data/StoreAccess.h"
#include "platform/data/PacketFormat.h"
#include "platform/data/RowBlob.h"
#include "platform/text/CodePoint.h"
#include "platform/text/Cp1252.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace data {

bool isForbiddenInXml(char32_t c)
{
    if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
    return (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF;
}

QString textAsWritten(const QString& text)
{
    // Most texts hold nothing to leave out: they are answered without a copy.
    const auto forbiddenAt = [&text](qsizetype i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c < 0xD800) return false;
        if (QChar::isHighSurrogate(c)) return !(i + 1 < text.size() && text[i + 1].isLowSurrogate());
        if (QChar::isLowSurrogate(c)) return !(i > 0 && text[i - 1].isHighSurrogate());
        return isForbiddenInXml(c);
    };
    qsizetype first = 0;
    while (first < text.size() && !forbiddenAt(first)) ++first;
    if (first == text.size()) return text;
    QString kept = text.left(first);
    for (qsizetype i = first + 1; i < text.size(); ++i)
        if (!forbiddenAt(i)) kept += text[i];
    return kept;
}

std::vector<ForbiddenCharacter> forbiddenXmlCharacters(const RecordSet& rs, int field)
{
    std::vector<ForbiddenCharacter> found;
    const FieldKind kind = rs.field(field).kind;
    const int slot = detail::StoreAccess::slotOf(rs, field);
    // Windows-1252 keeps the control characters as their own bytes, and every
    // other character it can hold is allowed.
    const bool inBytes = slot >= 0 && (kind == FieldKind::Text || kind == FieldKind::FixedText || kind == FieldKind::Memo);
    const auto& rows = detail::StoreAccess::rows(rs);
    const int slotCount = detail::StoreAccess::slotCount(rs);
    for (int r = 0; r < rs.recordCount(); ++r) {
        if (inBytes) {
            const detail::RowBlob row(rows[detail::StoreAccess::storeIndexOf(rs, r)].data, slotCount);
            if (row.isNull(slot))
                continue;
            for (const unsigned char b : row.bytes(slot)) {
                if (b < 0x20 && isForbiddenInXml(b)) {
                    found.push_back({r, b});
                    break;
                }
            }
            continue;
        }
        const Value v = rs.value(r, field);
        if (v.isNull())
            continue;
        const QString text = v.asText();
        const auto bad = std::find_if(text.begin(), text.end(), [](QChar c) { return isForbiddenInXml(c.unicode()); });
        if (bad != text.end())
            found.push_back({r, bad->unicode()});
    }
    return found;
}

} // namespace data

namespace data::detail {
namespace {

// What one Windows-1252 byte becomes inside an attribute value: itself
// (`special` clear: copied), an escape, (UTF-8 form) its UTF-8 sequence, or
// nothing (`special` set, `len` 0) for the control characters that XML 1.0
// allows nowhere.
struct Repl {
    std::uint8_t len = 0;
    bool special = false;
    char text[6] = {};   // the longest: "&quot;", "&#009;"
};
using ReplTable = std::array<Repl, 256>;

void setRepl(Repl& r, const char* text, std::size_t len)
{
    r.len = std::uint8_t(len);
    r.special = true;
    std::copy(text, text + len, r.text);
}

// The bytes that Windows-1252 leaves undefined (the record set keeps them as
// the control characters of their own numbers): in the ANSI form they are
// written as character references, since written raw no decoder of the code
// page would read them.
constexpr unsigned char kUndefinedInCp1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// `form`: what the bytes to escape are.
enum class Form {
    Ansi,      // values in the ANSI form: Windows-1252 bytes, kept as they are
    Utf8,      // values in the UTF-8 form: Windows-1252 bytes, converted
    Escapes,   // bytes already in the file's encoding: escaped only
};

ReplTable buildTable(Form form)
{
    ReplTable t{};
    if (form == Form::Utf8) {
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = char(b);
            const QByteArray u = cp1252::decode(&byte, 1).toUtf8();
            setRepl(t[std::size_t(b)], u.constData(), std::size_t(u.size()));
        }
    }
    if (form == Form::Ansi)
        for (const unsigned char b : kUndefinedInCp1252) {
            char text[6];
            const auto end = std::to_chars(text + 2, text + sizeof text, unsigned(b)).ptr;
            text[0] = '&';
            text[1] = '#';
            *end = ';';
            setRepl(t[b], text, std::size_t(end + 1 - text));
        }
    const std::pair<char, const char*> escapes[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"},
        {'\t', "&#009;"}, {'\n', "&#010;"}, {'\r', "&#013;"}, {'\\', "&#092;"},
    };
    for (int b = 0; b < 0x20; ++b)
        if (isForbiddenInXml(char32_t(b))) setRepl(t[std::size_t(b)], "", 0);
    for (const auto& [c, text] : escapes) setRepl(t[std::size_t(static_cast<unsigned char>(c))], text, std::strlen(text));
    return t;
}

const ReplTable& tableFor(Form form)
{
    static const ReplTable ansi = buildTable(Form::Ansi);
    static const ReplTable utf = buildTable(Form::Utf8);
    static const ReplTable escapes = buildTable(Form::Escapes);
    switch (form) {
    case Form::Ansi: return ansi;
    case Form::Utf8: return utf;
    default: return escapes;
    }
}

// Escapes (and converts) Windows-1252 bytes; `out` must have room for 6 bytes
// per input byte plus 8. Values are short: a byte loop beats library calls.
inline char* escapeInto(char* out, std::string_view in, const ReplTable& table)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
    const unsigned char* const e = p + in.size();
    // Eight plain bytes at a time while no byte needs attention.
    while (e - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        std::memcpy(out, &w, 8);
        int plain = 0;
        while (plain < 8 && !table[p[plain]].special) ++plain;
        out += plain;
        p += plain;
        if (plain == 8) continue;
        const Repl& r = table[*p++];
        std::memcpy(out, r.text, sizeof r.text);
        out += r.len;
    }
    while (p < e) {
        const Repl& r = table[*p];
        if (!r.special) {
            *out++ = char(*p++);
            continue;
        }
        ++p;
        std::memcpy(out, r.text, sizeof r.text);
        out += r.len;
    }
    return out;
}

// Output buffer flushed to the sink in large chunks.
class Out {
public:
    explicit Out(const ByteSink& sink) : m_sink(sink), m_buf(new char[kCapacity]), m_cap(kCapacity) {}

    char* reserve(std::size_t n)
    {
        if (m_len + n > m_cap) {
            flush();
            if (n > m_cap) {
                m_buf.reset(new char[n]);
                m_cap = n;
            }
        }
        return m_buf.get() + m_len;
    }
    void commit(char* end) { m_len = std::size_t(end - m_buf.get()); }
    void put(std::string_view s)
    {
        char* p = reserve(s.size());
        std::memcpy(p, s.data(), s.size());
        commit(p + s.size());
    }
    void flush()
    {
        if (m_len) m_sink(m_buf.get(), m_len);
        m_len = 0;
    }

private:
    static constexpr std::size_t kCapacity = std::size_t(1) << 20;
    const ByteSink& m_sink;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_cap;
    std::size_t m_len = 0;
};

char* putInt(char* out, std::int64_t v)
{
    return std::to_chars(out, out + 24, v).ptr;
}

char* putDigits(char* out, unsigned v, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + v % 10);
        v /= 10;
    }
    return out + width;
}

char* putDecimal(char* out, std::int64_t units, int scale)
{
    if (units < 0) *out++ = '-';
    std::uint64_t u = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, u).ptr;
    int n = int(end - digits);
    if (scale <= 0) {
        std::memcpy(out, digits, std::size_t(n));
        return out + n;
    }
    if (n <= scale) {   // 0.0dd
        *out++ = '0';
        *out++ = '.';
        for (int i = n; i < scale; ++i) *out++ = '0';
        std::memcpy(out, digits, std::size_t(n));
        return out + n;
    }
    std::memcpy(out, digits, std::size_t(n - scale));
    out += n - scale;
    *out++ = '.';
    std::memcpy(out, digits + n - scale, std::size_t(scale));
    return out + scale;
}

// General notation with `digits` significant digits (one more when that
// many would not read back as the same value); exponent as "E" and its digits.
template <class F> char* putFloat(char* out, F v, int digits)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    F back{};
    const auto parsed = std::from_chars(buf, r.ptr, back);
    if (std::isfinite(v) && (parsed.ec != std::errc() || back != v))
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits + 1);
    const std::string_view s(buf, std::size_t(r.ptr - buf));
    const std::size_t e = s.find('e');
    if (e == std::string_view::npos) {
        if (s == "nan" || s == "-nan") return std::copy_n("NAN", 3, out);
        if (s == "inf") return std::copy_n("INF", 3, out);
        if (s == "-inf") return std::copy_n("-INF", 4, out);
        return std::copy(s.begin(), s.end(), out);
    }
    out = std::copy(s.begin(), s.begin() + std::ptrdiff_t(e), out);
    *out++ = 'E';
    std::size_t i = e + 1;
    if (s[i] == '-') *out++ = '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return std::copy(s.begin() + std::ptrdiff_t(i), s.end(), out);
}

// The date in its eight digits; nullptr for a year outside 1 to 9999, which
// eight digits cannot hold.
char* putDate(char* out, std::int64_t julianDay)
{
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    if (y < 1 || y > 9999) return nullptr;
    out = putDigits(out, unsigned(y), 4);
    out = putDigits(out, unsigned(m), 2);
    return putDigits(out, unsigned(d), 2);
}

char* putTime(char* out, std::int32_t ms)
{
    out = putDigits(out, unsigned(ms / 3600000), 2);
    *out++ = ':';
    out = putDigits(out, unsigned(ms / 60000 % 60), 2);
    *out++ = ':';
    return putDigits(out, unsigned(ms % 60000), 5);
}

// A decimal character reference of at least three digits.
char* putReference(char* out, char32_t c)
{
    *out++ = '&';
    *out++ = '#';
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, std::uint32_t(c)).ptr;
    for (std::ptrdiff_t n = end - digits; n < 3; ++n) *out++ = '0';
    out = std::copy(digits, end, out);
    *out++ = ';';
    return out;
}

// Every character above 127 as a decimal character reference of at least three digits.
char* putWide(char* out, std::string_view bytes, const ReplTable& table)
{
    const QString text(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x80) {
            const char b = char(c);
            out = escapeInto(out, std::string_view(&b, 1), table);
            continue;
        }
        if (isForbiddenInXml(c)) continue;
        out = putReference(out, c);
    }
    return out;
}

char* putHex(char* out, std::string_view bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        *out++ = hex[b >> 4];
        *out++ = hex[b & 15];
    }
    return out;
}

QString unspelledColumnSentence(const QString& column, const QString& attrName, qsizetype at)
{
    qsizetype length = 1;
    if (attrName[at].isHighSurrogate() && at + 1 < attrName.size() && attrName[at + 1].isLowSurrogate()) length = 2;
    const QString character = attrName.mid(at, length);
    return QStringLiteral("O nome da coluna %1 tem o caractere \"%2\" (%3), que não existe em Windows-1252 (ANSI), a "
                          "codificação do arquivo.")
        .arg(column, character, codepoint::name(character.toUcs4().value(0)));
}

struct LogEntry {
    std::uint64_t seq;
    std::size_t row;
    std::size_t replaces;
    int state;
};

class Writer {
public:
    Writer(const RecordSet& rs, bool utf8, const ByteSink& sink)
        : m_rs(rs), m_utf8(utf8), m_table(tableFor(utf8 ? Form::Utf8 : Form::Ansi)), m_out(sink),
          m_slotFields(StoreAccess::storedFields(rs)), m_slotCount(int(m_slotFields.size()))
    {
    }

    void write()
    {
        nameColumns();
        requireSpelledNames();
        const std::vector<LogEntry> log = changeLog();
        requireNoStateColumn(log);
        m_out.put(m_utf8 ? std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ")
                         : std::string_view("<?xml version=\"1.0\" standalone=\"yes\"?>  "));
        m_out.put("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
        for (int s = 0; s < m_slotCount; ++s)
            writeField(m_rs.field(m_slotFields[s]), m_fieldNames[std::size_t(s)], m_attrNames[std::size_t(s)]);
        m_out.put("</FIELDS>");
        writeParams(log);
        m_out.put("</METADATA><ROWDATA>");
        writeRows();
        m_out.put("</ROWDATA></DATAPACKET>");
        m_out.flush();
    }

private:
    // Text that is no value of a column (a column's name, a parameter),
    // escaped, with every character it holds: in the UTF-8 form as it is; in
    // the ANSI form each character Windows-1252 lacks as a character
    // reference. The characters XML forbids are left out.
    void putText(const QString& given)
    {
        const QString text = textAsWritten(given);
        // The bytes are already in the file's encoding: escaped only, but for
        // those Windows-1252 leaves undefined in the ANSI form.
        const ReplTable& escapes = tableFor(m_utf8 ? Form::Escapes : Form::Ansi);
        if (m_utf8 || cp1252::canEncode(text)) {
            const QByteArray bytes = m_utf8 ? text.toUtf8() : cp1252::encode(text);
            char* p = m_out.reserve(std::size_t(bytes.size()) * 6 + 8);
            m_out.commit(escapeInto(p, {bytes.constData(), std::size_t(bytes.size())}, escapes));
            return;
        }
        char* out = m_out.reserve(std::size_t(text.size()) * 12 + 8);
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            const QString one = c < 0x10000 ? QString(QChar(char16_t(c))) : QString();
            if (one.isEmpty() || !cp1252::canEncode(one)) {
                out = putReference(out, c);
                continue;
            }
            const QByteArray byte = cp1252::encode(one);
            out = escapeInto(out, {byte.constData(), 1}, escapes);
        }
        m_out.commit(out);
    }

    // The bytes of a name in the file's encoding (a column's attribute name,
    // a parameter written as an attribute): a name XML allows, which needs no
    // escape, and in the ANSI form one that Windows-1252 can spell.
    QByteArray nameBytes(const QString& name) const { return m_utf8 ? name.toUtf8() : cp1252::encode(name); }

    void attr(const char* name, const QString& value)
    {
        m_out.put(" ");
        m_out.put(name);
        m_out.put("=\"");
        putText(value);
        m_out.put("\"");
    }

    // The name and the attribute name of each column. A character XML forbids
    // becomes "_" in a name; a name or an attribute name that two columns
    // would then share gets a number. Linear however many columns.
    void nameColumns()
    {
        m_fieldNames.clear();
        m_attrNames.clear();
        QSet<QString> names, attrNames;
        auto unique = [](QSet<QString>& taken, const QString& base) {
            QString name = base;
            for (int n = 1; taken.contains(name.toCaseFolded()); ++n) name = base + QLatin1Char('_') + QString::number(n);
            taken.insert(name.toCaseFolded());
            return name;
        };
        for (int f : m_slotFields) {
            QString name = m_rs.field(f).name;
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
                    ++i;   // a character beyond the basic plane, whole
                    continue;
                }
                if (isForbiddenInXml(name[i].unicode())) name[i] = u'_';
            }
            name = unique(names, name);
            m_fieldNames.push_back(name);
            m_attrNames.push_back(unique(attrNames, attrNameFor(name)));
        }
    }

    // In the ANSI form, a column whose attribute name holds a character that
    // Windows-1252 lacks is refused: an attribute name cannot hold a
    // character reference, and "?" in its place would make another column.
    void requireSpelledNames() const
    {
        if (m_utf8) return;
        for (std::size_t s = 0; s < m_attrNames.size(); ++s)
            if (const qsizetype at = cp1252::firstUnencodable(m_attrNames[s]); at >= 0)
                throw UnwritablePacket(unspelledColumnSentence(m_rs.field(m_slotFields[int(s)]).name, m_attrNames[s], at));
    }

    // A row that carries a change state has the attribute RowState: a column
    // of that attribute name would be written twice in it, and no reader
    // takes an attribute twice. Refused while the record set holds changes,
    // naming the column; without them the column is written as any other.
    void requireNoStateColumn(const std::vector<LogEntry>& log) const
    {
        if (log.empty()) return;
        for (std::size_t s = 0; s < m_attrNames.size(); ++s)
            if (m_attrNames[s] == u"RowState")
                throw UnwritablePacket(
                    QStringLiteral("A coluna %1 se grava no atributo RowState, o mesmo em que cada linha alterada, incluída "
                                   "ou excluída guarda o seu estado: o arquivo teria o atributo duas vezes e não seria "
                                   "lido de volta. Efetive ou desfaça as alterações antes de gravar, ou dê outro nome à "
                                   "coluna.")
                        .arg(m_rs.field(m_slotFields[int(s)]).name));
    }

    void writeField(const FieldDef& f, const QString& name, const QString& attrName)
    {
        m_out.put("<FIELD");
        if (attrName != name) attr("fieldname", name);   // blanks or ! # $ % ( ) * ? in the name
        attr("attrname", attrName);
        attr("fieldtype", QLatin1String(fieldTypeName(f)));
        const QString yes = QStringLiteral("true");
        if (f.readOnly) attr("readonly", yes);
        if (f.required) attr("required", yes);
        if (f.hidden) attr("hidden", yes);
        if (f.linkField) attr("linkfield", yes);
        if (!f.subtype.isEmpty()) attr("SUBTYPE", f.subtype);
        if (f.kind == FieldKind::Decimal) attr("DECIMALS", QString::number(f.decimals));
        if (f.kind == FieldKind::Text || f.kind == FieldKind::FixedText || (f.kind == FieldKind::WideText && !isWideMemo(f))
            || f.kind == FieldKind::Decimal)
            attr("WIDTH", QString::number(f.size));
        if (f.calculated) attr("CALCULATED", yes);
        if (f.params.isEmpty()) {
            m_out.put("/>");
            return;
        }
        m_out.put(">");
        for (const PacketParam& p : f.params) writeParamElement(p);
        m_out.put("</FIELD>");
    }

    // A parameter written as an element. One whose name would be left empty
    // (it holds only characters XML forbids) is left out: no reader would
    // take the file with it. A parameter of no kind is written as text, the
    // kind a reader takes for it.
    void writeParamElement(const PacketParam& p)
    {
        const QString name = textAsWritten(p.name);
        if (name.isEmpty()) return;
        const QString type = textAsWritten(p.type);
        m_out.put("<PARAM");
        attr("Name", name);
        attr("Value", p.value);
        attr("Type", type.isEmpty() ? QStringLiteral("string") : type);
        if (p.roundtrip) attr("Roundtrip", QStringLiteral("True"));
        m_out.put("/>");
    }

    // Calls f(data, state, seq) for each row as ROWDATA lists them: the rows
    // in record order, a modified row as its original then its current
    // version, each deleted row at its place in the order the rows had when
    // loaded or merged (DeletionOrder.h), so that the file read back undoes
    // its deletions into that order.
    template <class F> void walk(F&& f) const
    {
        const auto& rows = StoreAccess::rows(m_rs);
        const std::vector<DeletedRow>& deletedRows = StoreAccess::deleted(m_rs);
        const auto kept = std::size_t(std::count_if(rows.begin(), rows.end(), [](const StoredRow& r) { return r.status != UpdateStatus::Inserted; }));
        const std::vector<std::size_t> places = originalPlaces(kept, deletedRows);
        std::vector<std::size_t> deleted(deletedRows.size());
        std::iota(deleted.begin(), deleted.end(), std::size_t(0));
        std::sort(deleted.begin(), deleted.end(), [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
        auto nextDeleted = deleted.begin();
        std::size_t place = 0;   // of the next row in the original order
        // The deleted rows up to the place of the next kept row (all of them: the rest).
        const auto deletedBefore = [&](bool all) {
            for (; nextDeleted != deleted.end() && (all || places[*nextDeleted] <= place); ++nextDeleted, ++place)
                f(deletedRows[*nextDeleted].original, int(RowDeleted), deletedRows[*nextDeleted].seq);
        };
        for (const StoredRow& r : rows) {
            if (r.status == UpdateStatus::Inserted) {
                f(r.data, int(RowInserted), r.seq);
                continue;
            }
            deletedBefore(false);
            ++place;
            if (r.status == UpdateStatus::Modified) {
                f(r.original, int(RowOriginal), r.seq);
                f(r.data, int(RowModified), r.seq);
            } else {
                f(r.data, 0, r.seq);
            }
        }
        deletedBefore(true);
    }

    // The triples of CHANGE_LOG, in the order the changes were made.
    std::vector<LogEntry> changeLog() const
    {
        std::vector<LogEntry> log;
        std::size_t n = 0;
        walk([&](const RowRef&, int state, std::uint64_t seq) {
            ++n;
            if (state == RowInserted || state == RowDeleted) log.push_back({seq, n, 0, state});
            if (state == RowModified) log.push_back({seq, n, n - 1, state});
        });
        std::stable_sort(log.begin(), log.end(), [](const LogEntry& a, const LogEntry& b) { return a.seq < b.seq; });
        return log;
    }

    // Whether a parameter's name can be written as an attribute name of
    // PARAMS: a name XML allows, which this form can spell.
    bool isAttributeName(const QString& name) const
    {
        if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_')) return false;
        const bool plain = std::all_of(name.begin(), name.end(), [](QChar c) {
            return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
        });
        return plain && isXmlName(name) && (m_utf8 || cp1252::canEncode(name));
    }

    void writeParams(const std::vector<LogEntry>& log)
    {
        const QList<PacketParam>& params = m_rs.params();
        auto isElement = [this](const PacketParam& p) { return !p.type.isEmpty() || !isAttributeName(p.name); };
        auto isKeyParam = [](const PacketParam& p) {
            return p.name == u"DEFAULT_ORDER" || p.name == u"PRIMARY_KEY" || p.name == u"UNIQUE_KEY";
        };
        m_out.put("<PARAMS");
        for (const PacketParam& p : params)
            if (!isElement(p) && isKeyParam(p)) attr(p.name.toLatin1().constData(), p.value);
        if (!log.empty()) {
            QString text;
            for (const LogEntry& e : log) {
                if (!text.isEmpty()) text += QLatin1Char(' ');
                text += QStringLiteral("%1 %2 %3").arg(e.row).arg(e.replaces).arg(e.state);
            }
            attr("CHANGE_LOG", text);
        }
        for (const PacketParam& p : params)
            if (!isElement(p) && !isKeyParam(p) && p.name != u"CHANGE_LOG") attr(nameBytes(p.name).constData(), p.value);
        const bool hasElements = std::any_of(params.begin(), params.end(), isElement);
        if (!hasElements) {
            m_out.put("/>");
            return;
        }
        m_out.put(">");
        for (const PacketParam& p : params)
            if (isElement(p)) writeParamElement(p);
        m_out.put("</PARAMS>");
    }

    void writeRows()
    {
        m_prefixes.clear();
        m_prefixLengths.clear();
        for (const QString& name : m_attrNames) {
            m_prefixes.push_back(" ");
            std::string& prefix = m_prefixes.back();
            prefix += nameBytes(name).toStdString();
            prefix += "=\"";
            m_prefixLengths.push_back(prefix.size());
            if (prefix.size() < kPrefixChunk) prefix.resize(kPrefixChunk, '\0');
        }
        m_prefixTotal = 0;
        for (std::size_t n : m_prefixLengths) m_prefixTotal += n;

        m_rowNumber = 0;
        walk([&](const RowRef& data, int state, std::uint64_t) {
            ++m_rowNumber;
            writeRow(data, state);
        });
    }

    void writeRow(const RowRef& data, int state)
    {
        char* out = m_out.reserve(m_prefixTotal + std::size_t(data.size()) * 6 + std::size_t(m_slotCount) * (40 + kPrefixChunk) + 64);
        out = std::copy_n("<ROW", 4, out);
        if (state) {
            out = std::copy_n(" RowState=\"", 11, out);
            out = putInt(out, state);
            *out++ = '"';
        }
        const RowBlob row(data, m_slotCount);
        for (int s = 0; s < m_slotCount; ++s) {
            if (row.isNull(s)) continue;
            const std::string& prefix = m_prefixes[std::size_t(s)];
            const std::size_t length = m_prefixLengths[std::size_t(s)];
            if (length <= kPrefixChunk) std::memcpy(out, prefix.data(), kPrefixChunk);   // padded: one fixed-size copy
            else std::memcpy(out, prefix.data(), length);
            out += length;
            out = putValue(out, m_rs.field(m_slotFields[s]), row.bytes(s));
            *out++ = '"';
        }
        out = std::copy_n("/>", 2, out);
        m_out.commit(out);
    }

    // A date the format cannot hold would be written as another date, or as
    // text no reader takes: the packet is refused, naming the column, the
    // row (of ROWDATA) and the date.
    char* dateOf(char* out, const FieldDef& f, std::int64_t julianDay) const
    {
        if (char* end = putDate(out, julianDay)) return end;
        int y = 0, m = 0, d = 0;
        QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
        const QChar zero = QLatin1Char('0');
        throw UnwritablePacket(QStringLiteral("A coluna %1 tem, na linha %2 do pacote, a data %3, fora dos anos 1 a 9999 "
                                              "que um pacote de dados grava. Corrija a data antes de gravar.")
                                   .arg(f.name, QString::number(m_rowNumber),
                                        QStringLiteral("%1/%2/%3").arg(d, 2, 10, zero).arg(m, 2, 10, zero).arg(y)));
    }

    char* putValue(char* out, const FieldDef& f, std::string_view v) const
    {
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::FixedText:
        case FieldKind::Memo:
            return escapeInto(out, v, m_table);
        case FieldKind::WideText:
            return putWide(out, v, m_table);
        case FieldKind::Binary:
            return putHex(out, v);
        case FieldKind::Boolean:
            return readPod<std::uint8_t>(v) ? std::copy_n("TRUE", 4, out) : std::copy_n("FALSE", 5, out);
        case FieldKind::Float8:
            return putFloat(out, readPod<double>(v), 16);
        case FieldKind::Float4:
            return putFloat(out, float(readPod<double>(v)), 8);
        case FieldKind::Decimal:
            return putDecimal(out, readPod<std::int64_t>(v), f.decimals);
        case FieldKind::Date:
            return dateOf(out, f, readPod<std::int64_t>(v));
        case FieldKind::Time:
            return putTime(out, readPod<std::int32_t>(v));
        case FieldKind::DateTime: {
            out = dateOf(out, f, readPod<std::int64_t>(v));
            const std::int32_t ms = readPod<std::int32_t>(v.substr(8));
            if (ms == 0) return out;
            *out++ = 'T';
            return putTime(out, ms);
        }
        default:
            return putInt(out, readPod<std::int64_t>(v));
        }
    }

    const RecordSet& m_rs;
    const bool m_utf8;
    const ReplTable& m_table;
    Out m_out;
    const QList<int>& m_slotFields;
    const int m_slotCount;
    static constexpr std::size_t kPrefixChunk = 32;
    std::vector<QString> m_fieldNames;
    std::vector<QString> m_attrNames;
    std::vector<std::string> m_prefixes;   // ' NAME="' of each column, padded to kPrefixChunk
    std::vector<std::size_t> m_prefixLengths;
    std::size_t m_prefixTotal = 0;
    std::size_t m_rowNumber = 0;   // of the row being written, from 1
};

} // namespace

void writePacket(const RecordSet& rs, bool utf8, const ByteSink& sink)
{
    Writer(rs, utf8, sink).write();
}

} // namespace data::detail
