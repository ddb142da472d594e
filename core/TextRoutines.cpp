/*
 * Text helpers where a blank is the space character only and a digit is 0 to 9; strZero and
 * intZero pad by building on onlyDigits, replicate and lastChars.
 */
#include "core/TextRoutines.h"

namespace {

constexpr QChar kBlank = QLatin1Char(' ');

bool isDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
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

std::optional<std::int64_t> wholeNumberOf(const QString& text)
{
    bool ok = false;
    // Surrounding whitespace is dropped first, so " 42 " gives 42, while "4.2" or "" fail
    // toLongLong and give nullopt.
    const std::int64_t n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(n) : std::nullopt;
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

QString strZero(int n, const QString& text)
{
    const QString digits = onlyDigits(text);
    // replicate gives "" for a negative count, and lastChars then cuts: strZero(3, "12345") pads
    // nothing and keeps "345".
    return lastChars(replicate(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

QString intZero(int n, long long value)
{
    const QString digits = QString::number(value);
    return lastChars(replicate(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

