/*
 * Text helpers over QString that treat only the space as a blank, only 0–9 as digits and only
 * unaccented A–Z and a–z as letters. The padding routines build on one another: StrZero and
 * IntZero pad on the left with Replic and cut to width with Right, and the forms with swapped
 * arguments forward to them.
 */
#include "app/TextRoutines.h"

#include "platform/text/DelphiStrings.h"

namespace {

constexpr QChar Blank = QLatin1Char(' ');

bool isDigitChar(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetterChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

} // namespace

// Also true for an empty string; tabs and other white space count as content.
bool Empty(const QString& text)
{
    for (const QChar c : text)
        if (c != Blank) return false;
    return true;
}

// Removes every space, inner ones too: "a b " gives "ab".
QString AllTrim(const QString& text)
{
    QString out = text;
    out.remove(Blank);
    return out;
}

QString RTrim(const QString& text)
{
    // The loop stops at one character, so a string of blanks keeps its first blank: "   " gives "
    // ", while "ab  " gives "ab".
    qsizetype end = text.size();
    while (end > 1 && text[end - 1] == Blank) --end;
    return text.left(end);
}

QString OnlyDigit(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (isDigitChar(c)) out += c;
    return out;
}

QString Peganumero(const QString& text)
{
    return OnlyDigit(text);
}

QString OnlyCarac(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        // Digits are dropped, any other non-letter becomes a blank, and one blank is appended at
        // the end: "a1-b" gives "a b ".
        if (isDigitChar(c)) continue;
        out += (isLetterChar(c) || c == Blank) ? c : Blank;
    }
    return out + Blank;
}

bool IsDigit(const QString& text)
{
    return delphi::occursIn(text, QStringLiteral("0123456789"));
}

bool IsCarac(const QString& text)
{
    return delphi::occursIn(text, QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVXYWZabcdefghijklmnopqrstuvxywz"));
}

QString Upper(const QString& text)
{
    QString out = text;
    // Accented letters are left as they are.
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

QString Right(const QString& text, int n)
{
    if (n <= 0) return {};
    return text.size() <= n ? text : text.right(n);
}

QString Replic(int n, QChar c)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString IifStr(bool condition, const QString& a, const QString& b)
{
    return condition ? a : b;
}

QString SubstituiChar(const QString& text, QChar oldChar, QChar newChar)
{
    QString out = text;
    out.replace(oldChar, newChar);
    return out;
}

QString StrZero(int n, const QString& text)
{
    const QString digits = OnlyDigit(text);
    // Pads the digits to n with zeros and keeps the last n: StrZero(4, "12-3") gives "0123", and
    // StrZero(2, "12345") gives "45".
    return Right(Replic(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

QString StrZero1(const QString& text, int n)
{
    return StrZero(n, text);
}

QString IntZero(int n, long long value)
{
    const QString digits = QString::number(value);
    return Right(Replic(n - int(digits.size()), QLatin1Char('0')) + digits, n);
}

QString IntZero1(long long value, int n)
{
    return IntZero(n, value);
}

QString RETORNA(int pos, const QString& text)
{
    const int quote = delphi::pos(QStringLiteral("\""), text, pos);
    const int start = pos < 1 ? 1 : pos;
    const QString part = quote > 0 ? delphi::copy(text, start, quote - start + 1) : delphi::copyFrom(text, start);
    return QLatin1Char('\n') + part;
}
