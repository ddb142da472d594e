/*
 * on() writes either a chain of equalities or chunked IN lists, chosen by the number of ticked
 * codes, and wraps the result in " and (...)".
 */
#include "annexes/lrf/EntityFilter.h"

#include <QStringList>

namespace lrf {
namespace {

constexpr qsizetype EqualityFormLimit = 50;
constexpr qsizetype InListLimit = 1500;

QString equalities(const QString& column, const QList<qint64>& codes)
{
    QStringList terms;
    for (qint64 code : codes)
        terms << column + QStringLiteral(" = ") + QString::number(code);
    return terms.join(QStringLiteral(" or "));
}

QString inLists(const QString& column, const QList<qint64>& codes)
{
    QStringList lists;
    // Chunks of 1500 codes: 3200 codes give IN lists of 1500, 1500 and 200, joined with " or ".
    for (qsizetype from = 0; from < codes.size(); from += InListLimit) {
        QStringList numbers;
        for (qint64 code : codes.mid(from, InListLimit))
            numbers << QString::number(code);
        lists << column + QStringLiteral(" IN (") + numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return lists.join(QStringLiteral(" or "));
}

} // namespace

QString EntityFilter::on(const QString& column) const
{
    if (m_codes.isEmpty())
        return {};
    // Exactly 50 codes still take equalities; 51 switch to IN lists.
    const QString terms = m_codes.size() <= EqualityFormLimit ? equalities(column, m_codes)
                                                              : inLists(column, m_codes);
    return QStringLiteral(" and (") + terms + QLatin1Char(')');
}

} // namespace lrf
