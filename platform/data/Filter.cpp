/*
 * Compiles a textual record filter into an immutable tree of shared nodes and evaluates it against
 * rows. tokenize turns the text into tokens closed by an End token; Parser descends from OR
 * through AND, NOT and predicates to operands, resolving column names to indexes against the given
 * FieldDefs at compile time. evaluate computes operand values and test computes truth, both
 * reading columns through the valueOf callback. Nodes are const and shared, so copying a Filter
 * shares its tree instead of copying it.
 */
#include "platform/data/Filter.h"

#include "platform/data/Collation.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/text/Cp1252.h"

#include <vector>

namespace data {

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };
enum class Function { Upper, Lower, Trim };

// One struct for every node type: field is used only by Field, literal only by Literal, and kids
// holds one child for Not, IsNull, Truth and Call, two for Compare and Like, two or more for Or
// and And. A default node is a Literal with a default Value, which the parser uses for NULL.
struct Filter::Node {
    enum class Type { Or, And, Not, Compare, Like, IsNull, Truth, Field, Literal, Call };
    Type type = Type::Literal;
    CompareOp op = CompareOp::Eq;
    Function function = Function::Upper;
    bool negated = false;
    int field = -1;
    Value literal;
    std::vector<std::shared_ptr<const Node>> kids;
};

