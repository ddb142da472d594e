#include "core/NumberRoutines.h"

#include "platform/text/OneBasedText.h"
#include "platform/text/FloatFormat.h"

Decimal roundDecimal(const Decimal& x, int decimals)
{
    if (decimals < 0) decimals = 0;
    return x.scale() <= decimals ? x : x.rescaled(decimals);
}

double roundDecimal(double x, int decimals)
{
    const auto exact = floatformat::decimalFromDouble(x);
    if (!exact) return x;
    return roundDecimal(*exact, decimals).toDouble();
}

QString formatOnPicture(const QString& mask, const Decimal& x)
{
    // 1. decimals: the characters after the first "," (none without one)
    const int comma = onebased::pos(QStringLiteral(","), mask);
    const int decimals = comma > 0 ? int(mask.size()) - comma : 0;

    // 2.-3. digits, "-" and "," of the amount rounded to those decimals; the
    // "," always present, followed by exactly `decimals` digits
    QString result = x.rescaled(decimals).toString();
    result.replace(QLatin1Char('.'), QLatin1Char(','));
    if (!result.contains(QLatin1Char(','))) result += QLatin1Char(',');

    // 4. group marks, walking the mask from its right end
    int p = int(result.size());
    for (qsizetype i = mask.size() - 1; i >= 0 && p > 0; --i) {
        if (mask[i] == QLatin1Char('.')) result.insert(p, QLatin1Char('.'));
        else --p;
    }

    // 5. blanks to the mask's length
    if (result.size() < mask.size()) result.prepend(QString(mask.size() - result.size(), QLatin1Char(' ')));

    // 6. "-." at the start of the number becomes " -"
    qsizetype first = 0;
    while (first < result.size() && result[first] == QLatin1Char(' ')) ++first;
    if (result.mid(first, 2) == QLatin1String("-.")) result.replace(first, 2, QStringLiteral(" -"));
    return result;
}

QString formatOnPicture(const QString& mask, double x)
{
    const auto exact = floatformat::decimalFromDouble(x);
    return formatOnPicture(mask, exact ? *exact : Decimal::fromDouble(x, 6));
}
