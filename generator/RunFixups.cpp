#include "generator/RunFixups.h"

#include "core/SqlRoutines.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageService.h"

namespace gen {

void applyRunFixups(db::Connection& connection, msg::MessageService& messages)
{
    connection.startTransaction();
    try {
        // A statement that fails is undone alone; the first one's failure is shown.
        if (!execSqlQuietly(connection, QStringLiteral("UPDATE CADCLI A SET A.ZEVAZ_CONTA = 'C' WHERE A.ZEVAZ_CONTA <> 'C' ")))
            messages.show(writeFailedRequest());
        execSqlQuietly(connection, QStringLiteral("UPDATE TABORGAO D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) "
                                              "WHERE CHAR_LENGTH(D.ORGAO) > 2"));
        execSqlQuietly(connection, QStringLiteral("UPDATE TABUNIDADE D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) "
                                              "WHERE CHAR_LENGTH(D.ORGAO) > 2"));
        connection.commit();
    } catch (...) {
        // Whatever failed, the fix-up is rolled back; the error goes on.
        connection.rollback();
        throw;
    }
}

void removeDuplicateDocuments(db::Connection& connection)
{
    connection.startTransaction();
    try {
        connection.execute(QStringLiteral(
            "DELETE FROM ZEVAZ_DOCDIVERSOS A WHERE EXISTS (SELECT 1 FROM ZEVAZ_DOCDIVERSOS B "
            "WHERE B.DD_NUMERO = A.DD_NUMERO AND B.DD_EXERCICIO = A.DD_EXERCICIO "
            "AND B.DD_MESCOMPETENCIA = A.DD_MESCOMPETENCIA AND B.CODIGO < A.CODIGO)"));
        connection.commit();
    } catch (...) {
        // Whatever failed, the fix-up is rolled back; the error goes on.
        connection.rollback();
        throw;
    }
}

} // namespace gen
