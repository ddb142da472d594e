/*
 * Builds the entries of the entity list from the entity table, one entry per row in code order,
 * pairing each numeric code with its display text.
 */
#include "generator/ui/EntityItems.h"

#include "platform/db/Query.h"

namespace gen {

QString entityItemText(qint64 code, const QString& name)
{
    // The sign is added outside the padding, so -5 becomes "-0005" and 12345 stays "12345".
    const QString digits = QString::number(qAbs(code)).rightJustified(4, QLatin1Char('0'));
    return (code < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" - ") + name.toUpper();
}

QList<EntityItem> loadEntityItems(db::Connection& connection)
{
    db::Query q(connection);
    q.prepare(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"));
    q.execute();
    // The column positions are looked up by name once, before the rows are read.
    const int codeColumn = q.indexOf(QStringLiteral("EMPRESA"));
    const int nameColumn = q.indexOf(QStringLiteral("NOME"));
    QList<EntityItem> items;
    while (q.next()) {
        const qint64 code = q.value(codeColumn).asInt();
        items.append({code, entityItemText(code, q.value(nameColumn).asText())});
    }
    q.close();
    return items;
}

} // namespace gen
