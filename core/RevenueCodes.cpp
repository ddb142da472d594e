/*
 * Reformats revenue codes into the court's two dotted notations by stripping separators,
 * right-padding with zeros to 12 characters and regrouping.
 */
#include "core/RevenueCodes.h"

#include "core/TextRoutines.h"

namespace {

QString rightPadded(const QString& text, int width)
{
    // Text at or beyond width is kept whole, so a longer code is not cut here.
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char('0'));
}

// The first characters of text in groups of the given widths joined by ".".
QString grouped(const QString& text, std::initializer_list<int> widths)
{
    QStringList parts;
    qsizetype at = 0;
    for (const int w : widths) {
        parts << text.mid(at, w);
        at += w;
    }
    return parts.join(QLatin1Char('.'));
}

} // namespace

QString revenueCodeByLevels(const QString& code)
{
    QString plain = code;
    plain.remove(QLatin1Char('.'));
    // Only "." is removed here, whereas the court-groups form keeps digits only.
    return grouped(rightPadded(plain, 12), {1, 1, 1, 1, 2, 2, 2});
}

QString revenueCodeByCourtGroups(const QString& code)
{
    return grouped(rightPadded(onlyDigits(code), 12), {4, 2, 2, 2});
}

