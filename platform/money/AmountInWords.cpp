/*
 * Spells a money amount in Portuguese. The whole reais are split into billion, million, thousand
 * and unit groups of three digits, plus the cents. Each group is spelled by groupWords. The groups
 * are then joined with ", ", " e " or " de" by the rules below, and "real" or "reais" is added
 * when there is a whole part.
 */
#include "platform/money/AmountInWords.h"

#include <QStringList>
#include <array>
#include <cstdint>

namespace {

const std::array<const char*, 10> Hundreds{"",           "cento",      "duzentos",  "trezentos",  "quatrocentos",
                                           "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const std::array<const char*, 10> Teens{"",          "onze",      "doze",      "treze",    "quatorze",
                                        "quinze",    "dezesseis", "dezessete", "dezoito",  "dezenove"};
const std::array<const char*, 10> Tens{"",          "dez",       "vinte",   "trinta",  "quarenta",
                                       "cinquenta", "sessenta",  "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> Units{"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};

// 10^14 cents is 10^12 reais, so the billions group never exceeds 999.
constexpr std::int64_t kOneTrillionCents = 100'000'000'000'000;

// A group of three digits (or the cents, 0-99) with its suffix; empty for 0.
QString groupWords(int group, const char* singular, const char* plural)
{
    if (group == 0)
        return {};
    QStringList words;
    // "cem" only for exactly 100; 101 and above start with "cento".
    if (group == 100) {
        words << QStringLiteral("cem");
    } else {
        const int hundreds = group / 100;
        const int tens = group / 10 % 10;
        const int units = group % 10;
        if (hundreds > 0)
            words << QString::fromUtf8(Hundreds[hundreds]);
        // 11-19 take one word: 115 gives "cento" and "quinze", joined as "cento e quinze". 10 has
        // no units and falls to Tens, giving "dez".
        if (tens == 1 && units > 0) {
            words << QString::fromUtf8(Teens[units]);
        } else {
            if (tens > 0)
                words << QString::fromUtf8(Tens[tens]);
            if (units > 0)
                words << QString::fromUtf8(Units[units]);
        }
    }
    // Suffixes carry their own leading space. Singular is used only for a group of exactly 1: "um
    // milhão", "um centavo".
    return words.join(QStringLiteral(" e ")) + QString::fromUtf8(group == 1 ? singular : plural);
}

// ", " after a group of 100 or more that is not a whole hundred, else " e ".
QString joinBefore(int group)
{
    return group >= 100 && group % 100 != 0 ? QStringLiteral(", ") : QStringLiteral(" e ");
}

} // namespace

QString amountInWords(const Decimal& amount)
{
    // abs() comes first, so a negative amount is spelled by its magnitude. rescaled(2) rounds half
    // away from zero.
    const std::int64_t cents = amount.abs().rescaled(2).units();
    if (cents == 0 || cents >= kOneTrillionCents)
        return {};

    const std::int64_t whole = cents / 100;
    const int billionsGroup = int(whole / 1'000'000'000 % 1000);
    const int millionsGroup = int(whole / 1'000'000 % 1000);
    const int thousandsGroup = int(whole / 1000 % 1000);
    const int unitsGroup = int(whole % 1000);
    const int centsGroup = int(cents % 100);

    const QString billions = groupWords(billionsGroup, " bilhão", " bilhões");
    const QString millions = groupWords(millionsGroup, " milhão", " milhões");
    const QString thousands = groupWords(thousandsGroup, " mil", " mil");
    const QString units = groupWords(unitsGroup, "", "");
    const QString centsPart = groupWords(centsGroup, " centavo", " centavos");

    QString r = billions;
    if (!r.isEmpty() && !millions.isEmpty()) {
        // Between billions and millions, ", " is used when the millions group is not a whole
        // hundred. Otherwise " e " is used only when nothing follows: 2,300,000,000 gives "dois
        // bilhões e trezentos milhões".
        if (millionsGroup >= 100 && millionsGroup % 100 != 0)
            r += QStringLiteral(", ");
        else
            r += !thousands.isEmpty() || !units.isEmpty() ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    r += millions;

    if (!r.isEmpty()) {
        // With nothing after the millions or billions comes " de": "um milhão de reais".
        if (thousands.isEmpty() && units.isEmpty())
            r += QStringLiteral(" de");
        else if (thousandsGroup != 0 && unitsGroup != 0)
            r += QStringLiteral(", ");
        else if (!thousands.isEmpty())
            r += joinBefore(thousandsGroup);
    }
    r += thousands;

    // Example 1234: r is "um mil". joinBefore(234) gives ", ", and the result is "um mil, duzentos
    // e trinta e quatro".
    if (!r.isEmpty() && !units.isEmpty())
        r += joinBefore(unitsGroup);
    r += units;

    // A zero whole part gets no currency word: 0.50 gives only "cinquenta centavos".
    if (whole >= 2)
        r += QStringLiteral(" reais");
    else if (whole >= 1)
        r += QStringLiteral(" real");

    if (!r.isEmpty() && !centsPart.isEmpty())
        r += QStringLiteral(" e ");
    r += centsPart;
    return r;
}
