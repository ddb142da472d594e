/*
 * Runs single statements on a connection. execSqlQuietly opens the connection if needed and turns
 * any std::exception into false; execSql adds the error box from writeFailedRequest when that
 * happens.
 */
#include "core/SqlRoutines.h"

#include "core/MainConnection.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageService.h"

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
    // The box is already shown when false is returned, so callers of execSql need not report the
    // failure again.
    msg::show(writeFailedRequest());
    return false;
}

msg::Request writeFailedRequest()
{
    return msg::boxRequest(QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
                           QStringLiteral("Atenção"), msg::Icon::Error);
}
