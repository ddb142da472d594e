#include "platform/data/PacketReader.h"

#include "platform/data/DataError.h"
#include "platform/data/PacketFormat.h"
#include "platform/data/RowBlob.h"
#include "platform/text/Cp1252.h"


#include <array>
#include <deque>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace data::detail {
namespace {

constexpr int kMaxDepth = 64;

[[noreturn]] void refuse(const QString& why)
{
    throw PacketError(QStringLiteral("Arquivo XML inválido: %1").arg(why));
}

QString show(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(std::min<std::size_t>(s.size(), 60)));
}

bool isBlank(unsigned char c) { return c <= 0x20; }

// Windows-1252 byte of a code point; '?' when the code page lacks it.
char cp1252Byte(char32_t c)
{
    static const std::array<char16_t, 32> high = [] {
        std::array<char16_t, 32> t{};
        for (int i = 0; i < 32; ++i) {
            const char b = char(0x80 + i);
            t[std::size_t(i)] = cp1252::decode(&b, 1).at(0).unicode();
        }
        return t;
    }();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (high[std::size_t(i)] == c) return char(0x80 + i);
    return '?';
}

// One UTF-8 sequence at p (p < e); nullopt when malformed. Advances p.
std::optional<char32_t> decodeUtf8(const unsigned char*& p, const unsigned char* e)
{
    const unsigned char b = *p;
    int n = 0;
    char32_t c = 0;
    if (b < 0x80) { ++p; return b; }
    if (b >= 0xC2 && b <= 0xDF) { n = 1; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 2; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 3; c = b & 0x07; }
    else return std::nullopt;
    if (e - p <= n) return std::nullopt;
    for (int i = 1; i <= n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    p += n + 1;
    return c;
}

bool isValidUtf8(const unsigned char* p, const unsigned char* e)
{
    while (p < e) {
        while (e - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p >= e) break;
        if (*p < 0x80) { ++p; continue; }
        if (!decodeUtf8(p, e)) return false;
    }
    return true;
}

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && isBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

struct Attr {
    std::string_view name;
    std::string_view raw;    // between the quotes, still escaped
    bool escaped = false;    // holds "&"
};

struct ChangeTriple {
    std::size_t row;
    std::size_t replaces;
    int state;
};


class Reader {
public:
    Reader(const char* data, std::size_t size)
        : m_p(reinterpret_cast<const unsigned char*>(data)), m_end(m_p + size)
    {
    }

    RecordSetContent read()
    {
        if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF) {
            m_p += 3;
            m_utf8 = true;
        }
        skipBlanks();
        if (m_p == m_end || *m_p != '<') refuse(QStringLiteral("the file does not start with \"<\""));
        if (startsWith("<?")) readDeclaration();
        parseElements();
        if (!m_rootClosed) refuse(QStringLiteral("no DATAPACKET element"));
        return finish();
    }

private:
    enum class Elem { Ignored, Packet, Metadata, Fields, Field, Params, Param, RowData, Row };

    // --- lexical ---------------------------------------------------------

    bool startsWith(std::string_view s) const
    {
        return std::size_t(m_end - m_p) >= s.size() && std::memcmp(m_p, s.data(), s.size()) == 0;
    }
    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p)) ++m_p;
    }
    void skipPast(std::string_view terminator, const char* what)
    {
        const std::string_view rest(reinterpret_cast<const char*>(m_p), std::size_t(m_end - m_p));
        const std::size_t at = rest.find(terminator);
        if (at == std::string_view::npos) refuse(QStringLiteral("unterminated %1").arg(QLatin1String(what)));
        m_p += at + terminator.size();
    }
    std::string_view name()
    {
        const unsigned char* start = m_p;
        while (m_p < m_end && !isBlank(*m_p) && *m_p != '>' && *m_p != '/' && *m_p != '=' && *m_p != '<'
               && *m_p != '"' && *m_p != '\'')
            ++m_p;
        if (m_p == start) refuse(m_p == m_end ? QStringLiteral("the file is cut short") : QStringLiteral("a name is missing"));
        return {reinterpret_cast<const char*>(start), std::size_t(m_p - start)};
    }

    // Attributes up to ">" or "/>"; answers whether the element closed itself.
    bool attributes(std::vector<Attr>& out)
    {
        out.clear();
        for (;;) {
            skipBlanks();
            if (m_p == m_end) refuse(QStringLiteral("the file is cut short"));
            if (*m_p == '>') { ++m_p; return false; }
            if (*m_p == '/') {
                if (m_end - m_p < 2 || m_p[1] != '>') refuse(QStringLiteral("\"/\" without \">\""));
                m_p += 2;
                return true;
            }
            Attr a;
            a.name = name();
            skipBlanks();
            if (m_p == m_end || *m_p != '=') refuse(QStringLiteral("attribute %1 without a value").arg(show(a.name)));
            ++m_p;
            skipBlanks();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\'')) refuse(QStringLiteral("attribute %1 without quotes").arg(show(a.name)));
            const unsigned char quote = *m_p++;
            const void* close = std::memchr(m_p, quote, std::size_t(m_end - m_p));
            if (!close) refuse(QStringLiteral("the file is cut short"));
            a.raw = {reinterpret_cast<const char*>(m_p), std::size_t(static_cast<const unsigned char*>(close) - m_p)};
            if (std::memchr(a.raw.data(), '<', a.raw.size())) refuse(QStringLiteral("\"<\" inside attribute %1").arg(show(a.name)));
            a.escaped = std::memchr(a.raw.data(), '&', a.raw.size()) != nullptr;
            m_p = static_cast<const unsigned char*>(close) + 1;
            // A short list is searched; a long one through a set, so that a
            // crafted element of very many attributes stays linear.
            if (out.size() < ShortList) {
                for (const Attr& o : out)
                    if (o.name == a.name) refuse(QStringLiteral("attribute %1 twice").arg(show(a.name)));
            } else {
                if (out.size() == ShortList) {
                    m_attrSeen.clear();
                    for (const Attr& o : out) m_attrSeen.insert(o.name);
                }
                if (!m_attrSeen.insert(a.name).second) refuse(QStringLiteral("attribute %1 twice").arg(show(a.name)));
            }
            out.push_back(a);
        }
    }

    void readDeclaration()
    {
        m_p += 2;
        name();
        std::vector<Attr> attrs;
        for (;;) {
            skipBlanks();
            if (startsWith("?>")) { m_p += 2; break; }
            if (m_p == m_end) refuse(QStringLiteral("unterminated declaration"));
            Attr a;
            a.name = name();
            skipBlanks();
            if (m_p == m_end || *m_p != '=') refuse(QStringLiteral("malformed declaration"));
            ++m_p;
            skipBlanks();
            if (m_p == m_end || (*m_p != '"' && *m_p != '\'')) refuse(QStringLiteral("malformed declaration"));
            const unsigned char quote = *m_p++;
            const void* close = std::memchr(m_p, quote, std::size_t(m_end - m_p));
            if (!close) refuse(QStringLiteral("unterminated declaration"));
            a.raw = {reinterpret_cast<const char*>(m_p), std::size_t(static_cast<const unsigned char*>(close) - m_p)};
            m_p = static_cast<const unsigned char*>(close) + 1;
            attrs.push_back(a);
        }
        if (m_utf8) return;
        for (const Attr& a : attrs) {
            if (a.name != "encoding") continue;
            const QString enc = QString::fromLatin1(a.raw.data(), qsizetype(a.raw.size()));
            m_utf8 = enc.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 && isValidUtf8(m_p, m_end);
        }
    }

    // --- values ------------------------------------------------------------

    // Code point of the reference at p ("&...;"), advancing p past it.
    static char32_t entity(const unsigned char*& p, const unsigned char* e)
    {
        const unsigned char* semi = static_cast<const unsigned char*>(std::memchr(p, ';', std::size_t(std::min<std::ptrdiff_t>(e - p, 32))));
        if (!semi) refuse(QStringLiteral("malformed reference"));
        const std::string_view ref(reinterpret_cast<const char*>(p + 1), std::size_t(semi - p - 1));
        p = semi + 1;
        if (ref == "lt") return '<';
        if (ref == "gt") return '>';
        if (ref == "amp") return '&';
        if (ref == "apos") return '\'';
        if (ref == "quot") return '"';
        if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            std::uint32_t v = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
            if (!digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size() && v > 0
                && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF))
                return char32_t(v);
        }
        refuse(QStringLiteral("unknown reference \"&%1;\"").arg(show(ref)));
    }

    // Walks the characters of an attribute value (references resolved, text decoded).
    template <class F> void eachChar(std::string_view raw, F&& f) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data());
        const unsigned char* const e = p + raw.size();
        while (p < e) {
            if (*p == '&') {
                f(entity(p, e));
            } else if (m_utf8 && *p >= 0x80) {
                const auto c = decodeUtf8(p, e);
                if (c) f(*c);
                else { ++p; f(char32_t('?')); }
            } else if (!m_utf8 && *p >= 0x80) {
                const char b = char(*p++);
                f(char32_t(cp1252::decode(&b, 1).at(0).unicode()));
            } else {
                f(char32_t(*p++));
            }
        }
    }

    // The value as Windows-1252 bytes, at most `width` of them (0: no limit).
    void appendNarrow(std::string& out, std::string_view raw, bool escaped, std::size_t width) const
    {
        if (!escaped && (!m_utf8 || isAscii(raw))) {
            out.append(raw.substr(0, width ? std::min(width, raw.size()) : raw.size()));
            return;
        }
        std::size_t n = 0;
        eachChar(raw, [&](char32_t c) {
            if (width && n >= width) return;
            ++n;
            out.push_back(cp1252Byte(c));
        });
    }

    QString unicode(std::string_view raw) const
    {
        QString out;
        eachChar(raw, [&](char32_t c) {
            if (c >= 0x10000) {
                out += QChar(QChar::highSurrogate(c));
                out += QChar(QChar::lowSurrogate(c));
            } else {
                out += QChar(char16_t(c));
            }
        });
        return out;
    }

    // A value that is ASCII by nature (numbers, dates), references resolved and blanks trimmed.
    std::string_view plain(const Attr& a, std::string& scratch) const
    {
        if (!a.escaped) return trimmed(a.raw);
        scratch.clear();
        eachChar(a.raw, [&](char32_t c) { scratch.push_back(c < 0x80 ? char(c) : '?'); });
        return trimmed(scratch);
    }

    // --- structure -----------------------------------------------------------

    void parseElements()
    {
        std::vector<Attr> attrs;
        for (;;) {
            skipBlanks();
            if (m_p == m_end) break;
            if (*m_p != '<') refuse(QStringLiteral("text outside the elements"));
            if (startsWith("<?")) { skipPast("?>", "processing instruction"); continue; }
            if (startsWith("<!")) { skipPast("-->", "comment"); continue; }
            if (startsWith("</")) {
                m_p += 2;
                const std::string_view n = name();
                skipBlanks();
                if (m_p == m_end || *m_p != '>') refuse(QStringLiteral("malformed end tag"));
                ++m_p;
                if (m_stack.empty() || m_stack.back().first != n) refuse(QStringLiteral("end tag %1 does not match").arg(show(n)));
                endElement(m_stack.back().second);
                m_stack.pop_back();
                continue;
            }
            ++m_p;
            const std::string_view n = name();
            if (m_rootClosed) refuse(QStringLiteral("elements after the end of the packet"));
            const bool closed = attributes(attrs);
            if (int(m_stack.size()) + 1 > kMaxDepth) refuse(QStringLiteral("elements nested deeper than 64 levels"));
            const Elem kind = startElement(n, attrs);
            if (closed) endElement(kind);
            else m_stack.emplace_back(n, kind);
        }
        if (!m_stack.empty()) refuse(QStringLiteral("the file is cut short"));
    }

    Elem startElement(std::string_view n, const std::vector<Attr>& attrs)
    {
        const Elem parent = m_stack.empty() ? Elem::Ignored : m_stack.back().second;
        if (m_stack.empty()) {
            if (n != "DATAPACKET") refuse(QStringLiteral("the root element is %1").arg(show(n)));
            return Elem::Packet;
        }
        switch (parent) {
        case Elem::Packet:
            if (n == "METADATA") {
                if (m_metadataSeen) refuse(QStringLiteral("two METADATA elements"));
                m_metadataSeen = true;
                return Elem::Metadata;
            }
            if (n == "ROWDATA") {
                if (!m_fieldsDone) refuse(QStringLiteral("ROWDATA before the columns"));
                m_rowsStart = m_p;
                return Elem::RowData;
            }
            return Elem::Ignored;
        case Elem::Metadata:
            if (n == "FIELDS") return Elem::Fields;
            if (n == "PARAMS") {
                readParams(attrs);
                return Elem::Params;
            }
            return Elem::Ignored;
        case Elem::Fields:
            if (n == "FIELD") {
                readField(attrs);
                return Elem::Field;
            }
            return Elem::Ignored;
        case Elem::Params:
            if (n == "PARAM") {
                readParamElement(attrs);
                return Elem::Param;
            }
            return Elem::Ignored;
        case Elem::RowData:
            if (n == "ROW") {
                readRow(attrs);
                return Elem::Row;
            }
            return Elem::Ignored;
        default:
            return Elem::Ignored;
        }
    }

    void endElement(Elem kind)
    {
        if (kind == Elem::Fields) prepareColumns();
        if (kind == Elem::Packet) m_rootClosed = true;
    }

    // --- metadata ------------------------------------------------------------

    static int number(std::string_view text, const char* what)
    {
        int v = 0;
        const std::string_view t = trimmed(text);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 0)
            refuse(QStringLiteral("malformed %1 \"%2\"").arg(QLatin1String(what), show(text)));
        return v;
    }

    void readField(const std::vector<Attr>& attrs)
    {
        if (m_fieldsDone) refuse(QStringLiteral("a column after the columns"));
        FieldDef f;
        QString attrName, fieldType;
        bool hasAttrName = false, hasType = false;
        for (const Attr& a : attrs) {
            const QString v = unicode(a.raw);
            if (a.name == "attrname") { attrName = v; hasAttrName = true; }
            else if (a.name == "fieldname") f.name = v;
            else if (a.name == "fieldtype") { fieldType = v; hasType = true; }
            else if (a.name == "WIDTH") f.size = number(a.raw, "WIDTH");
            else if (a.name == "DECIMALS") f.decimals = number(a.raw, "DECIMALS");
            else if (a.name == "SUBTYPE") f.subtype = v;
            else if (a.name == "readonly") f.readOnly = v.compare(u"true", Qt::CaseInsensitive) == 0;
            else if (a.name == "required") f.required = v.compare(u"true", Qt::CaseInsensitive) == 0;
            else if (a.name == "hidden") f.hidden = v.compare(u"true", Qt::CaseInsensitive) == 0;
            else if (a.name == "linkfield") f.linkField = v.compare(u"true", Qt::CaseInsensitive) == 0;
            else if (a.name == "CALCULATED") f.calculated = v.compare(u"true", Qt::CaseInsensitive) == 0;
        }
        if (!hasAttrName || attrName.isEmpty()) refuse(QStringLiteral("a column without attrname"));
        if (!hasType) refuse(QStringLiteral("column %1 without fieldtype").arg(attrName));
        const auto kind = fieldKindFor(fieldType, f.subtype);
        if (!kind) refuse(QStringLiteral("column %1 of unknown kind \"%2\"").arg(attrName, fieldType));
        f.kind = *kind;
        if (f.kind == FieldKind::Decimal && f.decimals > ::Decimal::kMaxScale)
            refuse(QStringLiteral("column %1 with %2 decimals").arg(attrName).arg(f.decimals));
        if (f.name.isEmpty()) f.name = attrName;
        // Sets of views into the names kept below: linear however many columns.
        const QString& folded = m_foldedNames.emplace_back(f.name.toCaseFolded());
        if (!m_columnNames.insert(view16(folded)).second) refuse(QStringLiteral("column %1 twice").arg(f.name));
        const QString& kept = m_attrNames.emplace_back(attrName);
        if (!m_columnAttrNames.insert(view16(kept)).second)
            refuse(QStringLiteral("attribute name %1 for two columns").arg(attrName));
        m_content.fields.append(f);
    }

    void prepareColumns()
    {
        m_fieldsDone = true;
        m_columns.clear();
        for (qsizetype i = 0; i < m_content.fields.size(); ++i) {
            const QString& a = m_attrNames[std::size_t(i)];
            m_columns.push_back(m_utf8 ? a.toStdString() : cp1252::encode(a).toStdString());
        }
        m_columnByName.clear();
        for (std::size_t i = 0; i < m_columns.size(); ++i) m_columnByName.emplace(m_columns[i], int(i));
        m_values.assign(m_columns.size(), nullptr);
    }

    void readParams(const std::vector<Attr>& attrs)
    {
        for (const Attr& a : attrs) {
            if (a.name == "CHANGE_LOG") {
                readChangeLog(a);
                continue;
            }
            PacketParam p;
            p.name = unicode(a.name);
            p.value = unicode(a.raw);
            m_content.params.append(p);
        }
    }

    void readParamElement(const std::vector<Attr>& attrs)
    {
        PacketParam p;
        for (const Attr& a : attrs) {
            if (a.name == "Name") p.name = unicode(a.raw);
            else if (a.name == "Value") p.value = unicode(a.raw);
            else if (a.name == "Type") p.type = unicode(a.raw);
            else if (a.name == "Roundtrip") p.roundtrip = unicode(a.raw).compare(u"true", Qt::CaseInsensitive) == 0;
        }
        if (p.name.isEmpty()) refuse(QStringLiteral("PARAM without a name"));
        if (p.type.isEmpty()) p.type = QStringLiteral("string");
        m_content.params.append(p);
    }

    void readChangeLog(const Attr& a)
    {
        std::string scratch;
        std::string_view s = plain(a, scratch);
        std::vector<std::int64_t> numbers;
        while (!s.empty()) {
            std::int64_t v = 0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec != std::errc() || v < 0) refuse(QStringLiteral("malformed CHANGE_LOG"));
            numbers.push_back(v);
            s = trimmed(s.substr(std::size_t(r.ptr - s.data())));
        }
        if (numbers.size() % 3) refuse(QStringLiteral("CHANGE_LOG without whole triples"));
        for (std::size_t i = 0; i < numbers.size(); i += 3)
            m_changeLog.push_back({std::size_t(numbers[i]), std::size_t(numbers[i + 1]), int(numbers[i + 2] & 0x7FFFFFFF)});
    }

    // --- rows ------------------------------------------------------------------

    int columnOf(std::string_view n)
    {
        const std::size_t guess = m_lastColumn + 1;
        if (guess < m_columns.size() && m_columns[guess] == n) return int(m_lastColumn = guess);
        const auto it = m_columnByName.find(n);
        if (it == m_columnByName.end()) return -1;
        m_lastColumn = std::size_t(it->second);
        return it->second;
    }

    void readRow(const std::vector<Attr>& attrs)
    {
        std::fill(m_values.begin(), m_values.end(), nullptr);
        int state = 0;
        m_lastColumn = std::size_t(-1);
        for (const Attr& a : attrs) {
            const int c = columnOf(a.name);
            if (c >= 0) {
                m_values[std::size_t(c)] = &a;
            } else if (a.name == "RowState") {
                std::string scratch;
                state = number(plain(a, scratch), "RowState");
            }
        }
        m_builder.start(int(m_columns.size()));
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const Attr* a = m_values[c];
            if (!a) m_builder.addNull();
            else storeAttr(m_content.fields[qsizetype(c)], *a);
        }
        if (state && !m_hasStates) {
            m_hasStates = true;
            m_states.assign(m_rows.size(), 0);
        }
        if (m_hasStates) m_states.push_back(state);
        m_rows.push_back({m_content.arena.store(m_builder.bytes()), {}, 0, UpdateStatus::Unmodified});
        if (m_rows.size() == kEstimateAfter) {
            // Room for the rest of the rows at once, judged by the bytes per row so far.
            const std::size_t perRow = std::max<std::size_t>(1, std::size_t(m_p - m_rowsStart) / kEstimateAfter);
            m_rows.reserve(kEstimateAfter + std::size_t(m_end - m_p) / perRow * 11 / 10);
        }
    }

    [[noreturn]] void badValue(const FieldDef& f, const Attr& a) const
    {
        refuse(QStringLiteral("value \"%1\" of column %2 in row %3").arg(show(a.raw), f.name).arg(m_rows.size() + 1));
    }

    template <class T> bool parseNumber(std::string_view s, T& v) const
    {
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    }

    static bool digits(std::string_view s, std::size_t at, std::size_t n, int& v)
    {
        if (s.size() < at + n) return false;
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    }

    // "20150305" (also "2015-03-05").
    static std::optional<std::int64_t> parseDate(std::string_view s)
    {
        int y = 0, m = 0, d = 0;
        bool ok = false;
        if (s.size() == 8) ok = digits(s, 0, 4, y) && digits(s, 4, 2, m) && digits(s, 6, 2, d);
        else if (s.size() == 10 && s[4] == '-' && s[7] == '-') ok = digits(s, 0, 4, y) && digits(s, 5, 2, m) && digits(s, 8, 2, d);
        const QDate date(y, m, d);
        if (!ok || !date.isValid()) return std::nullopt;
        return date.toJulianDay();
    }

    // "14:05:07250" (also "14:05:07" and "14:05:07.250").
    static std::optional<std::int32_t> parseTime(std::string_view s)
    {
        int h = 0, m = 0, sec = 0, ms = 0;
        if (s.size() < 8 || s[2] != ':' || s[5] != ':' || !digits(s, 0, 2, h) || !digits(s, 3, 2, m)) return std::nullopt;
        if (s.size() == 11 && digits(s, 6, 5, sec)) { ms = sec % 1000; sec /= 1000; }
        else if (s.size() == 8 && digits(s, 6, 2, sec)) {}
        else if (s.size() == 12 && s[8] == '.' && digits(s, 6, 2, sec) && digits(s, 9, 3, ms)) {}
        else return std::nullopt;
        if (h > 23 || m > 59 || sec > 59) return std::nullopt;
        return std::int32_t(((h * 60 + m) * 60 + sec) * 1000 + ms);
    }

    void storeAttr(const FieldDef& f, const Attr& a)
    {
        if (isTextKind(f.kind)) {
            const std::size_t width = f.kind == FieldKind::Memo || f.size <= 0 ? 0 : std::size_t(f.size);
            if (f.kind == FieldKind::WideText) {
                QString t = unicode(a.raw);
                if (width && std::size_t(t.size()) > width) t.truncate(qsizetype(width));
                m_builder.add(t.constData(), std::size_t(t.size()) * sizeof(QChar));
                return;
            }
            appendNarrow(m_builder.payload(), a.raw, a.escaped, width);
            m_builder.closeSlot();
            return;
        }
        const std::string_view s = plain(a, m_scratch);
        if (s.empty()) {   // an empty attribute of a column that holds no text: null
            m_builder.addNull();
            return;
        }
        if (isIntegerKind(f.kind)) {
            std::int64_t v = 0;
            if (!parseNumber(s, v)) badValue(f, a);
            const bool inRange = [&] {
                switch (f.kind) {
                case FieldKind::Int8: return v >= -128 && v <= 127;
                case FieldKind::Int16: return v >= -32768 && v <= 32767;
                case FieldKind::Int32: return v >= INT32_MIN && v <= INT32_MAX;
                case FieldKind::UInt8: return v >= 0 && v <= 255;
                case FieldKind::UInt16: return v >= 0 && v <= 65535;
                case FieldKind::UInt32: return v >= 0 && v <= std::int64_t(UINT32_MAX);
                default: return true;
                }
            }();
            if (!inRange) badValue(f, a);
            m_builder.addPod(v);
            return;
        }
        switch (f.kind) {
        case FieldKind::Boolean: {
            const char c = s.front();
            if (c != 'T' && c != 't' && c != 'F' && c != 'f') badValue(f, a);
            m_builder.addPod(std::uint8_t(c == 'T' || c == 't'));
            return;
        }
        case FieldKind::Float4:
        case FieldKind::Float8: {
            double v = 0;
            if (!parseNumber(s, v)) badValue(f, a);
            if (f.kind == FieldKind::Float4) v = double(float(v));
            m_builder.addPod(v);
            return;
        }
        case FieldKind::Decimal: {
            const auto d = ::Decimal::parse(QString::fromLatin1(s.data(), qsizetype(s.size())));
            if (!d) badValue(f, a);
            try {
                m_builder.addPod(d->rescaled(f.decimals).units());
            } catch (const std::overflow_error&) {
                badValue(f, a);
            }
            return;
        }
        case FieldKind::Date: {
            const auto jd = parseDate(s);
            if (!jd) badValue(f, a);
            m_builder.addPod(*jd);
            return;
        }
        case FieldKind::Time: {
            const auto ms = parseTime(s);
            if (!ms) badValue(f, a);
            m_builder.addPod(*ms);
            return;
        }
        case FieldKind::DateTime: {
            const std::size_t t = s.find('T');
            const auto jd = parseDate(s.substr(0, t));
            const auto ms = t == std::string_view::npos ? std::optional<std::int32_t>(0) : parseTime(s.substr(t + 1));
            if (!jd || !ms) badValue(f, a);
            char buf[12];
            std::memcpy(buf, &*jd, 8);
            std::memcpy(buf + 8, &*ms, 4);
            m_builder.add(buf, 12);
            return;
        }
        case FieldKind::Binary: {
            if (s.size() % 2) badValue(f, a);
            std::string& out = m_builder.payload();
            for (std::size_t i = 0; i < s.size(); i += 2) {
                unsigned v = 0;
                const auto r = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
                if (r.ec != std::errc() || r.ptr != s.data() + i + 2) badValue(f, a);
                out.push_back(char(v));
            }
            m_builder.closeSlot();
            return;
        }
        default:
            badValue(f, a);
        }
    }

    // --- change log --------------------------------------------------------------

    RecordSetContent finish()
    {
        if (!m_metadataSeen || !m_fieldsDone) refuse(QStringLiteral("no column descriptions"));
        const std::size_t n = m_rows.size();
        std::vector<std::size_t> replaces(n + 1, 0);    // modified row -> the row it replaces
        std::vector<std::uint64_t> seq(n + 1, 0);
        std::vector<bool> isOriginal(n + 1, false);
        std::uint64_t order = 0;
        for (const ChangeTriple& t : m_changeLog) {
            if (t.row < 1 || t.row > n || t.replaces > n || t.replaces == t.row)
                refuse(QStringLiteral("CHANGE_LOG names rows that the packet does not hold"));
            seq[t.row] = ++order;
            if (t.replaces && (t.state & RowModified)) {
                replaces[t.row] = t.replaces;
                isOriginal[t.replaces] = true;
            }
        }
        RecordSetContent& c = m_content;
        if (!m_hasStates && m_changeLog.empty()) {   // plain data: the rows as read
            c.rows = std::move(m_rows);
            return std::move(m_content);
        }
        m_states.resize(n, 0);
        c.rows.reserve(n);
        for (std::size_t i = 1; i <= n; ++i) {
            const RowRef data = m_rows[i - 1].data;
            const int state = m_states[i - 1];
            if (isOriginal[i]) continue;
            if (!seq[i] && state) seq[i] = ++order;
            if (state & RowDeleted) {
                c.deleted.push_back({data, seq[i], c.rows.size()});
            } else if (state & RowInserted) {
                c.rows.push_back({data, {}, seq[i], UpdateStatus::Inserted});
            } else if (state & RowModified) {
                std::size_t o = replaces[i];
                if (!o) refuse(QStringLiteral("a changed row without its original"));
                for (std::size_t steps = 0; replaces[o] && steps < n; ++steps) o = replaces[o];
                if (replaces[o]) refuse(QStringLiteral("CHANGE_LOG links rows in a circle"));
                if (m_states[o - 1] & RowInserted) c.rows.push_back({data, {}, seq[i], UpdateStatus::Inserted});
                else c.rows.push_back({data, m_rows[o - 1].data, seq[i], UpdateStatus::Modified});
            } else {
                c.rows.push_back({data, {}, 0, UpdateStatus::Unmodified});
            }
        }
        c.lastSeq = order;
        return std::move(m_content);
    }

    const unsigned char* m_p;
    const unsigned char* const m_end;
    bool m_utf8 = false;
    bool m_rootClosed = false;
    bool m_metadataSeen = false;
    bool m_fieldsDone = false;
    std::vector<std::pair<std::string_view, Elem>> m_stack;

    RecordSetContent m_content;
    std::deque<QString> m_attrNames;
    static std::u16string_view view16(const QString& s) { return {reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size())}; }
    std::deque<QString> m_foldedNames;   // the column names case-folded
    std::unordered_set<std::u16string_view> m_columnNames;       // into m_foldedNames
    std::unordered_set<std::u16string_view> m_columnAttrNames;   // into m_attrNames
    static constexpr std::size_t ShortList = 16;
    std::unordered_set<std::string_view> m_attrSeen;   // names of a long attribute list
    std::vector<std::string> m_columns;   // attrname bytes as the file spells them
    std::unordered_map<std::string_view, int> m_columnByName;
    std::size_t m_lastColumn = 0;
    std::vector<const Attr*> m_values;
    RowBuilder m_builder;
    std::string m_scratch;
    RowVector m_rows;
    std::vector<int> m_states;            // RowState of each row, once one row had one
    bool m_hasStates = false;
    const unsigned char* m_rowsStart = nullptr;
    static constexpr std::size_t kEstimateAfter = 4096;
    std::vector<ChangeTriple> m_changeLog;
};

} // namespace

RecordSetContent readPacket(const char* data, std::size_t size)
{
    return Reader(data, size).read();
}

} // namespace data::detail
