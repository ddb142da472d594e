#include "platform/data/PacketReader.h"

#include "platform/data/DataError.h"
#include "platform/data/DeletionOrder.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/HugePages.h"
#include "platform/data/NameIndex.h"
#include "platform/data/Packet.h"
#include "platform/data/PacketFormat.h"
#include "platform/data/RowBlob.h"
#include "platform/text/CodePoint.h"
#include "platform/text/Cp1252.h"


#include <algorithm>
#include <functional>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <optional>

namespace data::detail {
namespace {

constexpr int kMaxDepth = 64;

[[noreturn]] void refuse(const QString& why)
{
    throw PacketError(QStringLiteral("Arquivo XML inválido: %1").arg(why));
}

// A column that holds a record set of its own, with its own columns and, in
// each row, its own rows: a valid packet that a record set cannot hold.
// `where`: the position of the column, as Reader::position gives it.
[[noreturn]] void refuseNested(const QString& column, const QString& where)
{
    throw PacketError(QStringLiteral("Arquivo XML não suportado: a coluna %1, %2, guarda um conjunto de registros aninhado, "
                                     "e conjuntos de registros aninhados não são suportados")
                          .arg(column, where));
}

QString byteHex(unsigned char b)
{
    return QStringLiteral("%1").arg(unsigned(b), 2, 16, QLatin1Char('0')).toUpper();
}

// Up to 60 bytes of the file, as a message quotes them: in its encoding,
// and never ending inside a UTF-8 character.
QString show(std::string_view s, bool utf8)
{
    std::size_t n = std::min<std::size_t>(s.size(), 60);
    if (!utf8) return cp1252::decode(s.data(), qsizetype(n));
    while (n < s.size() && n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return QString::fromUtf8(s.data(), qsizetype(n));
}

bool isBlank(unsigned char c) { return c <= 0x20; }

// Windows-1252 byte of a code point; nullopt when the code page lacks it.
std::optional<char> cp1252Byte(char32_t c)
{
    const int byte = cp1252::byteOf(c);
    if (byte < 0) return std::nullopt;
    return char(byte);
}

QString characterText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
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

// Whether the bytes from p to the end of the file are the start of a UTF-8
// sequence that the end cuts short: a file cut inside a character.
bool cutInsideCharacter(const unsigned char* p, const unsigned char* e)
{
    const unsigned char b = *p;
    std::ptrdiff_t n = 0;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    if (e - p >= n) return false;
    return std::all_of(p + 1, e, [](unsigned char c) { return (c & 0xC0) == 0x80; });
}

// The first byte from p on that begins no valid UTF-8 sequence; e when
// there is none.
const unsigned char* firstInvalidUtf8(const unsigned char* p, const unsigned char* e)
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
        const unsigned char* at = p;
        if (!decodeUtf8(p, e)) return at;
    }
    return e;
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

// The decimals a number written in `s` holds, its trailing zeros left out:
// "1.50" holds one, "1.0000000000000000000001" twenty-two. Counted in the
// text, since a Decimal keeps no more than it can hold.
std::size_t decimalsWritten(std::string_view s)
{
    s = trimmed(s);
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos) return 0;
    std::string_view fraction = s.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    return fraction.size();
}

struct Attr {
    std::string_view name;
    std::string_view raw;    // between the quotes, still escaped
    bool escaped = false;    // holds "&"
};

// The lists that grow with the columns of a packet or the attributes of an
// element, which may run to millions: their large blocks on huge pages, where
// a page fault costs as much as reading hundreds of attributes.
template <class T> using Big = std::vector<T, LargeAllocator<T>>;
using AttrList = Big<Attr>;

std::uint32_t hashOf(std::string_view s) { return nameHash(s); }
std::uint32_t hashOf(std::u16string_view s) { return nameHash(s); }
std::uint32_t hashOf(const QString& s) { return nameHash(s); }

struct ChangeTriple {
    std::size_t row;
    std::size_t replaces;
    std::int64_t state;
    const unsigned char* at;   // the CHANGE_LOG value that holds it, in the file
};


class Reader {
public:
    Reader(const char* data, std::size_t size)
        : m_begin(reinterpret_cast<const unsigned char*>(data)), m_p(m_begin), m_end(m_p + size)
    {
    }

    RecordSetContent read()
    {
        refuseUtf32();
        refuseUtf16();
        if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF) {
            m_p += 3;
            m_utf8 = true;
        }
        refuseNul();
        skipBlanks();
        requireOpening();
        if (startsWithDeclaration()) readDeclaration();
        if (m_utf8) refuseInvalidUtf8();
        try {
            parseElements();
        } catch (const PacketError&) {
            // Columns read before the fault that clash are named first.
            if (!m_fieldsDone && !m_attrNames.empty()) requireDistinctColumns();
            throw;
        }
        if (!m_rootClosed)
            refuse(QStringLiteral("falta o elemento DATAPACKET: o arquivo termina %1 sem ele").arg(position(m_end)));
        return finish();
    }

private:
    enum class Elem { Ignored, Packet, Metadata, Fields, Field, Params, Param, RowData, Row };

    // --- lexical ---------------------------------------------------------

