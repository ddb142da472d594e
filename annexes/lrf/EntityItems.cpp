/*
 * Builds the entity list items, reading TABEMPRESA when given a connection, and pads every code to
 * the digit count of the widest code.
 */
#include "annexes/lrf/EntityItems.h"

#include "platform/db/Query.h"

namespace lrf {

QList<EntityItem> entityItems(const QList<QPair<qint64, QString>>& entities)
{
    // The width is the character count of the longest written code: codes 7 and 123 give width 3,
    // so 7 shows as "007 - name".
    qsizetype width = 0;
    for (const auto& entity : entities)
        width = std::max(width, QString::number(entity.first).size());
    QList<EntityItem> items;
    for (const auto& [code, name] : entities)
        items << EntityItem{code, QStringLiteral("%1").arg(code, int(width), 10, QLatin1Char('0')) + QStringLiteral(" - ") + name};
    return items;
}

QList<EntityItem> entityItems(db::Connection& connection)
{
    db::Query query(connection);
    query.prepare(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASCENDING"));
    query.execute();
    QList<QPair<qint64, QString>> entities;
    // Codes are read as int and widened to qint64.
    while (query.next())
        entities << qMakePair(qint64(query.value(QStringLiteral("EMPRESA")).asInt()),
                              query.value(QStringLiteral("NOME")).asText());
    return entityItems(entities);
}

} // namespace lrf
