/*
 * Expands a statement template for one run. The four date tokens become quoted ISO dates, then
 * every {ENTITY:column} token becomes the entity filter's condition on its own column.
 */
#include "annexes/lrf/StatementTemplate.h"

#include <QRegularExpression>

namespace lrf {

QString sqlDate(const QDate& date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString expandStatement(const QString& statementTemplate, const StatementContext& context)
{
    QString sql = statementTemplate;
    sql.replace(QStringLiteral("{START1}"), sqlDate(context.period.start1));
    sql.replace(QStringLiteral("{END1}"), sqlDate(context.period.end1));
    sql.replace(QStringLiteral("{START2}"), sqlDate(context.period.start2));
    sql.replace(QStringLiteral("{END2}"), sqlDate(context.period.end2));

    static const QRegularExpression entityToken(QStringLiteral("\\{ENTITY:([^}]+)\\}"));
    QString out;
    qsizetype from = 0;
    // Text between and after the entity tokens is copied unchanged, so a template without them
    // comes back with only its dates replaced.
    for (auto it = entityToken.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(sql).mid(from, m.capturedStart() - from);
        out += context.entities.on(m.captured(1));
        from = m.capturedEnd();
    }
    out += QStringView(sql).mid(from);
    return out;
}

} // namespace lrf