    bool startsWith(std::string_view s) const
    {
        return std::size_t(m_end - m_p) >= s.size() && std::memcmp(m_p, s.data(), s.size()) == 0;
    }
    // The XML declaration: "<?xml" and a blank. Any other "<?" opens a
    // processing instruction, skipped as any other.
    bool startsWithDeclaration() const
    {
        return std::size_t(m_end - m_p) > 5 && std::memcmp(m_p, "<?xml", 5) == 0 && isBlank(m_p[5]);
    }
    // A processing instruction named "xml" in another case ("<?XML") or
    // without the declaration's blank ("<?xml?>"): a name XML keeps for the
    // declaration. Skipped, its encoding would be passed over.
    bool startsWithReservedTarget() const
    {
        if (m_end - m_p < 6 || m_p[0] != '<' || m_p[1] != '?') return false;
        const bool xml = (m_p[2] | 0x20) == 'x' && (m_p[3] | 0x20) == 'm' && (m_p[4] | 0x20) == 'l';
        return xml && (isBlank(m_p[5]) || m_p[5] == '?');
    }
    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p)) ++m_p;
    }
    QString show(std::string_view s) const { return data::detail::show(s, m_utf8); }
    // Where `p` stands in the file, as the messages name it.
    QString position(const unsigned char* p) const
    {
        return QStringLiteral("na posição %1 (contada a partir de 0)").arg(qint64(p - m_begin));
    }
    QString position(std::string_view inFile) const { return position(reinterpret_cast<const unsigned char*>(inFile.data())); }

    // The file ends inside the packet: cut short, or still being written.
    // Which rows it holds whole is said, so that the rest can be looked for.
    // `inside`: the markup the end cuts, when the end falls in a comment or
    // a processing instruction, with its position.
    [[noreturn]] void refuseCutShort(const QString& inside = {}) const
    {
        const QString cut = QStringLiteral("o arquivo termina antes do fim do pacote");
        const QString within = inside.isEmpty() ? QString() : QStringLiteral(", dentro %1").arg(inside);
        if (m_rows.empty()) refuse(cut + within + QStringLiteral(", antes da primeira linha"));
        refuse(cut + QStringLiteral(", depois da linha %1").arg(m_rows.size()) + within);
    }

    // A file in UTF-32 (a byte-order mark of it, or its first "<" stored in
    // four bytes, three of them 0), named as such rather than as UTF-16,
    // whose mark and characters begin alike.
    void refuseUtf32() const
    {
        const QString utf32 = QStringLiteral("o arquivo está em UTF-32, uma codificação que pacotes de dados não usam: ");
        static constexpr unsigned char littleEndian[] = {0xFF, 0xFE, 0, 0};
        static constexpr unsigned char bigEndian[] = {0, 0, 0xFE, 0xFF};
        if (m_end - m_begin >= 4
            && (std::memcmp(m_begin, littleEndian, 4) == 0 || std::memcmp(m_begin, bigEndian, 4) == 0))
            refuse(utf32 + QStringLiteral("marca de ordem de bytes %1 %2 %3 %4 %5")
                               .arg(byteHex(m_begin[0]), byteHex(m_begin[1]), byteHex(m_begin[2]), byteHex(m_begin[3]),
                                    position(m_begin)));
        // The character in the byte `at` of each group of four, the other
        // three 0: blanks, then "<".
        for (const int at : {0, 3}) {
            const auto only = [&](const unsigned char* p) {
                for (int i = 0; i < 4; ++i)
                    if (i != at && p[i] != 0) return false;
                return p[at] != 0;
            };
            const unsigned char* p = m_begin;
            while (m_end - p >= 4 && only(p) && isBlank(p[at])) p += 4;
            if (m_end - p >= 4 && only(p) && p[at] == '<')
                refuse(utf32 + QStringLiteral("\"<\" escrito em quatro bytes, três deles 0x00, %1").arg(position(p)));
        }
    }

    // A file in UTF-16 (a byte-order mark of it, or its first "<" stored in
    // two bytes, one of them 0) would only be refused further on for a byte 0
    // or a first byte that is not "<": the encoding is named instead.
    void refuseUtf16() const
    {
        const QString utf16 = QStringLiteral("o arquivo está em UTF-16, uma codificação que pacotes de dados não usam: ");
        if (m_end - m_begin >= 2 && ((m_begin[0] == 0xFF && m_begin[1] == 0xFE) || (m_begin[0] == 0xFE && m_begin[1] == 0xFF)))
            refuse(utf16 + QStringLiteral("marca de ordem de bytes %1 %2 %3").arg(byteHex(m_begin[0]), byteHex(m_begin[1]), position(m_begin)));
        const auto refuseAt = [&](const unsigned char* p) {
            if (m_end - p < 2) return;
            if (p[0] == '<' && p[1] == 0) refuse(utf16 + QStringLiteral("\"<\" seguido do byte 0x00 %1").arg(position(p)));
            if (p[0] == 0 && p[1] == '<') refuse(utf16 + QStringLiteral("o byte 0x00 seguido de \"<\" %1").arg(position(p)));
        };
        const unsigned char* p = m_begin;
        while (p < m_end && *p != 0 && isBlank(*p)) ++p;
        refuseAt(p);
        // Blanks written in UTF-16 too: two bytes each, one of them 0, in
        // either order.
        for (const int zero : {1, 0}) {
            p = m_begin;
            while (m_end - p >= 2 && p[zero] == 0 && p[1 - zero] != 0 && isBlank(p[1 - zero])) p += 2;
            if (p != m_begin) refuseAt(p);
        }
    }

    // XML admits the byte 0 nowhere. Taken for a blank, a block of them (what
    // a crash leaves in a file it was writing) would drop whole rows without
    // a word.
    void refuseNul() const
    {
        if (const void* nul = std::memchr(m_begin, 0, std::size_t(m_end - m_begin)))
            refuse(QStringLiteral("byte 0x00 %1, que um arquivo XML não admite em lugar nenhum")
                       .arg(position(static_cast<const unsigned char*>(nul))));
    }

    void requireOpening() const
    {
        const QString notXml = QStringLiteral("o arquivo não começa com \"<\"");
        if (m_begin == m_end) refuse(notXml + QStringLiteral(": está vazio"));
        if (m_p == m_end) refuse(notXml + QStringLiteral(": até o fim, %1, só tem brancos").arg(position(m_end)));
        if (*m_p != '<') refuse(notXml + QStringLiteral(", mas com o byte 0x%1 %2").arg(byteHex(*m_p), position(m_p)));
    }

    // Moves past the end of the markup that opens at m_p, whose first
    // `opening` bytes are known. Without an end, refuses the file with
    // `unterminated`, given the markup's position; but inside a packet whose
    // end the file lacks, the file is cut short there, after its last whole
    // row, and `cut` names the markup so.
    void skipPast(std::size_t opening, std::string_view terminator, const QString& unterminated, const QString& cut)
    {
        const unsigned char* const start = m_p;
        const std::string_view rest(reinterpret_cast<const char*>(m_p + opening), std::size_t(m_end - m_p) - opening);
        const std::size_t at = rest.find(terminator);
        if (at == std::string_view::npos) {
            if (!m_stack.empty() && rest.find("</DATAPACKET") == std::string_view::npos)
                refuseCutShort(cut.arg(position(start)));
            refuse(unterminated.arg(position(start)));
        }
        m_p += opening + at + terminator.size();
    }

    // A comment ("<!--" up to "-->"): skipped, wherever an element may stand.
    void skipComment()
    {
        skipPast(4, "-->", QStringLiteral("comentário sem o fim, aberto %1"), QStringLiteral("do comentário aberto %1"));
    }

    // A processing instruction ("<?" up to "?>"): a note to some program,
    // which holds no data; skipped wherever an element may stand. The XML
    // declaration stands only at the start of the file: one further on (after
    // a comment, say) is refused, as any XML reader does, rather than read
    // with its encoding passed over.
    void skipInstruction()
    {
        if (startsWithDeclaration())
            refuse(QStringLiteral("declaração XML %1, fora do início do arquivo, o único lugar em que ela pode estar")
                       .arg(position(m_p)));
        if (startsWithReservedTarget())
            refuse(QStringLiteral("instrução de processamento %1 de nome \"%2\", reservado à declaração XML, que se "
                                  "escreve \"<?xml\" em minúsculas, seguido de um espaço, no início do arquivo")
                       .arg(position(m_p), show({reinterpret_cast<const char*>(m_p) + 2, 3})));
        skipPast(2, "?>", QStringLiteral("instrução de processamento sem o fim, aberta %1"),
                 QStringLiteral("da instrução de processamento aberta %1"));
    }

    // Any other markup that opens with "<!": a CDATA section, a DOCTYPE or
    // other declaration. None belongs to a data packet, and skipping one
    // could skip rows with it: the file is refused.
    [[noreturn]] void refuseDeclaration() const
    {
        if (startsWith("<![CDATA["))
            refuse(QStringLiteral("seção CDATA %1, que um pacote de dados não admite").arg(position(m_p)));
        if (startsWith("<!DOCTYPE"))
            refuse(QStringLiteral("declaração DOCTYPE %1, que um pacote de dados não admite").arg(position(m_p)));
        const unsigned char* e = m_p + 2;
        while (e < m_end && e - m_p < 24 && !isBlank(*e) && *e != '>' && *e != '<') ++e;
        refuse(QStringLiteral("marcação \"%1\" %2, que um pacote de dados não admite")
                   .arg(show({reinterpret_cast<const char*>(m_p), std::size_t(e - m_p)}), position(m_p)));
    }
    std::string_view name()
    {
        const unsigned char* start = m_p;
        while (m_p < m_end && !isBlank(*m_p) && *m_p != '>' && *m_p != '/' && *m_p != '=' && *m_p != '<'
               && *m_p != '"' && *m_p != '\'')
            ++m_p;
        // A name that runs to the end of the file may be cut itself.
        if (m_p == m_end) refuseCutShort();
        if (m_p == start) refuse(QStringLiteral("falta um nome de elemento ou de atributo %1").arg(position(m_p)));
        return {reinterpret_cast<const char*>(start), std::size_t(m_p - start)};
    }

    // The next attribute of a start tag into `a`; false at the end of the tag,
    // with `closed` saying whether the element closed itself.
    bool nextAttribute(Attr& a, bool& closed)
    {
        skipBlanks();
        if (m_p == m_end) refuseCutShort();
        if (*m_p == '>') {
            ++m_p;
            closed = false;
            return false;
        }
        if (*m_p == '/') {
            if (m_end - m_p < 2) refuseCutShort();
            if (m_p[1] != '>') refuse(QStringLiteral("\"/\" sem \">\" %1").arg(position(m_p)));
            m_p += 2;
            closed = true;
            return false;
        }
        a.name = name();
        skipBlanks();
        if (m_p == m_end) refuseCutShort();
        if (*m_p != '=') refuse(QStringLiteral("atributo %1 %2 sem valor").arg(show(a.name), position(a.name)));
        ++m_p;
        skipBlanks();
        if (m_p == m_end) refuseCutShort();
        if (*m_p != '"' && *m_p != '\'') refuse(QStringLiteral("atributo %1 %2 sem aspas").arg(show(a.name), position(a.name)));
        const unsigned char quote = *m_p++;
        const void* close = std::memchr(m_p, quote, std::size_t(m_end - m_p));
        if (!close) refuseCutShort();
        a.raw = {reinterpret_cast<const char*>(m_p), std::size_t(static_cast<const unsigned char*>(close) - m_p)};
        if (const void* lt = std::memchr(a.raw.data(), '<', a.raw.size()))
            refuse(QStringLiteral("\"<\" %1, dentro do atributo %2").arg(position(static_cast<const unsigned char*>(lt)), show(a.name)));
        a.escaped = std::memchr(a.raw.data(), '&', a.raw.size()) != nullptr;
        m_p = static_cast<const unsigned char*>(close) + 1;
        return true;
    }

    // Attributes up to ">" or "/>"; answers whether the element closed itself.
    // Whether a name comes twice is left to requireDistinct.
    bool attributes(AttrList& out)
    {
        out.clear();
        Attr a;
        bool closed = false;
        while (nextAttribute(a, closed)) out.push_back(a);
        return closed;
    }

    // The attributes of a row, each put in the slot of its column as it is
    // read, so that a row of a million attributes keeps no list of them all:
    // only the names of no column are kept, to be checked for repeats. What
    // is wrong with the attributes is refused once the whole start tag is read
    // (readRow), as for any other element: the first fault in their order.
    bool rowAttributes()
    {
        std::fill(m_values.begin(), m_values.end(), nullptr);
        m_rowAttrs.clear();
        m_otherNames.clear();
        m_rowFault = RowFault::None;
        m_stateSeen = false;
        m_lastColumn = std::size_t(-1);
        Attr a;
        bool closed = false;
        while (nextAttribute(a, closed)) {
            if (m_rowFault != RowFault::None) continue;
            const int c = columnOf(a.name);
            if (c >= 0) {
                if (m_values[std::size_t(c)]) {
                    m_rowFault = RowFault::Repeated;
                    m_faultAttr = a;
                    continue;
                }
                // Room for one attribute a column was made when the columns
                // were read (prepareColumns): the slots' addresses hold.
                m_rowAttrs.push_back(a);
                m_values[std::size_t(c)] = &m_rowAttrs.back();
            } else if (a.name == "RowState") {
                if (m_stateSeen) {
                    m_rowFault = RowFault::Repeated;
                    m_faultAttr = a;
                    continue;
                }
                m_stateSeen = true;
                m_state = a;
                std::string scratch;
                if (!wholeNumber(plain(a, scratch))) {
                    m_rowFault = RowFault::BadState;
                    m_faultAttr = a;
                }
            } else {
                m_otherNames.push_back(a.name);
            }
        }
        return closed;
    }

    // Refuses a list that names an attribute twice. A short list is searched;
    // a long one goes through the index, so that an element of very many
    // attributes stays linear.
    void requireDistinct(const AttrList& attrs)
    {
        requireDistinctNames(attrs.size(), [&](std::size_t i) { return attrs[i].name; });
    }

    template <class NameAt> void requireDistinctNames(std::size_t n, NameAt&& at)
    {
        if (n <= ShortList) {
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (at(j) == at(i)) refuseRepeated(at(i));
            return;
        }
        m_hashes.resize(n);
        for (std::size_t i = 0; i < n; ++i) m_hashes[i] = hashOf(at(i));
        const std::uint32_t repeated = m_attrSeen.build(m_hashes.data(), m_hashes.size(), [&](std::uint32_t a, std::uint32_t b) { return at(a) == at(b); });
        m_attrSeen.clear();
        m_hashes = {};
        if (repeated != NameIndex::kNone) refuseRepeated(at(repeated));
    }

    // `name`: the repeat, where it stands in the file.
    [[noreturn]] void refuseRepeated(std::string_view name) const
    {
        refuse(QStringLiteral("atributo %1 repetido %2").arg(show(name), position(name)));
    }

    void readDeclaration()
    {
        const unsigned char* const start = m_p;
        const auto unterminated = [&] { refuse(QStringLiteral("declaração XML sem o fim, aberta %1").arg(position(start))); };
        const auto malformed = [&] { refuse(QStringLiteral("declaração XML malformada %1").arg(position(m_p))); };
        m_p += 2;
        name();
        AttrList attrs;
        for (;;) {
            skipBlanks();
            if (startsWith("?>")) { m_p += 2; break; }
            if (m_p == m_end) unterminated();
            Attr a;
            a.name = name();
            skipBlanks();
            if (m_p == m_end) unterminated();
            if (*m_p != '=') malformed();
            ++m_p;
            skipBlanks();
            if (m_p == m_end) unterminated();
            if (*m_p != '"' && *m_p != '\'') malformed();
            const unsigned char quote = *m_p++;
            const void* close = std::memchr(m_p, quote, std::size_t(m_end - m_p));
            if (!close) unterminated();
            a.raw = {reinterpret_cast<const char*>(m_p), std::size_t(static_cast<const unsigned char*>(close) - m_p)};
            m_p = static_cast<const unsigned char*>(close) + 1;
            // Two encodings, say, of which a reader would take either.
            for (const Attr& earlier : attrs)
                if (earlier.name == a.name) refuseRepeated(a.name);
            attrs.push_back(a);
        }
        if (m_utf8) return;
        for (const Attr& a : attrs) {
            if (a.name != "encoding") continue;
            const QString enc = QString::fromLatin1(a.raw.data(), qsizetype(a.raw.size()));
            m_utf8 = enc.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
        }
    }

    // A file that says it is UTF-8 (byte-order mark or declaration) must be
    // UTF-8 throughout. Read in the ANSI code page instead, one stray byte
    // would turn every accented letter of the file into two others
    // ("Câmara" into "CÃ¢mara") without a word, and a file saved afterwards
    // would keep them so; the file is refused, naming the byte.
    void refuseInvalidUtf8() const
    {
        const bool mark = m_end - m_begin >= 3 && m_begin[0] == 0xEF && m_begin[1] == 0xBB && m_begin[2] == 0xBF;
        const unsigned char* bad = firstInvalidUtf8(m_begin + (mark ? 3 : 0), m_end);
        // A character the end of the file cuts short is a file cut short,
        // which the reading of its elements refuses saying after which row.
        if (bad == m_end || cutInsideCharacter(bad, m_end)) return;
        refuse(QStringLiteral("o arquivo se declara UTF-8, mas o byte 0x%1 %2 não forma um caractere UTF-8 válido")
                   .arg(byteHex(*bad), position(bad)));
    }

    // --- values ------------------------------------------------------------

    // Code point of the reference at p ("&...;"), advancing p past it.
    // `p` points into the file, whose position a fault names.
    char32_t entity(const unsigned char*& p, const unsigned char* e) const
    {
        const unsigned char* const amp = p;
        // A character reference may pad its number with any count of zeros.
        const unsigned char* semi = static_cast<const unsigned char*>(std::memchr(p, ';', std::size_t(e - p)));
        if (!semi) refuse(QStringLiteral("referência de caractere malformada %1").arg(position(amp)));
        const std::string_view ref(reinterpret_cast<const char*>(p + 1), std::size_t(semi - p - 1));
        p = semi + 1;
        if (ref == "lt") return '<';
        if (ref == "gt") return '>';
        if (ref == "amp") return '&';
        if (ref == "apos") return '\'';
        if (ref == "quot") return '"';
        if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
            std::uint32_t v = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
            if (!digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size() && v > 0
                && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                // XML admits no reference to a control character other than
                // the tab and the line ends: taken in, it would be left out
                // when the packet is written and come back as other text.
                if (isForbiddenInXml(char32_t(v)))
                    refuse(QStringLiteral("referência \"&%1;\" %2 ao caractere %3, que um arquivo XML não admite")
                               .arg(show(ref), position(amp), codepoint::name(char32_t(v))));
                return char32_t(v);
            }
        }
        refuse(QStringLiteral("referência \"&%1;\" desconhecida %2").arg(show(ref), position(amp)));
    }

    // The character at p (p < e) as the file's encoding writes it, a
    // reference left as it is ("&" is a character); nullopt, p not moved, for
    // bytes that form no UTF-8 character. Advances p.
    std::optional<char32_t> fileChar(const unsigned char*& p, const unsigned char* e) const
    {
        if (m_utf8) return decodeUtf8(p, e);
        return cp1252::charOf(*p++);
    }

    // Walks the characters of an attribute value (references resolved, text decoded).
    template <class F> void eachChar(std::string_view raw, F&& f) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data());
        const unsigned char* const e = p + raw.size();
        while (p < e) {
            if (*p == '&') {
                f(entity(p, e));
            } else if (*p < 0x80) {
                f(char32_t(*p++));
            } else if (const auto c = fileChar(p, e)) {
                f(*c);
            } else {
                ++p;
                f(char32_t('?'));
            }
        }
    }

    // The value of `a` as Windows-1252 bytes, at most `width` of them (0: no
    // limit). A value that the column cannot hold as it is written, longer
    // than its width or with a character the code page lacks, is refused
    // rather than cut or changed.
    void appendNarrow(std::string& out, const FieldDef& f, const Attr& a, std::size_t width) const
    {
        if (!a.escaped && (!m_utf8 || isAscii(a.raw))) {
            if (width && a.raw.size() > width) refuseWidth(f, a, a.raw.size());
            out.append(a.raw);
            return;
        }
        std::size_t n = 0;
        eachChar(a.raw, [&](char32_t c) {
            const auto byte = cp1252Byte(c);
            if (!byte)
                refuse(QStringLiteral("valor \"%1\" na coluna %2, linha %3, %4, com o caractere \"%5\" (%6), que a "
                                      "coluna não guarda: ela guarda o texto em Windows-1252 (ANSI)")
                           .arg(show(a.raw), f.name, QString::number(m_rows.size() + 1), position(a.raw),
                                characterText(c), codepoint::name(c)));
            ++n;
            out.push_back(*byte);
        });
        if (width && n > width) refuseWidth(f, a, n);
    }

    // The width of a text column counts characters, whatever bytes the
    // file's encoding gives them.
    [[noreturn]] void refuseWidth(const FieldDef& f, const Attr& a, std::size_t characters) const
    {
        refuse(QStringLiteral("valor \"%1\" na coluna %2, linha %3, %4, com %5 caracteres, mais do que os %6 da largura "
                              "(WIDTH) da coluna")
                   .arg(show(a.raw), f.name, QString::number(m_rows.size() + 1), position(a.raw),
                        QString::number(characters), QString::number(f.size))
               + unseenIn(a.raw));
    }

    // The first character of a value as the file holds it that its quotes
    // would show as nothing or as a plain space (a no-break or zero-width
    // space, a control or formatting character), named with its code and
    // place; empty when it holds none.
    QString unseenIn(std::string_view raw) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
        const auto* const e = p + raw.size();
        while (p < e) {
            const unsigned char* const at = p;
            const auto decoded = fileChar(p, e);
            if (!decoded) { ++p; continue; }
            const char32_t c = *decoded;
            if (c == ' ') continue;
            switch (QChar::category(c)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Space:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return QStringLiteral("; o caractere \"%1\" (%2) %3 não se vê").arg(characterText(c), codepoint::name(c), position(at));
            default:
                break;
            }
        }
        return {};
    }

    QString unicode(std::string_view raw) const
    {
        if (isAscii(raw) && !std::memchr(raw.data(), '&', raw.size())) return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
        QString out;
        out.reserve(qsizetype(raw.size()));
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
        AttrList attrs;
        for (;;) {
            skipBlanks();
            if (m_p == m_end) break;
            if (*m_p != '<') refuse(QStringLiteral("texto fora dos elementos %1").arg(position(m_p)));
            if (startsWith("<?")) { skipInstruction(); continue; }
            if (startsWith("<!--")) { skipComment(); continue; }
            if (startsWith("<!")) refuseDeclaration();
            if (startsWith("</")) {
                readEndTag();
                continue;
            }
            m_tag = m_p++;
            const std::string_view n = name();
            if (m_rootClosed) refuse(QStringLiteral("elemento %1 %2, depois do fim do pacote").arg(show(n), position(m_tag)));
            requireReadablePlace(n, m_tag);
            // A row's attributes go to their columns as they are read.
            const bool row = !m_stack.empty() && m_stack.back().second == Elem::RowData && n == "ROW";
            bool closed = false;
            if (row) {
                closed = rowAttributes();
            } else {
                closed = attributes(attrs);
                requireDistinct(attrs);
            }
            if (int(m_stack.size()) + 1 > kMaxDepth)
                refuse(QStringLiteral("elementos aninhados em mais de %1 níveis: o elemento %2 %3 está no nível %4")
                           .arg(QString::number(kMaxDepth), show(n), position(m_tag), QString::number(m_stack.size() + 1)));
            const Elem kind = startElement(n, attrs);
            if (closed) endElement(kind);
            else m_stack.emplace_back(n, kind);
        }
        if (!m_stack.empty()) refuseCutShort();
    }

    // An end tag ("</" at m_p), which closes the element open last.
    void readEndTag()
    {
        m_tag = m_p;
        m_p += 2;
        const std::string_view n = name();
        skipBlanks();
        if (m_p == m_end) refuseCutShort();
        if (*m_p != '>') refuse(QStringLiteral("marca de fim %1 malformada %2").arg(show(n), position(m_tag)));
        ++m_p;
        if (m_stack.empty())
            refuse(QStringLiteral("a marca de fim %1 %2 não corresponde a nenhum elemento aberto").arg(show(n), position(m_tag)));
        if (m_stack.back().first != n)
            refuse(QStringLiteral("a marca de fim %1 %2 não corresponde ao elemento aberto, %3")
                       .arg(show(n), position(m_tag), show(m_stack.back().first)));
        endElement(m_stack.back().second);
        m_stack.pop_back();
    }

    // An element whose contents the reader would pass over must hold no
    // data: a ROWDATA holds rows (ROW) alone, a row holds no elements, and
    // an element of the packet's own (a row, a column, the row data...)
    // stands only where it is read. Anything else would be rows or columns
    // dropped without a word; the file is refused, naming the element and
    // where its tag opens. Columns inside a column are a nested record set,
    // refused as such.
    void requireReadablePlace(std::string_view n, const unsigned char* tag) const
    {
        if (m_stack.empty()) return;   // the root: DATAPACKET or refused (startElement)
        const Elem parent = m_stack.back().second;
        if (parent == Elem::RowData) {
            if (n == "ROW") return;
            refuse(QStringLiteral("elemento %1 %2, dentro de ROWDATA, onde só cabem linhas (ROW)").arg(show(n), position(tag)));
        }
        if (parent == Elem::Row)
            refuse(QStringLiteral("elemento %1 %2, dentro de uma linha (ROW), que não contém elementos").arg(show(n), position(tag)));
        if (parent == Elem::Field && n == "FIELDS") refuseNested(m_content.fields.back().name, position(m_fieldTags.back()));
        // Where each element of the packet is read (a parameter of the record
        // set or of a column); the root nowhere else.
        static constexpr std::pair<std::string_view, std::optional<Elem>> places[] = {
            {"DATAPACKET", std::nullopt}, {"METADATA", Elem::Packet}, {"ROWDATA", Elem::Packet}, {"FIELDS", Elem::Metadata},
            {"PARAMS", Elem::Metadata},   {"FIELD", Elem::Fields},    {"PARAM", Elem::Params},   {"PARAM", Elem::Field},
            {"ROW", Elem::RowData},
        };
        bool misplaced = false;
        for (const auto& [element, place] : places) {
            if (n != element) continue;
            if (parent == place) return;
            misplaced = true;
        }
        if (misplaced) refuse(QStringLiteral("elemento %1 %2, fora do lugar em que é lido").arg(show(n), position(tag)));
    }

    Elem startElement(std::string_view n, const AttrList& attrs)
    {
        const Elem parent = m_stack.empty() ? Elem::Ignored : m_stack.back().second;
        if (m_stack.empty()) {
            if (n != "DATAPACKET") refuse(QStringLiteral("o elemento raiz, %1 %2, não é DATAPACKET").arg(show(n), position(m_tag)));
            return Elem::Packet;
        }
        switch (parent) {
        case Elem::Packet:
            if (n == "METADATA") {
                if (m_metadataSeen) refuse(QStringLiteral("um segundo elemento METADATA %1").arg(position(m_tag)));
                m_metadataSeen = true;
                return Elem::Metadata;
            }
            if (n == "ROWDATA") {
                if (!m_fieldsDone) refuse(QStringLiteral("elemento ROWDATA %1, antes das colunas").arg(position(m_tag)));
                m_rowsStart = m_p;
                return Elem::RowData;
            }
            return Elem::Ignored;
        case Elem::Metadata:
            if (n == "FIELDS") {
                // The columns are read once: a second list, even an empty
                // one, would leave the rows without the slots of the first.
                if (m_fieldsSeen) refuse(QStringLiteral("um segundo elemento FIELDS %1").arg(position(m_tag)));
                m_fieldsSeen = true;
                reserveColumns();
                return Elem::Fields;
            }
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
                m_content.params.append(paramOf(attrs));
                return Elem::Param;
            }
            return Elem::Ignored;
        case Elem::Field:
            if (n == "PARAM") {
                m_content.fields.back().params.append(paramOf(attrs));
                return Elem::Param;
            }
            return Elem::Ignored;
        case Elem::RowData:
            if (n == "ROW") {
                readRow();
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
        if (kind == Elem::Packet) {
            m_rootClosed = true;
            m_rootEnd = m_tag;
        }
    }

    // --- metadata ------------------------------------------------------------

    // A whole number of no sign, blanks around it allowed.
    static std::optional<int> wholeNumber(std::string_view text)
    {
        int v = 0;
        const std::string_view t = trimmed(text);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 0) return std::nullopt;
        return v;
    }

    // The whole number of attribute `a`, whose value reads as `text`.
    int number(const Attr& a, std::string_view text) const
    {
        const auto v = wholeNumber(text);
        if (!v) refuse(QStringLiteral("%1 malformado %2: \"%3\"").arg(show(a.name), position(a.raw), show(text)));
        return *v;
    }

    // Room for the columns of the FIELDS element just opened, counted ahead
    // (one scan up to its end tag), so that the lists of a packet of very
    // many columns are allocated once.
    void reserveColumns()
    {
        const std::string_view rest(reinterpret_cast<const char*>(m_p), std::size_t(m_end - m_p));
        const std::string_view fields = rest.substr(0, rest.find("</FIELDS>"));
        std::size_t count = 0;
        for (std::size_t at = fields.find("<FIELD"); at != std::string_view::npos; at = fields.find("<FIELD", at + 6)) ++count;
        m_content.fields.reserve(qsizetype(count));
        adviseLarge(m_content.fields.data(), std::size_t(m_content.fields.capacity()) * sizeof(FieldDef));
        m_attrNames.reserve(count);
        m_fieldTags.reserve(count);
        m_nameHashes.reserve(count);
        m_attrNameHashes.reserve(count);
    }

    // Whether a flag attribute says "true", in any case.
    bool isTrue(const Attr& a) const
    {
        if (!a.escaped && isAscii(a.raw)) {
            static constexpr std::string_view word = "true";
            return a.raw.size() == word.size()
                   && std::equal(word.begin(), word.end(), a.raw.begin(), [](char w, char c) { return w == (c | 0x20); });
        }
        return unicode(a.raw).compare(u"true", Qt::CaseInsensitive) == 0;
    }

    // The text of an attribute that most columns spell alike (fieldtype,
    // SUBTYPE): the text of the column before when the bytes are the same,
    // shared instead of made again.
    struct Recent {
        std::string_view raw;
        QString text;
    };
    QString recent(Recent& r, const Attr& a) const
    {
        if (r.raw.data() && r.raw == a.raw) return r.text;
        r.text = unicode(a.raw);
        r.raw = a.raw;
        return r.text;
    }

    // Hash of a column name case-folded, without making the folded copy for
    // a name of plain ASCII letters.
    std::uint32_t foldedHash(const QString& name)
    {
        const char16_t* u = reinterpret_cast<const char16_t*>(name.constData());
        const std::size_t n = std::size_t(name.size());
        if (!std::all_of(u, u + n, [](char16_t c) { return c < 0x80; })) return hashOf(name.toCaseFolded());
        m_foldScratch.resize(n);
        for (std::size_t i = 0; i < n; ++i) m_foldScratch[i] = u[i] >= 'A' && u[i] <= 'Z' ? char16_t(u[i] | 0x20) : u[i];
        return hashOf(std::u16string_view(m_foldScratch));
    }

    void readField(const AttrList& attrs)
    {
        const auto at = [this] { return position(m_tag); };   // only for a refusal: a packet may have millions of columns
        FieldDef f;
        QString attrName, fieldType;
        bool hasAttrName = false, hasType = false;
        for (const Attr& a : attrs) {
            if (a.name == "attrname") { attrName = unicode(a.raw); hasAttrName = true; }
            else if (a.name == "fieldname") f.name = unicode(a.raw);
            else if (a.name == "fieldtype") { fieldType = recent(m_recentType, a); hasType = true; }
            else if (a.name == "WIDTH") f.size = number(a, a.raw);
            else if (a.name == "DECIMALS") f.decimals = number(a, a.raw);
            else if (a.name == "SUBTYPE") f.subtype = recent(m_recentSubtype, a);
            else if (a.name == "readonly") f.readOnly = isTrue(a);
            else if (a.name == "required") f.required = isTrue(a);
            else if (a.name == "hidden") f.hidden = isTrue(a);
            else if (a.name == "linkfield") f.linkField = isTrue(a);
            else if (a.name == "CALCULATED") f.calculated = isTrue(a);
        }
        if (!hasAttrName || attrName.isEmpty()) refuse(QStringLiteral("uma coluna %1 sem attrname").arg(at()));
        if (!hasType) refuse(QStringLiteral("coluna %1 %2 sem fieldtype").arg(attrName, at()));
        // The kind of a column is read from these two: a control character
        // in one, which the writer would leave out, would give the column
        // another kind once written and read again.
        for (const auto& [attribute, text] : {std::pair{"fieldtype", &fieldType}, std::pair{"SUBTYPE", &f.subtype}})
            for (const char32_t c : text->toUcs4())
                if (isForbiddenInXml(c))
                    refuse(QStringLiteral("coluna %1 %2 com o caractere %3 em %4, que um arquivo XML não admite")
                               .arg(attrName, at(), codepoint::name(c), QLatin1String(attribute)));
        if (fieldType == u"nested") refuseNested(f.name.isEmpty() ? attrName : f.name, at());
        const auto kind = fieldKindFor(fieldType, f.subtype);
        if (!kind) refuse(QStringLiteral("coluna %1 %2 de tipo desconhecido \"%3\"").arg(attrName, at(), fieldType));
        f.kind = *kind;
        if (f.kind == FieldKind::Decimal && f.decimals > ::Decimal::kMaxScale)
            refuse(QStringLiteral("coluna %1 %2 com %3 casas decimais").arg(attrName, at(), QString::number(f.decimals)));
        // A memo of wide text is wide text without a width, whatever WIDTH says.
        if (f.kind == FieldKind::WideText && fieldType != u"string.uni") f.size = 0;
        if (f.name.isEmpty()) f.name = attrName;
        // Whether two columns clash is asked once all are read
        // (requireDistinctColumns); here only the hashes are taken.
        m_nameHashes.push_back(foldedHash(f.name));
        m_attrNameHashes.push_back(hashOf(attrName));
        m_attrNames.push_back(std::move(attrName));
        m_fieldTags.push_back(m_tag);
        m_content.fields.append(std::move(f));
    }

    // Refuses two columns of one name (without regard to case) or of one
    // attribute name (exactly), naming the first column that repeats an
    // earlier one; when a column repeats both ways, the name comes first.
    // Asked at the end of the columns and, should the file be refused before
    // then, ahead of that refusal: the columns read until then clash first.
    void requireDistinctColumns()
    {
        const QList<FieldDef>& fields = m_content.fields;
        NameIndex& index = m_attrSeen;
        const std::uint32_t name = index.build(m_nameHashes.data(), m_nameHashes.size(), [&](std::uint32_t a, std::uint32_t b) {
            const QString& x = fields[qsizetype(a)].name;
            const QString& y = fields[qsizetype(b)].name;
            return x.toCaseFolded() == y.toCaseFolded();
        });
        const std::uint32_t attr = index.build(m_attrNameHashes.data(), m_attrNameHashes.size(), [&](std::uint32_t a, std::uint32_t b) { return m_attrNames[a] == m_attrNames[b]; });
        index.clear();
        if (name != NameIndex::kNone && name <= attr)
            refuse(QStringLiteral("coluna %1 repetida %2").arg(fields[qsizetype(name)].name, position(m_fieldTags[name])));
        if (attr != NameIndex::kNone)
            refuse(QStringLiteral("o mesmo nome de atributo %1 em duas colunas, a segunda %2").arg(m_attrNames[attr], position(m_fieldTags[attr])));
    }

    // The bytes of a column's attribute name as this file spells them.
    std::string attrBytes(const QString& a) const
    {
        const char16_t* u = reinterpret_cast<const char16_t*>(a.constData());
        if (std::all_of(u, u + a.size(), [](char16_t c) { return c < 0x80; })) return std::string(u, u + a.size());
        return m_utf8 ? a.toStdString() : cp1252::encode(a).toStdString();
    }

    void prepareColumns()
    {
        requireDistinctColumns();
        m_fieldsDone = true;
        m_columns.clear();
        m_columns.reserve(m_attrNames.size());
        m_hashes.resize(m_attrNames.size());
        for (std::size_t i = 0; i < m_attrNames.size(); ++i) {
            m_columns.push_back(attrBytes(m_attrNames[i]));
            m_hashes[i] = hashOf(m_columns[i]);
        }
        // The attribute names are distinct (requireDistinctColumns), as their bytes.
        m_columnByName.build(m_hashes.data(), m_hashes.size(), [](std::uint32_t, std::uint32_t) { return false; });
        m_values.assign(m_columns.size(), nullptr);
        m_rowAttrs.reserve(m_columns.size());
        // The names as text are no longer needed; their hashes neither.
        m_attrNames = {};
        m_fieldTags = {};
        m_nameHashes = {};
        m_attrNameHashes = {};
        m_hashes = {};
    }

    void readParams(const AttrList& attrs)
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

    // A PARAM element, of the record set or of a column.
    PacketParam paramOf(const AttrList& attrs) const
    {
        PacketParam p;
        for (const Attr& a : attrs) {
            if (a.name == "Name") p.name = unicode(a.raw);
            else if (a.name == "Value") p.value = unicode(a.raw);
            else if (a.name == "Type") p.type = unicode(a.raw);
            else if (a.name == "Roundtrip") p.roundtrip = unicode(a.raw).compare(u"true", Qt::CaseInsensitive) == 0;
        }
        if (p.name.isEmpty()) refuse(QStringLiteral("PARAM %1 sem nome").arg(position(m_tag)));
        if (p.type.isEmpty()) p.type = QStringLiteral("string");
        return p;
    }

    void readChangeLog(const Attr& a)
    {
        std::string scratch;
        std::string_view s = plain(a, scratch);
        std::vector<std::int64_t> numbers;
        while (!s.empty()) {
            std::int64_t v = 0;
            const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (r.ec != std::errc() || v < 0) refuseChangeLog(a);
            numbers.push_back(v);
            s = trimmed(s.substr(std::size_t(r.ptr - s.data())));
        }
        if (numbers.size() % 3) refuse(QStringLiteral("CHANGE_LOG %1 sem trincas completas").arg(position(a.raw)));
        for (std::size_t i = 0; i < numbers.size(); i += 3)
            m_changeLog.push_back({std::size_t(numbers[i]), std::size_t(numbers[i + 1]), numbers[i + 2],
                                   reinterpret_cast<const unsigned char*>(a.raw.data())});
    }

    // A CHANGE_LOG that is not whole numbers and blanks, naming the first
    // character that is neither (which may not show: a no-break space), and
    // where it stands.
    [[noreturn]] void refuseChangeLog(const Attr& a) const
    {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(a.raw.data());
        const unsigned char* const e = p + a.raw.size();
        QString stray;
        while (p < e && stray.isEmpty()) {
            const unsigned char* const at = p;
            char32_t c = *p;
            if (c == '&') c = entity(p, e);
            else if (const auto decoded = fileChar(p, e)) c = *decoded;
            else ++p;
            if ((c < '0' || c > '9') && !(c <= 0x20))
                stray = QStringLiteral("; o caractere \"%1\" (%2) %3 não é algarismo nem espaço")
                            .arg(characterText(c), codepoint::name(c), position(at));
        }
        std::string scratch;
        refuse(QStringLiteral("CHANGE_LOG malformado %1: \"%2\"%3").arg(position(a.raw), show(plain(a, scratch)), stray));
    }

    // --- rows ------------------------------------------------------------------

    int columnOf(std::string_view n)
    {
        const std::size_t guess = m_lastColumn + 1;
        if (guess < m_columns.size() && m_columns[guess] == n) return int(m_lastColumn = guess);
        const auto found = m_columnByName.find(hashOf(n), [&](std::uint32_t i) { return m_columns[i] == n; });
        if (!found) return -1;
        m_lastColumn = *found;
        return int(*found);
    }

    // A row whose attributes rowAttributes() has put in their columns.
    void readRow()
    {
        switch (m_rowFault) {
        case RowFault::None: break;
        case RowFault::Repeated: refuseRepeated(m_faultAttr.name);
        case RowFault::BadState: {
            std::string scratch;
            number(m_faultAttr, plain(m_faultAttr, scratch));
            break;
        }
        }
        int state = 0;
        if (m_stateSeen) {
            std::string scratch;
            state = number(m_state, plain(m_state, scratch));
            if (state != 0 && state != RowOriginal && state != RowDeleted && state != RowInserted && state != RowModified)
                refuse(QStringLiteral("RowState desconhecido %1: \"%2\"; os estados de uma linha são 1, 2, 4 e 8")
                           .arg(position(m_state.raw), QString::number(state)));
        }
        if (m_otherNames.size() > 1) requireDistinctNames(m_otherNames.size(), [&](std::size_t i) { return m_otherNames[i]; });
        m_builder.start(int(m_columns.size()));
        const QList<FieldDef>& fields = m_content.fields;
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const Attr* a = m_values[c];
            if (!a) m_builder.addNull();
            else storeAttr(fields[qsizetype(c)], *a);
        }
        if (state && !m_hasStates) {
            m_hasStates = true;
            m_states.assign(m_rows.size(), 0);
            m_stateTags.assign(m_rows.size(), nullptr);
        }
        if (m_hasStates) {
            m_states.push_back(state);
            m_stateTags.push_back(m_tag);
        }
        m_rows.push_back({m_content.arena.store(m_builder.bytes()), {}, 0, UpdateStatus::Unmodified});
        if (m_rows.size() == kEstimateAfter) {
            // Room for the rest of the rows at once, judged by the bytes per row so far.
            const std::size_t perRow = std::max<std::size_t>(1, std::size_t(m_p - m_rowsStart) / kEstimateAfter);
            m_rows.reserve(kEstimateAfter + std::size_t(m_end - m_p) / perRow * 11 / 10);
        }
    }

    // `why`, when given, follows the position after a colon.
    [[noreturn]] void badValue(const FieldDef& f, const Attr& a, const QString& why = {}) const
    {
        refuse(QStringLiteral("valor \"%1\" inválido na coluna %2, linha %3, %4")
                   .arg(show(a.raw), f.name, QString::number(m_rows.size() + 1), position(a.raw))
               + (why.isEmpty() ? QString() : QStringLiteral(": ") + why) + unseenIn(a.raw));
    }

    // A number with at most one sign ("+5", "-5"; not "+-5").
    template <class T> bool parseNumber(std::string_view s, T& v) const
    {
        if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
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
                const QString t = unicode(a.raw);
                if (width && std::size_t(t.size()) > width) {
                    const auto characters = std::size_t(characterCount(t));
                    if (characters > width) refuseWidth(f, a, characters);
                }
                m_builder.add(t.constData(), std::size_t(t.size()) * sizeof(QChar));
                return;
            }
            appendNarrow(m_builder.payload(), f, a, width);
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
            // "TRUE" or "FALSE", or their first letters, in any case.
            const auto is = [&](std::string_view word) {
                return s.size() == 1 ? (s[0] | 0x20) == word[0]
                                     : s.size() == word.size() && std::equal(word.begin(), word.end(), s.begin(), [](char w, char c) { return w == (c | 0x20); });
            };
            const bool yes = is("true");
            if (!yes && !is("false")) badValue(f, a, QStringLiteral("um valor lógico (fieldtype \"boolean\") é TRUE ou FALSE"));
            m_builder.addPod(std::uint8_t(yes));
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
                // More decimals than the column keeps would be rounded away.
                const ::Decimal kept = d->rescaled(f.decimals);
                if (!(kept == *d) || decimalsWritten(s) > std::size_t(std::max(f.decimals, 0)))
                    badValue(f, a, QStringLiteral("tem mais casas decimais do que as %1 (DECIMALS) da coluna").arg(f.decimals));
                m_builder.addPod(kept.units());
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

    // Changed rows that replace one another in a circle would all be taken
    // for originals and vanish: the file is refused, naming the first row of
    // the log on a circle. Each row is walked once.
    void requireNoCircle(const std::vector<std::size_t>& replaces) const
    {
        enum : std::uint8_t { Unseen, OnPath, Done };
        std::vector<std::uint8_t> mark(replaces.size(), Unseen);
        std::vector<std::size_t> path;
        for (const ChangeTriple& t : m_changeLog) {
            std::size_t x = t.row;
            while (x && mark[x] == Unseen) {
                mark[x] = OnPath;
                path.push_back(x);
                x = replaces[x];
            }
            if (x && mark[x] == OnPath)
                refuse(QStringLiteral("CHANGE_LOG liga linhas em círculo, a partir da linha %1 %2").arg(QString::number(t.row), position(m_stateTags[t.row - 1])));
            for (std::size_t p : path) mark[p] = Done;
            path.clear();
        }
    }

    // What a row carries of a state, as a refusal says it.
    static QString stateOf(int state)
    {
        return state ? QStringLiteral("tem RowState \"%1\"").arg(state) : QStringLiteral("não tem RowState");
    }

    // A triple of the change log must agree with the rows and with the
    // triples before it (`seq`: the rows they named; `replacedBy`: the rows
    // they replace). A triple names a row of the packet, once, with the
    // state that row carries: deleted (2), appended (4) or changed (8); only
    // a changed row replaces another, and that other is an earlier version of
    // it (the original, 1, an appended row or a row changed before), replaced
    // by no other row. Anything else would load rows the file does not hold
    // or drop rows it does; the file is refused, naming the triple.
    void requireConsistent(const ChangeTriple& t, const std::vector<std::uint64_t>& seq, const std::vector<std::size_t>& replacedBy) const
    {
        const std::size_t n = m_rows.size();
        const QString triple = QStringLiteral("\"%1 %2 %3\"").arg(t.row).arg(t.replaces).arg(t.state);
        if (t.row < 1 || t.row > n || t.replaces > n)
            refuse(QStringLiteral("CHANGE_LOG %1 cita linhas que o pacote não tem, na trinca %2").arg(position(t.at), triple));
        const QString where = QStringLiteral("a trinca %1 do CHANGE_LOG, %2,").arg(triple, position(t.at));
        if (t.replaces == t.row)
            refuse(QStringLiteral("%1 faz a linha %2 substituir a si mesma").arg(where, QString::number(t.row)));
        if (t.state != RowDeleted && t.state != RowInserted && t.state != RowModified)
            refuse(QStringLiteral("%1 tem o estado %2, que não é de uma mudança: 2 (excluída), 4 (incluída) ou 8 (alterada)")
                       .arg(where, QString::number(t.state)));
        if (seq[t.row]) refuse(QStringLiteral("%1 cita outra vez a linha %2").arg(where, QString::number(t.row)));
        const int state = m_states[t.row - 1];
        if (state != t.state)
            refuse(QStringLiteral("%1 dá à linha %2 o estado %3, mas a linha %4")
                       .arg(where, QString::number(t.row), QString::number(t.state), stateOf(state)));
        if (!t.replaces) return;
        if (t.state != RowModified)
            refuse(QStringLiteral("%1 faz a linha %2, que não é alterada, substituir a linha %3")
                       .arg(where, QString::number(t.row), QString::number(t.replaces)));
        const int before = m_states[t.replaces - 1];
        if (before != RowOriginal && before != RowInserted && before != RowModified)
            refuse(QStringLiteral("%1 faz a linha %2 substituir a linha %3, que %4 e não é uma versão anterior dela")
                       .arg(where, QString::number(t.row), QString::number(t.replaces), stateOf(before)));
        if (const std::size_t other = replacedBy[t.replaces])
            refuse(QStringLiteral("%1 faz a linha %2 substituir a linha %3, que a linha %4 já substitui")
                       .arg(where, QString::number(t.row), QString::number(t.replaces), QString::number(other)));
    }

    RecordSetContent finish()
    {
        if (!m_metadataSeen || !m_fieldsDone)
            refuse(QStringLiteral("faltam as descrições das colunas no pacote, que termina %1").arg(position(m_rootEnd)));
        const std::size_t n = m_rows.size();
        RecordSetContent& c = m_content;
        if (!m_hasStates && m_changeLog.empty()) {   // plain data: the rows as read
            c.rows = std::move(m_rows);
            return std::move(m_content);
        }
        m_states.resize(n, 0);
        std::vector<std::size_t> replaces(n + 1, 0);    // modified row -> the row it replaces
        std::vector<std::size_t> replacedBy(n + 1, 0);  // and back
        std::vector<std::uint64_t> seq(n + 1, 0);
        std::vector<bool> isOriginal(n + 1, false);
        std::uint64_t order = 0;
        for (const ChangeTriple& t : m_changeLog) {
            requireConsistent(t, seq, replacedBy);
            seq[t.row] = ++order;
            if (t.replaces) {
                replaces[t.row] = t.replaces;
                replacedBy[t.replaces] = t.row;
                isOriginal[t.replaces] = true;
            }
        }
        requireNoCircle(replaces);
        c.rows.reserve(n);
        // Each deleted row's place in the original order: among the rows not
        // inserted, deleted or kept, as the file lists them.
        std::vector<std::size_t> places;
        std::size_t original = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            const RowRef data = m_rows[i - 1].data;
            const int state = m_states[i - 1];
            if (isOriginal[i]) continue;
            if (!seq[i] && state) seq[i] = ++order;
            if (state & RowDeleted) {
                c.deleted.push_back({data, seq[i], 0});
                places.push_back(original++);
            } else if (state & RowInserted) {
                c.rows.push_back({data, {}, seq[i], UpdateStatus::Inserted});
            } else if (state & RowModified) {
                std::size_t o = replaces[i];
                const auto row = [&] { return QStringLiteral("%1 %2").arg(i).arg(position(m_stateTags[i - 1])); };
                if (!o) refuse(QStringLiteral("a linha %1, alterada, sem a sua original").arg(row()));
                for (std::size_t steps = 0; replaces[o] && steps < n; ++steps) o = replaces[o];
                if (m_states[o - 1] & RowInserted) {
                    c.rows.push_back({data, {}, seq[i], UpdateStatus::Inserted});
                } else {
                    c.rows.push_back({data, m_rows[o - 1].data, seq[i], UpdateStatus::Modified});
                    ++original;
                }
            } else {
                c.rows.push_back({data, {}, 0, UpdateStatus::Unmodified});
                ++original;
            }
        }
        setKeptPlaces(c.deleted, places, original);
        c.lastSeq = order;
        return std::move(m_content);
    }

    const unsigned char* const m_begin;
    const unsigned char* m_p;
    const unsigned char* const m_end;
    const unsigned char* m_tag = nullptr;       // the "<" of the tag read last
    const unsigned char* m_rootEnd = nullptr;   // the tag that closed the root element
    bool m_utf8 = false;
    bool m_rootClosed = false;
    bool m_metadataSeen = false;
    bool m_fieldsSeen = false;
    bool m_fieldsDone = false;
    std::vector<std::pair<std::string_view, Elem>> m_stack;

    RecordSetContent m_content;
    Big<QString> m_attrNames;     // the columns' attrname, while the columns are read
    Big<const unsigned char*> m_fieldTags;   // where each column's FIELD tag opens, the same while
    Big<std::uint32_t> m_nameHashes;       // hash of each column name case-folded, the same while
    Big<std::uint32_t> m_attrNameHashes;   // hash of each attrname, the same while
    std::u16string m_foldScratch;
    Recent m_recentType;
    Recent m_recentSubtype;
    Big<std::uint32_t> m_hashes;  // of the names in a list being checked or indexed
    static constexpr std::size_t ShortList = 16;
    NameIndex m_attrSeen;                 // names of a long list, while it is checked
    // The row being read (rowAttributes): the attributes of its columns, the
    // names of no column, and the first fault found, refused by readRow.
    enum class RowFault { None, Repeated, BadState };
    AttrList m_rowAttrs;
    Big<std::string_view> m_otherNames;
    RowFault m_rowFault = RowFault::None;
    Attr m_faultAttr;
    bool m_stateSeen = false;
    Attr m_state;
    Big<std::string> m_columns;   // attrname bytes as the file spells them
    NameIndex m_columnByName;             // into m_columns
    std::size_t m_lastColumn = 0;
    Big<const Attr*> m_values;
    RowBuilder m_builder;
    std::string m_scratch;
    RowVector m_rows;
    std::vector<int> m_states;            // RowState of each row, once one row had one
    std::vector<const unsigned char*> m_stateTags;   // where each of those rows opens (rows of state 0 before: none)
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