namespace {

using NodePtr = std::shared_ptr<const Filter::Node>;
using Node = Filter::Node;

struct Token {
    enum class Kind { End, Name, Text, Number, Op, LParen, RParen, Comma };
    Kind kind = Kind::End;
    QString text;
    // Index of the token's first character in the source, reported one-based in error messages.
    int pos = 0;
};

// Parentheses, NOT and function calls deeper than this are refused: the
// parser and the evaluation go down one level of the machine's stack for
// each, and a filter typed or pasted by a user must not exhaust it. Chains of
// AND and OR do not count: they are kept flat, however long.
constexpr int kMaxNesting = 64;

// The filter as a message quotes it: its first 60 characters at most.
QString quoted(const QString& source)
{
    constexpr qsizetype shown = 60;
    return source.size() <= shown ? source : source.left(shown) + QStringLiteral("...");
}

[[noreturn]] void syntaxError(const QString& source, int pos, const QString& what)
{
    throw DataError(QStringLiteral("Filtro inválido \"%1\": %2 na posição %3.").arg(quoted(source), what).arg(pos + 1));
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    auto isNameStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i;
        // Either quote opens a text, and a doubled quote inside stands for one: 'it''s' gives
        // it's.
        if (c == u'\'' || c == u'"') {
            const QChar quote = c;
            ++i;
            QString text;
            for (;;) {
                if (i >= n) syntaxError(s, t.pos, QStringLiteral("texto sem as aspas de fechamento"));
                if (s[i] == quote) {
                    if (i + 1 < n && s[i + 1] == quote) { text += quote; i += 2; continue; }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            t.kind = Token::Kind::Text;
            t.text = text;
        } else if (c == u'[') {
            // Everything up to the next ']' is the name, blanks included; there is no escape for
            // ']' itself.
            const int close = int(s.indexOf(u']', i));
            if (close < 0) syntaxError(s, i, QStringLiteral("nome de coluna sem o \"]\" de fechamento"));
            t.kind = Token::Kind::Name;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            const int start = i;
            while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
            t.kind = Token::Kind::Number;
            t.text = s.mid(start, i - start);
        } else if (isNameStart(c)) {
            const int start = i;
            while (i < n && isNameChar(s[i])) ++i;
            t.kind = Token::Kind::Name;
            t.text = s.mid(start, i - start);
        } else if (c == u'(') { t.kind = Token::Kind::LParen; ++i; }
        else if (c == u')') { t.kind = Token::Kind::RParen; ++i; }
        else if (c == u',') { t.kind = Token::Kind::Comma; ++i; }
        else if (c == u'<' || c == u'>' || c == u'=' || c == u'!' || c == u'-') {
            t.kind = Token::Kind::Op;
            t.text = c;
            ++i;
            // A second character is taken only for "=" after any operator character or ">" after
            // "<", giving "<=", ">=", "<>", "!=", but also "==" and "-=", which the parser then
            // refuses as unexpected.
            if (i < n && (s[i] == u'=' || (c == u'<' && s[i] == u'>'))) t.text += s[i++];
            if (t.text == u"!") syntaxError(s, t.pos, QStringLiteral("\"!\" inesperado"));
        } else {
            syntaxError(s, i, QStringLiteral("caractere \"%1\" inesperado").arg(c));
        }
        out.push_back(t);
    }
    // The End token at position n lets peek and take read past the last real token and always find
    // End.
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

class Parser {
public:
    Parser(const QString& source, const QList<FieldDef>& fields)
        : m_source(source), m_fields(fields), m_tokens(tokenize(source)) {}

    NodePtr parse()
    {
        NodePtr root = parseOr();
        if (peek().kind != Token::Kind::End) fail(QStringLiteral("\"%1\" inesperado").arg(peek().text));
        return root;
    }

private:
    // Lookahead is clamped to the End token, so no peek can index past the vector.
    const Token& peek(int ahead = 0) const { return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)]; }
    Token take() { return m_tokens[std::min(m_pos++, m_tokens.size() - 1)]; }
    bool isKeyword(const Token& t, const char* word) const
    {
        return t.kind == Token::Kind::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool acceptKeyword(const char* word)
    {
        if (!isKeyword(peek(), word)) return false;
        ++m_pos;
        return true;
    }
    // Errors point at the current token, not necessarily at the one that caused them.
    [[noreturn]] void fail(const QString& what) const { syntaxError(m_source, peek().pos, what); }

    static NodePtr make(Node n) { return std::make_shared<const Node>(std::move(n)); }

    // One level deeper for the parentheses, NOT or function call at the
    // current token; refused beyond kMaxNesting.
    class Deeper {
    public:
        // Counts one level on construction and gives it back on destruction, so each parenthesis,
        // NOT or call holds its level exactly while its contents are parsed; 65 nested parentheses
        // are refused.
        explicit Deeper(Parser& p) : m_parser(p)
        {
            if (++m_parser.m_depth > kMaxNesting)
                m_parser.fail(QStringLiteral("parênteses, NOT ou funções aninhados em mais de %1 níveis").arg(kMaxNesting));
        }
        ~Deeper() { --m_parser.m_depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        Parser& m_parser;
    };

    // "a OR b OR c" is one node of three operands, so that a long chain
    // makes no deep tree (the same for AND).
    NodePtr parseOr()
    {
        NodePtr first = parseAnd();
        // A single operand is returned as is, with no Or node around it.
        if (!isKeyword(peek(), "OR")) return first;
        Node n;
        n.type = Node::Type::Or;
        n.kids = {first};
        while (acceptKeyword("OR")) n.kids.push_back(parseAnd());
        return make(std::move(n));
    }

    NodePtr parseAnd()
    {
        NodePtr first = parseNot();
        if (!isKeyword(peek(), "AND")) return first;
        Node n;
        n.type = Node::Type::And;
        n.kids = {first};
        while (acceptKeyword("AND")) n.kids.push_back(parseNot());
        return make(std::move(n));
    }

    NodePtr parseNot()
    {
        // NOT takes a whole predicate, so "NOT A = 1" means NOT (A = 1), and it binds tighter than
        // AND; each NOT counts toward kMaxNesting, so NOT NOT X uses two levels.
        if (isKeyword(peek(), "NOT")) {
            const Deeper deeper(*this);
            ++m_pos;
            Node n;
            n.type = Node::Type::Not;
            n.kids = {parseNot()};
            return make(std::move(n));
        }
        return parsePredicate();
    }

    NodePtr parsePredicate()
    {
        if (peek().kind == Token::Kind::LParen) {
            const Deeper deeper(*this);
            ++m_pos;
            // Parentheses leave no node of their own; the inner expression is returned directly.
            NodePtr inner = parseOr();
            if (take().kind != Token::Kind::RParen) syntaxError(m_source, m_tokens[m_pos - 1].pos, QStringLiteral("falta o \")\""));
            return inner;
        }
        NodePtr left = parseOperand();
        const Token& t = peek();
        // An operator after an operand must be a comparison, so "A - 1" fails on the "-".
        if (t.kind == Token::Kind::Op) {
            static const std::pair<const char*, CompareOp> ops[] = {
                {"=", CompareOp::Eq}, {"<>", CompareOp::Ne}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
                {">", CompareOp::Gt}, {"<=", CompareOp::Le}, {">=", CompareOp::Ge}};
            for (const auto& [text, op] : ops) {
                if (t.text == QLatin1String(text)) {
                    ++m_pos;
                    Node n;
                    n.type = Node::Type::Compare;
                    n.op = op;
                    n.kids = {left, parseOperand()};
                    return make(std::move(n));
                }
            }
            fail(QStringLiteral("\"%1\" inesperado").arg(t.text));
        }
        // Two tokens of lookahead tell NOT LIKE apart from a NOT that begins something else; "X
        // NOT Y" becomes Truth(X) and then fails at parse()'s end check on "NOT".
        const bool notLike = isKeyword(t, "NOT") && isKeyword(peek(1), "LIKE");
        if (notLike || isKeyword(t, "LIKE")) {
            m_pos += notLike ? 2 : 1;
            Node n;
            n.type = Node::Type::Like;
            n.negated = notLike;
            n.kids = {left, parseOperand()};
            return make(std::move(n));
        }
        if (acceptKeyword("IS")) {
            Node n;
            n.type = Node::Type::IsNull;
            n.negated = acceptKeyword("NOT");
            if (!acceptKeyword("NULL")) fail(QStringLiteral("falta NULL"));
            n.kids = {left};
            return make(std::move(n));
        }
        // A bare operand is a Truth test: "ATIVO" alone passes when the value is non-null and
        // asBool() is true.
        Node n;
        n.type = Node::Type::Truth;
        n.kids = {left};
        return make(std::move(n));
    }

    NodePtr parseOperand()
    {
        const Token t = take();
        Node n;
        switch (t.kind) {
        case Token::Kind::Text:
            n.literal = Value(t.text);
            return make(std::move(n));
        case Token::Kind::Number:
            n.literal = number(t.text, t.pos);
            return make(std::move(n));
        case Token::Kind::Op:
            // A minus is accepted only right before a number, spaces allowed between them: "- 5"
            // gives -5, but "-X" for a column is refused.
            if (t.text == u"-" && peek().kind == Token::Kind::Number) {
                const Token num = take();
                n.literal = number(QLatin1Char('-') + num.text, num.pos);
                return make(std::move(n));
            }
            break;
        case Token::Kind::Name:
            return nameOperand(t);
        default:
            break;
        }
        syntaxError(m_source, t.pos, t.kind == Token::Kind::End ? QStringLiteral("falta um valor")
                                                                : QStringLiteral("\"%1\" inesperado").arg(t.text));
    }

    NodePtr nameOperand(const Token& t)
    {
        Node n;
        // A name followed by "(" must be one of the three functions; column names are looked up
        // before keywords, so a column named NULL or TRUE shadows the keyword.
        if (peek().kind == Token::Kind::LParen) {
            static const std::pair<const char*, Function> functions[] = {
                {"UPPER", Function::Upper}, {"LOWER", Function::Lower}, {"TRIM", Function::Trim}};
            for (const auto& [name, f] : functions) {
                if (isKeyword(t, name)) {
                    const Deeper deeper(*this);
                    ++m_pos;
                    n.type = Node::Type::Call;
                    n.function = f;
                    // The argument is one operand, not an expression: UPPER(A = B) fails asking
                    // for ")".
                    n.kids = {parseOperand()};
                    if (take().kind != Token::Kind::RParen) syntaxError(m_source, m_tokens[m_pos - 1].pos, QStringLiteral("falta o \")\""));
                    return make(std::move(n));
                }
            }
            syntaxError(m_source, t.pos, QStringLiteral("função \"%1\" desconhecida").arg(t.text));
        }
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].name.compare(t.text, Qt::CaseInsensitive) == 0) {
                n.type = Node::Type::Field;
                n.field = i;
                return make(std::move(n));
            }
        }
        if (isKeyword(t, "NULL")) return make(std::move(n));
        if (isKeyword(t, "TRUE") || isKeyword(t, "FALSE")) {
            n.literal = Value(isKeyword(t, "TRUE"));
            return make(std::move(n));
        }
        syntaxError(m_source, t.pos, QStringLiteral("coluna \"%1\" não encontrada").arg(t.text));
    }

