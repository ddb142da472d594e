/*
 * Formats digit strings for display by laying them over fixed patterns through masked.
 * maskCnpjCpfCei and formatCep first reduce the text to its digits and choose a pattern by their
 * count, while maskDocument chooses by kind and, for every kind but FONE, masks the value exactly
 * as given.
 */
#include "core/DocumentMasks.h"

#include "core/TextRoutines.h"

namespace {

// Lays the characters of text over pattern, where every "d" takes the next
// character and anything else is written as it stands.
QString masked(const QString& text, const QString& pattern)
{
    QString out;
    qsizetype next = 0;
    for (const QChar p : pattern)
        out += (p == QLatin1Char('d') && next < text.size()) ? text[next++] : p;
    return out;
}

const QString kCnpjPattern = QStringLiteral("dd.ddd.ddd/dddd-dd");
const QString kCpfPattern = QStringLiteral("ddd.ddd.ddd-dd");

} // namespace

QString maskCnpjCpfCei(const QString& text)
{
    const QString digits = onlyDigits(text);
    switch (digits.size()) {
    case 14: return masked(digits, kCnpjPattern);
    // Twelve digits, as in "123456789012", become "12.345.67890-12".
    case 12: return masked(digits, QStringLiteral("dd.ddd.ddddd-dd"));
    case 11: return masked(digits, kCpfPattern);
    default: return digits;
    }
}

QString maskDocument(const QString& value, const QString& kind)
{
    if (kind == QLatin1String("FONE")) {
        const QString digits = onlyDigits(value);
        if (digits.isEmpty()) return {};
        if (digits.size() == 11) return masked(digits, QStringLiteral("(ddd)dddd-dddd"));
        return masked(digits.size() == 10 ? digits : strZero(10, digits), QStringLiteral("(dd)dddd-dddd"));
    }
    // Here the value itself is measured, not its digits, so an already punctuated "123.456.789-09"
    // has 14 characters and comes back unchanged.
    if (kind == QLatin1String("CPF")) return value.size() == 11 ? masked(value, kCpfPattern) : value;
    if (kind == QLatin1String("CNPJ")) return value.size() == 14 ? masked(value, kCnpjPattern) : value;
    if (kind == QLatin1String("IE")) return value.size() == 12 ? masked(value, QStringLiteral("ddd.ddd.ddd.ddd")) : value;
    if (kind == QLatin1String("RG")) {
        if (value.size() == 9) return masked(value, QStringLiteral("dd.ddd.ddd-d"));
        if (value.size() == 8) return masked(value, QStringLiteral("dd.ddd.ddd"));
        return value;
    }
    // Any kind other than the five listed gives an empty string.
    return {};
}

QString formatCep(const QString& text)
{
    const QString digits = onlyDigits(text);
    return digits.size() == 8 ? masked(digits, QStringLiteral("ddddd-ddd")) : text;
}
