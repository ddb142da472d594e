#include "app/SqlRoutines.h"

#include "app/MainConnection.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageService.h"

#include <exception>

bool ExecutaSQL(db::Connection& conexao, const QString& statement, const QList<Value>& params)
{
    try {
        if (!conexao.isOpen()) conexao.open(mainConnectionParams());
        conexao.execute(statement, params);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ExecSQL(db::Connection& conexao, const QString& statement, const QList<Value>& params)
{
    if (ExecutaSQL(conexao, statement, params)) return true;
    msg::box(QStringLiteral("Erro no processo de gravação do registro.\rTente Novamente!"),
             QStringLiteral("Atenção"), msg::Icon::Error);
    return false;
}
