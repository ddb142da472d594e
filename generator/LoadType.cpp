/*
 * Maps each load type to its list text, folder name and period codes, and gives the month items of
 * the monthly load. Both text tables are read by position. The load-type table must therefore
 * follow the enum's index order, and the month table must run from January to December.
 */
#include "generator/LoadType.h"

#include <QDate>

namespace gen {

namespace {

// Indexed by `loadTypeIndex`, so the order must match the enum values 0..8.
const char* const loadTypeTexts[LoadTypeCount] = {
    "PEÇAS DE PLANEJAMENTO",
    "CARGA INICIAL",
    "CARGA MENSAL",
    "CARGA ESPECIAL DE JULGAMENTO DAS CONTAS",
    "CARGA ESPECIAL DE CONTAS DE GOVERNO",
    "CARGA ESPECIAL DO PPA",
    "CARGA ESPECIAL DA LDO",
    "CARGA ESPECIAL DA LOA",
    "CARGA DE ENVIO IMEDIATO",
};

const char* const monthTexts[12] = {
    "01 - JANEIRO", "02 - FEVEREIRO", "03 - MARÇO",    "04 - ABRIL",   "05 - MAIO",     "06 - JUNHO",
    "07 - JULHO",   "08 - AGOSTO",    "09 - SETEMBRO", "10 - OUTUBRO", "11 - NOVEMBRO", "12 - DEZEMBRO",
};

QString twoDigits(int n)
{
    // Pads to two digits: 5 gives "05"; 31 stays "31".
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

std::optional<LoadType> loadTypeFromIndex(int index)
{
    // Guards the table read in `loadTypeText`: -1 or 9 gives nullopt.
    if (index < 0 || index >= LoadTypeCount) return std::nullopt;
    return static_cast<LoadType>(index);
}

QString loadTypeText(LoadType t)
{
    return QString::fromUtf8(loadTypeTexts[loadTypeIndex(t)]);
}

QStringList loadTypeItems()
{
    QStringList items;
    for (const char* t : loadTypeTexts) items << QString::fromUtf8(t);
    return items;
}

QStringList monthItems()
{
    QStringList items;
    for (const char* t : monthTexts) items << QString::fromUtf8(t);
    return items;
}

QString monthItem(int month)
{
    if (month < 1 || month > 12) return {};
    return QString::fromUtf8(monthTexts[month - 1]);
}

QString loadFolderName(LoadType t, const QString& monthItem)
{
    // The month item goes into the name as it is, for example "CARGA MENSAL (03 - MARÇO)".
    if (t == LoadType::Monthly) return loadTypeText(t) + QStringLiteral(" (") + monthItem + QLatin1Char(')');
    return loadTypeText(t);
}

PeriodCodes periodCodes(LoadType t, const QString& monthItem, int year, const QString& referenceDateText)
{
    switch (t) {
    case LoadType::Planning: return {QStringLiteral("00"), QStringLiteral("00")};
    case LoadType::Initial:
    case LoadType::SpecialJudgment: return {QStringLiteral("99"), QStringLiteral("99")};
    case LoadType::SpecialGovernment: return {QStringLiteral("99"), QStringLiteral("20")};
    case LoadType::SpecialPpa: return {QStringLiteral("99"), QStringLiteral("21")};
    case LoadType::SpecialLdo: return {QStringLiteral("99"), QStringLiteral("22")};
    case LoadType::SpecialLoa: return {QStringLiteral("99"), QStringLiteral("23")};
    case LoadType::Monthly: {
        // The month code is whatever the first two characters are, even when they are not digits.
        const QString monthCode = monthItem.left(2);
        bool ok = false;
        const int month = monthCode.toInt(&ok);
        // An unreadable code becomes month 0, which makes an invalid date and an empty `dayCode`.
        // "02 - FEVEREIRO" in a leap year gives "29" and "02".
        const QDate first(year, ok ? month : 0, 1);
        return {first.isValid() ? twoDigits(first.daysInMonth()) : QString(), monthCode};
    }
    // A reference text shorter than five characters gives a shorter or empty `monthCode`.
    case LoadType::Immediate: return {std::nullopt, referenceDateText.mid(3, 2)};
    }
    // Reached only for a value outside the enumerators: no day and an empty month.
    return {};
}

QString referenceDateCode(const QString& dateEditText)
{
    // A copy, because `replace` works in place and the argument is const.
    QString s = dateEditText;
    return s.replace(QLatin1Char('/'), QLatin1Char('.'));
}

} // namespace gen
