#include "generator/RunFixups.h"

#include "core/SqlRoutines.h"
#include "platform/db/Connection.h"
#include "platform/db/LockConflict.h"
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
const Correction DuplicateDocuments{
    QStringLiteral("DELETE FROM ZEVAZ_DOCDIVERSOS A WHERE EXISTS (SELECT 1 FROM ZEVAZ_DOCDIVERSOS B "
                   "WHERE B.DD_NUMERO = A.DD_NUMERO AND B.DD_EXERCICIO = A.DD_EXERCICIO "
                   "AND B.DD_MESCOMPETENCIA = A.DD_MESCOMPETENCIA AND B.CODIGO < A.CODIGO)"),
    QStringLiteral("o cadastro de documentos diversos (tabela ZEVAZ_DOCDIVERSOS)")};

// Another user's row met by a correction: the register it is in.
struct HeldRow {
    QString inRegister;
};

// Runs `correction` as part of a body: a lock conflict goes on as the
// register whose row another user holds.
void runCorrection(db::Connection& connection, const Correction& correction)
{
    try {
        connection.execute(correction.statement);
    } catch (const db::Error& e) {
        if (db::isLockConflict(e))
            throw HeldRow{correction.changes};
        throw;
    }
}

// Runs `body` in a transaction that does not wait for other users' locks;
// when it meets one, everything it did is undone and it is tried again after
// `wait`, which is told the register of the held row. False when `wait` gave up.
template <typename Body>
bool withoutBlocking(db::Connection& connection, const LockWait& wait, Body body)
{
    for (;;) {
        db::startNoWaitTransaction(connection);
        QString held;
        try {
            body();
            connection.commit();
            return true;
        } catch (const HeldRow& row) {
            connection.rollback();
            held = row.inRegister;
        } catch (const db::Error& e) {
            // Met elsewhere than in a correction's statement (its commit):
            // the register is not known.
            connection.rollback();
            if (!db::isLockConflict(e))
                throw;
        } catch (...) {
            // Whatever failed, the fix-up is rolled back; the error goes on.
            connection.rollback();
            throw;
        }
        if (!wait || !wait(held))
            return false;
    }
}

} // namespace

FixupResult applyRunFixups(db::Connection& connection, msg::MessageService& messages, const LockWait& wait)
{
    bool failed = false;
    const bool done = withoutBlocking(connection, wait, [&] {
        failed = false;
        // A statement that fails is undone alone; the others still run.
        for (const Correction* correction : {&ClientAccount, &OrganCodes, &UnitOrganCodes}) {
            try {
                runCorrection(connection, *correction);
            } catch (const HeldRow&) {
                throw;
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
    const bool done = withoutBlocking(connection, wait, [&] { runCorrection(connection, DuplicateDocuments); });
    return done ? FixupResult::Done : FixupResult::Cancelled;
}

} // namespace gen
