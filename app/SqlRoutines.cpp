/*
 * Runs one SQL statement on a connection, first opening it with the main connection parameters if
 * it is closed. The quiet form reports failure only through its result; execSql also shows an
 * error box.
 */
#include "app/SqlRoutines.h"

#include "app/MainConnection.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageService.h"

#include <exception>

bool execSqlQuietly(db::Connection& connection, const QString& statement, const QList<Value>& params)
{
    try {
        if (!connection.isOpen()) connection.open(mainConnectionParams());
        connection.execute(statement, params);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool execSql(db::Connection& connection, const QString& statement, const QList<Value>& params)
{
    if (execSqlQuietly(connection, statement, params)) return true;
    msg::box(QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
             QStringLiteral("Atenção"), msg::Icon::Error);
    return false;
}
