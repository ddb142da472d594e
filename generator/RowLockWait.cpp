#include "generator/RowLockWait.h"

#include "generator/GenerationView.h"
#include "platform/db/Connection.h"
#include "platform/db/LockConflict.h"

#include <QElapsedTimer>
#include <QThread>

namespace gen {

namespace {

// How long a wait lasts before another try, and how often the window takes
// its events meanwhile.
constexpr qint64 RetryPauseMs = 250;
constexpr unsigned long EventStepMs = 20;

// A row another user holds, met in a statement of a known register.
struct HeldRow {
    QString inRegister;
};

} // namespace

void executeChanging(db::Connection& connection, const QString& heldRegister, const QString& statement,
                     const QList<Value>& params)
{
    try {
        connection.execute(statement, params);
    } catch (const db::Error& e) {
        if (db::isLockConflict(e))
            throw HeldRow{heldRegister};
        throw;
    }
}

bool runWithoutBlocking(db::Connection& connection, const LockWait& wait, const std::function<void()>& work)
{
    for (;;) {
        db::startNoWaitTransaction(connection);
        QString held;
        try {
            work();
            connection.commit();
            return true;
        } catch (const HeldRow& row) {
            connection.rollback();
            held = row.inRegister;
        } catch (const db::Error& e) {
            // Met elsewhere than in a statement of a known register (the
            // commit): the register is not known.
            connection.rollback();
            if (!db::isLockConflict(e))
                throw;
        } catch (...) {
            // Whatever failed, the work is undone; the error goes on.
            connection.rollback();
            throw;
        }
        if (!wait || !wait(held))
            return false;
    }
}

RowLockWait::RowLockWait(GenerationView& view, std::function<bool()> goOn)
    : m_view(view)
    , m_goOn(std::move(goOn))
{
}

bool RowLockWait::pause(const QString& heldRegister)
{
    // Said at once, so that a wait is not taken for a hang.
    if (m_waitingFor != heldRegister) {
        m_waitingFor = heldRegister;
        m_view.setPartialCaption(lockWaitText(heldRegister));
        m_view.announceWait(lockWaitText(heldRegister));
    }
    // A while with the window answering, then another try.
    QElapsedTimer pause;
    pause.start();
    do {
        m_view.processEvents();
        if (!m_goOn())
            return false;
        QThread::msleep(EventStepMs);
    } while (pause.elapsed() < RetryPauseMs);
    return true;
}

void RowLockWait::workDone()
{
    if (m_waitingFor) {
        m_view.announceWait(lockWaitEndedText());
        m_view.setPartialCaption(QString());
    }
    m_waitingFor.reset();
}

QString lockWaitText(const QString& heldRegister)
{
    const QString what = heldRegister.isEmpty() ? QStringLiteral("um registro que a geração precisa alterar") : heldRegister;
    return QStringLiteral("Aguardando outro usuário: %1 está sendo alterado em outra estação de trabalho ou em outra "
                          "janela do sistema (um cadastro aberto para alteração, por exemplo). A geração continua "
                          "assim que essa alteração for gravada ou cancelada.")
        .arg(what);
}

QString lockWaitEndedText()
{
    return QStringLiteral("Fim da espera: o registro foi liberado e a geração continua.");
}

} // namespace gen