    // Text with no dot is tried as a 64-bit integer first: "42" gives an Int; "4.2", or an integer
    // too long for 64 bits, goes to Decimal::parse.
    Value number(const QString& text, int pos) const
    {
        if (!text.contains(u'.')) {
            bool ok = false;
            const qint64 i = text.toLongLong(&ok);
            if (ok) return Value(std::int64_t(i));
        }
        const auto d = ::Decimal::parse(text);
        if (!d) syntaxError(m_source, pos, QStringLiteral("número \"%1\" malformado").arg(text));
        return Value(*d);
    }

    const QString& m_source;
    const QList<FieldDef>& m_fields;
    std::vector<Token> m_tokens;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

using ValueOf = std::function<Value(int)>;

// Only Field, Literal and Call nodes come here from the parser; any other type yields a null
// Value.
Value evaluate(const Node& n, const ValueOf& valueOf)
{
    switch (n.type) {
    case Node::Type::Field:
        return valueOf(n.field);
    case Node::Type::Literal:
        return n.literal;
    case Node::Type::Call: {
        const Value v = evaluate(*n.kids[0], valueOf);
        // Null passes through the functions, so UPPER(X) IS NULL holds when X is null.
        if (v.isNull()) return v;
        // The function is applied to asText() of any non-null value, and its result is built from
        // that text.
        const QString t = v.asText();
        switch (n.function) {
        case Function::Upper: return Value(t.toUpper());
        case Function::Lower: return Value(t.toLower());
        case Function::Trim: return Value(t.trimmed());
        }
        return v;
    }
    default:
        return {};
    }
}

// OR and AND stop at the first child that decides them, in the order written.
bool test(const Node& n, const ValueOf& valueOf, bool ci)
{
    switch (n.type) {
    case Node::Type::Or:
        for (const auto& k : n.kids)
            if (test(*k, valueOf, ci)) return true;
        return false;
    case Node::Type::And:
        for (const auto& k : n.kids)
            if (!test(*k, valueOf, ci)) return false;
        return true;
    case Node::Type::Not:
        return !test(*n.kids[0], valueOf, ci);
    case Node::Type::IsNull:
        return evaluate(*n.kids[0], valueOf).isNull() != n.negated;
    case Node::Type::Like: {
        const Value v = evaluate(*n.kids[0], valueOf);
        const Value p = evaluate(*n.kids[1], valueOf);
        // A null on either side makes LIKE and NOT LIKE both false, so "X NOT LIKE 'A%'" fails for
        // a null X while NOT (X LIKE 'A%') passes.
        if (v.isNull() || p.isNull()) return false;
        return likeMatch(v.asText(), p.asText(), ci) != n.negated;
    }
    case Node::Type::Compare: {
        const auto c = compareValues(evaluate(*n.kids[0], valueOf), evaluate(*n.kids[1], valueOf), ci);
        // Null or incomparable operands fail every operator, <> included: "X <> 1" is false when X
        // is null.
        if (!c) return false;
        switch (n.op) {
        case CompareOp::Eq: return *c == 0;
        case CompareOp::Ne: return *c != 0;
        case CompareOp::Lt: return *c < 0;
        case CompareOp::Gt: return *c > 0;
        case CompareOp::Le: return *c <= 0;
        case CompareOp::Ge: return *c >= 0;
        }
        return false;
    }
    case Node::Type::Truth: {
        const Value v = evaluate(*n.kids[0], valueOf);
        return !v.isNull() && v.asBool();
    }
    default:
        return false;
    }
}

// Depth-first; each index is kept once, in the order it first appears.
void collectFields(const Node& n, QList<int>& out)
{
    if (n.type == Node::Type::Field && !out.contains(n.field)) out.append(n.field);
    for (const auto& k : n.kids) collectFields(*k, out);
}

bool isNumber(Value::Kind k) { return k == Value::Kind::Int || k == Value::Kind::Float || k == Value::Kind::Decimal; }
bool isTemporal(Value::Kind k) { return k == Value::Kind::Date || k == Value::Kind::Time || k == Value::Kind::DateTime; }

// Uses only operator<, treating values as equal when neither is less than the other.
template <class T> int three(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Two Ints compare exactly; any Float turns both to double; other mixes of Int and Decimal go
// through Decimal, so Int 3 against Decimal 2.5 gives 1.
std::optional<int> compareNumbers(const Value& a, const Value& b)
{
    if (a.kind() == Value::Kind::Int && b.kind() == Value::Kind::Int) return three(a.asInt(), b.asInt());
    if (a.kind() == Value::Kind::Float || b.kind() == Value::Kind::Float) return three(a.asDouble(), b.asDouble());
    const auto c = a.asDecimal() <=> b.asDecimal();
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A text read as the kind of `like`; null when it is not of that form.
Value textAs(const QString& text, Value::Kind like)
{
    const QString t = text.trimmed();
    if (isNumber(like)) {
        if (auto d = ::Decimal::parse(t)) return Value(*d);
        bool ok = false;
        const double f = t.toDouble(&ok);
        return ok ? Value(f) : Value();
    }
    switch (like) {
    case Value::Kind::Date: { const QDate d = detail::parseDate(t); return d.isValid() ? Value(d) : Value(); }
    case Value::Kind::Time: { const QTime x = detail::parseTime(t); return x.isValid() ? Value(x) : Value(); }
    case Value::Kind::DateTime: { const QDateTime x = detail::parseDateTime(t); return x.isValid() ? Value(x) : Value(); }
    case Value::Kind::Bool: {
        const QString u = t.toUpper();
        // The Bool forms are read after trimming and uppercasing: " s " counts as true and "n" as
        // false.
        if (u == u"TRUE" || u == u"T" || u == u"S" || u == u"1") return Value(true);
        if (u == u"FALSE" || u == u"F" || u == u"N" || u == u"0") return Value(false);
        return {};
    }
    default:
        return Value(text);
    }
}

} // namespace

std::optional<int> compareValues(const Value& a, const Value& b, bool caseInsensitive)
{
    // Nulls never compare; callers treat nullopt as false for every operator.
    if (a.isNull() || b.isNull()) return std::nullopt;
    const Value::Kind ka = a.kind(), kb = b.kind();
    if (ka == Value::Kind::Text && kb == Value::Kind::Text) {
        // Two texts are compared on their CP1252 bytes through compareText, so their order follows
        // that collation.
        const QByteArray x = cp1252::encode(a.asText()), y = cp1252::encode(b.asText());
        return compareText({x.constData(), std::size_t(x.size())}, {y.constData(), std::size_t(y.size())}, caseInsensitive);
    }
    // A text against another kind is first read as that kind: with a Bool column, 'S' equals true;
    // a text that cannot be read makes the comparison fail instead of raising an error.
    if (ka == Value::Kind::Text) {
        const Value converted = textAs(a.asText(), kb);
        return converted.isNull() ? std::nullopt : compareValues(converted, b, caseInsensitive);
    }
    if (kb == Value::Kind::Text) {
        const Value converted = textAs(b.asText(), ka);
        return converted.isNull() ? std::nullopt : compareValues(a, converted, caseInsensitive);
    }
    if (isNumber(ka) && isNumber(kb)) return compareNumbers(a, b);
    // A Bool compares with another Bool or with a number through asBool(): true against Int 1
    // gives 0; a Bool against a date gives nullopt.
    if (ka == Value::Kind::Bool || kb == Value::Kind::Bool) {
        if (ka != kb && !(isNumber(ka) || isNumber(kb))) return std::nullopt;
        return three(int(a.asBool()), int(b.asBool()));
    }
    if (isTemporal(ka) && isTemporal(kb)) {
        // A Time compares only with a Time; Date and DateTime compare with each other through
        // asDateTime().
        if (ka == Value::Kind::Time || kb == Value::Kind::Time) {
            if (ka != kb) return std::nullopt;
            return three(a.asTime(), b.asTime());
        }
        return three(a.asDateTime(), b.asDateTime());
    }
    if (ka == Value::Kind::Bytes && kb == Value::Kind::Bytes) return three(a.asBytes(), b.asBytes());
    return std::nullopt;
}

// Greedy matching that, on a mismatch, backtracks only to the last % seen. "ABAC" against "%AC": %
// first matches nothing, A matches, B fails against C, so % takes A, then AB, and "AC" matches the
// rest. Neither wildcard has an escape, so % and _ always act as wildcards.
bool likeMatch(const QString& textIn, const QString& patternIn, bool caseInsensitive)
{
    const QString text = caseInsensitive ? textIn.toUpper() : textIn;
    const QString pattern = caseInsensitive ? patternIn.toUpper() : patternIn;
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    const qsizetype tn = text.size(), pn = pattern.size();
    while (t < tn) {
        if (p < pn && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pn && pattern[p] == u'%') {
            // The % is remembered with the text position where its run begins, first matching
            // nothing.
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            // The % takes one more character and the pattern resumes just after it.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pn && pattern[p] == u'%') ++p;
    return p == pn;
}

Filter::Filter() = default;
Filter::~Filter() = default;
Filter::Filter(const Filter&) = default;
Filter& Filter::operator=(const Filter&) = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

Filter Filter::compile(const QString& text, const QList<FieldDef>& fields, FilterOptions options)
{
    Filter f;
    f.m_options = options;
    // A blank text leaves no root, so the filter passes every row. The tree keeps column indexes,
    // not names, so valueOf must number columns as `fields` did.
    if (!text.trimmed().isEmpty()) f.m_root = Parser(text, fields).parse();
    return f;
}

bool Filter::isEmpty() const { return !m_root; }

bool Filter::matches(const std::function<Value(int)>& valueOf) const
{
    // An empty filter passes without calling valueOf.
    return !m_root || test(*m_root, valueOf, m_options.caseInsensitive);
}

QList<int> Filter::fieldsUsed() const
{
    QList<int> out;
    if (m_root) collectFields(*m_root, out);
    return out;
}

} // namespace data
