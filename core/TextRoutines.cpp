#include "core/TextRoutines.h"

#include "platform/text/OneBasedText.h"

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

bool isDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetterChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

bool isEmptyOrBlank(const QString& text)
{
    for (const QChar c : text)
        if (c != kBlank) return false;
    return true;
}

QString allTrim(const QString& text)
{
    QString out = text;
    out.remove(kBlank);
    return out;
}

QString rTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 1 && text[end - 1] == kBlank) --end;
    return text.left(end);
}

QString onlyDigits(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (isDigitChar(c)) out += c;
    return out;
}

QString pegaNumero(const QString& text)
{
    return onlyDigits(text);
}

QString onlyCarac(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (isDigitChar(c)) continue;
        out += (isLetterChar(c) || c == kBlank) ? c : kBlank;
    }
    return out + kBlank;
}

bool isDigitText(const QString& text)
{
    return onebased::occursIn(text, QStringLiteral("0123456789"));
}

std::optional<std::int64_t> wholeNumberOf(const QString& text)
{
    bool ok = false;
    const std::int64_t n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
}

bool isCarac(const QString& text)
{
    return onebased::occursIn(text, QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVXYWZabcdefghijklmnopqrstuvxywz"));
}

QString toUpperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

QString lastChars(const QString& text, int n)
{
    if (n <= 0) return {};
    return text.size() <= n ? text : text.right(n);
}

QString replicate(int n, QChar c)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString iifStr(bool condition, const QString& a, const QString& b)
{
    return condition ? a : b;
}

QString replaceChar(const QString& text, QChar oldChar, QChar newChar)
{
    QString out = text;
    out.replace(oldChar, newChar);
    return out;
}

QString strZero(int n, const QString& text)
{
    const QString digits = onlyDigits(text);
    return lastChars(replicate(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

QString strZero1(const QString& text, int n)
{
    return strZero(n, text);
}

QString intZero(int n, long long value)
{
    const QString digits = QString::number(value);
    return lastChars(replicate(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

QString intZero1(long long value, int n)
{
    return intZero(n, value);
}

QString lineUpToQuote(int pos, const QString& text)
{
    const int quote = onebased::pos(QStringLiteral("\""), text, pos);
    const int start = pos < 1 ? 1 : pos;
    const QString part = quote > 0 ? onebased::copy(text, start, quote - start + 1) : onebased::copyFrom(text, start);
    return QLatin1Char('\n') + part;
}
