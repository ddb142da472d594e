/*
 * Makes the database corrections of a run, each pairing a statement with the register text the
 * lock wait shows. Both functions go through runWithoutBlocking: a row held by another user rolls
 * the whole batch back and retries after the wait, and a wait that gives up becomes Cancelled.
 */
#include "generator/RunFixups.h"

#include "core/SqlRoutines.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageService.h"

namespace gen {

namespace {

// A correction: its statement and the register it changes, as the wait for
// another user's row names it.
struct Correction {
    QString statement;
    QString changes;
};

const Correction ClientAccount{
    QStringLiteral("UPDATE CADCLI A SET A.ZEVAZ_CONTA = 'C' WHERE A.ZEVAZ_CONTA <> 'C' "),
    QStringLiteral("o registro do cliente (tabela CADCLI)")};
const Correction OrganCodes{
    QStringLiteral("UPDATE TABORGAO D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) WHERE CHAR_LENGTH(D.ORGAO) > 2"),
    QStringLiteral("o cadastro de órgãos (tabela TABORGAO)")};
const Correction UnitOrganCodes{
    QStringLiteral("UPDATE TABUNIDADE D SET D.ORGAO = substring(D.ORGAO FROM 1 FOR 2) WHERE CHAR_LENGTH(D.ORGAO) > 2"),
    QStringLiteral("o cadastro de unidades orçamentárias (tabela TABUNIDADE)")};
// Keeps the row with the lowest CODIGO among rows sharing number, year and month of competence.
// With codes 3, 7 and 9 on one key, 7 and 9 each find a lower code and are deleted.
const Correction DuplicateDocuments{
    QStringLiteral("DELETE FROM ZEVAZ_DOCDIVERSOS A WHERE EXISTS (SELECT 1 FROM ZEVAZ_DOCDIVERSOS B "
                   "WHERE B.DD_NUMERO = A.DD_NUMERO AND B.DD_EXERCICIO = A.DD_EXERCICIO "
                   "AND B.DD_MESCOMPETENCIA = A.DD_MESCOMPETENCIA AND B.CODIGO < A.CODIGO)"),
    QStringLiteral("o cadastro de documentos diversos (tabela ZEVAZ_DOCDIVERSOS)")};

} // namespace

FixupResult applyRunFixups(db::Connection& connection, msg::MessageService& messages, const LockWait& wait)
{
    bool failed = false;
    const bool done = runWithoutBlocking(connection, wait, [&] {
        // The lambda runs again on each retry, so a flag left by an earlier, rolled-back try is
        // cleared.
        failed = false;
        // A statement that fails is undone alone; the others still run.
        for (const Correction* correction : {&ClientAccount, &OrganCodes, &UnitOrganCodes}) {
            try {
                executeChanging(connection, correction->changes, correction->statement);
            } catch (const std::exception&) {
                failed = true;
            }
        }
    });
    if (!done)
        return FixupResult::Cancelled;
    if (failed) {
        messages.show(writeFailedRequest());
        return FixupResult::Failed;
    }
    return FixupResult::Done;
}

FixupResult removeDuplicateDocuments(db::Connection& connection, const LockWait& wait)
{
    const bool done = runWithoutBlocking(connection, wait, [&] {
        executeChanging(connection, DuplicateDocuments.changes, DuplicateDocuments.statement);
    });
    return done ? FixupResult::Done : FixupResult::Cancelled;
}

} // namespace gen
