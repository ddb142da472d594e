/*
 * Number masks are split into at most three sections (positive, negative, zero). Each section is
 * parsed into literal, digit and point tokens. applySection rounds the amount to the section's
 * decimals and spreads its digits over the placeholders. Date masks are read as runs of one
 * letter, regardless of case. formatValue picks between the number path, the date path and plain
 * text by the value's kind.
 */
#include "platform/report/ReportFormat.h"

#include <QStringList>
#include <vector>

namespace rpt {
namespace {

// ---- number masks -------------------------------------------------------

struct Token {
    // A Digit token holds a placeholder, a Point token the first '.', and a Literal token printed
    // text.
    enum Kind { Literal, Digit, Point } kind;
    QString text;      // literal text
    bool zero = false; // digit placeholder '0' (else '#')
};

// The counts are gathered while parsing and decide rounding, padding and how many trailing zeros
// are kept.
struct Section {
    std::vector<Token> tokens;
    bool thousands = false;
    int decimals = 0;      // placeholders after the point
    int minDecimals = 0;   // up to the last '0' after the point
    int minIntDigits = 0;  // from the first '0' before the point
    bool empty = true;
};

// A ';' inside single or double quotes does not split. The quotes stay in the section text so that
// parseSection can strip them. For example, "#,0.00;-#,0.00" gives "#,0.00" and "-#,0.00", and
// "0;;" gives "0" and two empty sections.
QStringList splitSections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& text)
{
    Section s;
    bool afterPoint = false;
    int intDigits = 0;
    int firstIntZero = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote with no closing quote takes the rest of the section as literal text; the
            // loop's ++i then skips the closing quote.
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() : end;
            s.tokens.push_back({Token::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            s.tokens.push_back({Token::Digit, {}, zero});
            if (afterPoint) {
                ++s.decimals;
                if (zero) s.minDecimals = s.decimals;
            } else {
                if (zero && firstIntZero < 0) firstIntZero = intDigits;
                ++intDigits;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            s.tokens.push_back({Token::Point, {}});
        } else if (c == QLatin1Char(',')) {
            // A comma adds no token, so where it stands in the mask makes no difference.
            s.thousands = true;
        } else {
            s.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    // The count runs from the first '0' to the point. For example, "#,##0" gives 1 and "000" gives
    // 3, while "#" gives 0, so a zero integer part may vanish.
    s.minIntDigits = firstIntZero < 0 ? 0 : intDigits - firstIntZero;
    // Only an empty section text counts as empty, as with the middle section of "0;;";
    // formatNumber then falls back to the first section.
    s.empty = text.isEmpty();
    return s;
}

// A separator goes before each digit whose distance from the end is a multiple of three. For
// example, "1234567" becomes "1.234.567".
QString groupThousands(const QString& digits, QChar sep)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// Lays a non-negative amount out on one section of a mask.
QString applySection(const Section& s, const Decimal& absValue, const FormatSymbols& sym)
{
    // The amount is brought to the section's number of decimal places before its digits are read.
    const Decimal rounded = absValue.rescaled(s.decimals);
    QString plain = rounded.toString();          // "1234.56" / "0" (point, no sign)
    // Callers pass the absolute value; any sign in the text is dropped all the same, since signs
    // come from the sections.
    if (plain.startsWith(QLatin1Char('-'))) plain.remove(0, 1);
    const int point = plain.indexOf(QLatin1Char('.'));
    QString intDigits = point < 0 ? plain : plain.left(point);
    QString fracDigits = point < 0 ? QString() : plain.mid(point + 1);

    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0'))) intDigits.remove(0, 1);
    // A lone zero integer part vanishes unless the mask asks for integer digits. Tracing "#.00"
    // with 0.5 gives ",50", while "0.00" gives "0,50".
    if (intDigits == QLatin1String("0") && s.minIntDigits == 0) intDigits.clear();
    while (intDigits.size() < s.minIntDigits) intDigits.prepend(QLatin1Char('0'));
    while (fracDigits.size() > s.minDecimals && fracDigits.endsWith(QLatin1Char('0'))) fracDigits.chop(1);

    // Integer part: digits fill the placeholders from the right; literals
    // between placeholders stay in place, extra digits go to the leftmost one.
    int pointIndex = -1;
    int firstDigit = -1;
    int lastIntDigit = -1;
    for (int i = 0; i < int(s.tokens.size()); ++i) {
        if (s.tokens[i].kind == Token::Point) { pointIndex = i; break; }
        if (s.tokens[i].kind == Token::Digit) {
            if (firstDigit < 0) firstDigit = i;
            lastIntDigit = i;
        }
    }
    const int intEnd = pointIndex < 0 ? int(s.tokens.size()) : pointIndex;

    QString intText;
    if (s.thousands) {
        intText = groupThousands(intDigits, sym.thousands);
        // Literals between integer placeholders make no sense with grouping: kept before the number.
        QString inner;
        // Only literals lying between the first and last integer placeholders are gathered;
        // leading and trailing literals are added below.
        for (int i = firstDigit; i >= 0 && i <= lastIntDigit; ++i)
            if (s.tokens[i].kind == Token::Literal) inner += s.tokens[i].text;
        intText.prepend(inner);
    } else if (firstDigit >= 0) {
        QString rest = intDigits;
        // Walking right to left, each placeholder after the first takes one digit and the first
        // takes all remaining ones. For example, "00-00" with 123 is padded to "0123" and becomes
        // "01-23".
        for (int i = lastIntDigit; i >= firstDigit; --i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) {
                intText.prepend(t.text);
            } else if (i == firstDigit) {
                intText.prepend(rest);
                rest.clear();
            } else if (!rest.isEmpty()) {
                intText.prepend(rest.back());
                rest.chop(1);
            }
        }
    } else {
        intText = intDigits;
    }

    QString out;
    // Literals before the first placeholder.
    const int leadEnd = firstDigit >= 0 ? firstDigit : intEnd;
    for (int i = 0; i < leadEnd; ++i)
        if (s.tokens[i].kind == Token::Literal) out += s.tokens[i].text;
    out += intText;
    // Literals after the last integer placeholder and before the point.
    for (int i = (lastIntDigit >= 0 ? lastIntDigit + 1 : leadEnd); i < intEnd; ++i)
        if (s.tokens[i].kind == Token::Literal) out += s.tokens[i].text;
    if (pointIndex >= 0) {
        // The decimal comma appears only when some fraction digit remains. For example, "0.##"
        // with 2 gives "2".
        if (!fracDigits.isEmpty()) out += sym.decimal;
        int next = 0;
        for (int i = pointIndex + 1; i < int(s.tokens.size()); ++i) {
            const Token& t = s.tokens[i];
            if (t.kind == Token::Literal) out += t.text;
            else if (t.kind == Token::Digit && next < fracDigits.size()) out += fracDigits[next++];
        }
    }
    return out;
}

// ---- date masks ---------------------------------------------------------

int runLength(const QString& mask, int i)
{
    // The comparison ignores case, so "Mm" is one run of two.
    int n = 1;
    while (i + n < mask.size() && mask[i + n].toLower() == mask[i].toLower()) ++n;
    return n;
}

// Pads to two digits, so 5 gives "05"; wider numbers are kept whole.
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// ---- plain display ------------------------------------------------------

QString plainNumber(const Decimal& d, const FormatSymbols& sym)
{
    // Trailing zeros go only when there is a decimal point. For example, "12.500" gives "12,5" and
    // "3.000" gives "3", while "100" stays as it is.
    QString t = d.toString();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    t.replace(QLatin1Char('.'), sym.decimal);
    return t;
}

// The mask counts as a number mask when it has at least one '0' or '#'.
bool isNumberMask(const QString& mask)
{
    for (const QChar c : mask)
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return true;
    return false;
}

} // namespace

QString formatNumber(const Decimal& value, const QString& mask, const FormatSymbols& symbols)
{
    if (mask.isEmpty()) return plainNumber(value, symbols);
    const QStringList texts = splitSections(mask);
    std::vector<Section> sections;
    // Sections after the third are ignored.
    for (int i = 0; i < texts.size() && i < 3; ++i) sections.push_back(parseSection(texts[i]));

    const Section& first = sections[0];
    // The section is chosen by the value rounded to the first section's decimals. For example,
    // -0.004 under "0.00;-0.00;'zero'" rounds to zero and prints the zero section.
    const Decimal rounded = value.rescaled(first.decimals);
    if (rounded.isZero()) {
        if (sections.size() > 2 && !sections[2].empty) return applySection(sections[2], value.abs(), symbols);
        return applySection(first, value.abs(), symbols);
    }
    if (rounded.isNegative()) {
        // The negative section receives the absolute value, so it has to carry its own sign, as
        // "-#,0.00" does.
        if (sections.size() > 1 && !sections[1].empty) return applySection(sections[1], value.abs(), symbols);
        // The minus goes in front of everything the section prints, leading literals included. For
        // example, "R$,0.00" with -5 gives "-R$5,00".
        return QLatin1Char('-') + applySection(first, value.abs(), symbols);
    }
    return applySection(first, value, symbols);
}

QString monthName(int month)
{
    static const char* const names[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(names[month - 1]);
}

QString formatDateTime(const QDateTime& moment, const QString& mask)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    // Set by an hour run and cleared by day, month and year runs. Literals, minutes ('n') and
    // seconds leave it alone, so in "hh:mm:ss" the "mm" is read as minutes.
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = mask.indexOf(c, i + 1);
            const int stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            // An unterminated quote copies the rest of the mask as is.
            i = stop + 1;
            continue;
        }
        const int n = runLength(mask, i);
        if (lc == QLatin1Char('d')) {
            out += n >= 2 ? twoDigits(date.day()) : QString::number(date.day());
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Only runs of one or two letters become minutes after an hour; "mmm" and longer are
            // still month names.
            if (afterHour && n <= 2) out += n == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            else if (n >= 4) out += monthName(date.month());
            else if (n == 3) out += monthName(date.month()).left(3);
            else out += n == 2 ? twoDigits(date.month()) : QString::number(date.month());
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // One or two letters give a two-digit year (2024 gives "24"); three or more give the
            // full year.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += n >= 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n >= 2 ? twoDigits(time.minute()) : QString::number(time.minute());
        } else if (lc == QLatin1Char('s')) {
            out += n >= 2 ? twoDigits(time.second()) : QString::number(time.second());
        } else {
            // Any other character is copied with its whole run.
            out += mask.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString formatValue(const Value& value, const QString& mask, const FormatSymbols& symbols)
{
    switch (value.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bytes:
        return {};
    case Value::Kind::Bool:
        return value.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Decimal:
        return formatNumber(value.asDecimal(), mask, symbols);
    case Value::Kind::Date:
        // A date is formatted as midnight of that day, so time letters in the mask print zeros.
        return formatDateTime(QDateTime(value.asDate(), QTime(0, 0)), mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask);
    case Value::Kind::Time:
        // A time is given the date 1899-12-30, which is what any date letters in the mask will
        // show.
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.asTime()), mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask);
    case Value::Kind::DateTime: {
        const QDateTime dt = value.asDateTime();
        if (!mask.isEmpty()) return formatDateTime(dt, mask);
        // Without a mask, the time is left out only when it is exactly midnight.
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    case Value::Kind::Text: {
        const QString text = value.asText();
        // Text is formatted as a number only when the mask has digit placeholders and
        // Decimal::parse accepts the text; otherwise it prints as it is.
        if (!mask.isEmpty() && isNumberMask(mask))
            if (const auto d = Decimal::parse(text)) return formatNumber(*d, mask, symbols);
        return text;
    }
    }
    return {};
}

} // namespace rpt
