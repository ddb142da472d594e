#pragma once

#include "platform/data/Value.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace gen {

class GenerationView;

// A run changes rows of the accounting database (its corrections, the names
// of exported documents, a sequence) without blocking on another user's
// transaction: the work runs in a transaction that gives up at once on a row
// another transaction holds, is undone, and tried again after a wait that
// says what it waits for, until that transaction has ended or the run is
// cancelled.

// The wait between two tries: called with the register whose row another
// user holds ("o registro do cliente (tabela CADCLI)"; empty when not
// known), it takes the window's events a while and answers whether to try
// again (false: the run was cancelled).
using LockWait = std::function<bool(const QString& heldRegister)>;

// Executes `statement` in the open transaction of `connection`; a row
// another user holds stops the work as one of `heldRegister`.
void executeChanging(db::Connection& connection, const QString& heldRegister, const QString& statement,
                     const QList<Value>& params = {});

// Runs `work` in a transaction of its own that does not wait for other
// users' locks, committed at its end. On a row another user holds,
// everything it did is undone, `wait` is told the register and it is tried
// again; false when `wait` gave up. Any other failure is undone and goes on.
bool runWithoutBlocking(db::Connection& connection, const LockWait& wait, const std::function<void()>& work);

// The run's side of the wait: said at once, in the partial caption and
// through `announceWait` (which the unattended tool prints), naming the
// register and that another workstation or window holds it, and again for
// each other register met; the view takes its events meanwhile. Once the work
// is done after a wait, that it goes on is said too.
class RowLockWait {
public:
    // `goOn` answers whether the run still waits (false once cancelled; it
    // raises for an interrupted run).
    RowLockWait(GenerationView& view, std::function<bool()> goOn);

    bool pause(const QString& heldRegister);
    LockWait asLockWait()
    {
        return [this](const QString& heldRegister) { return pause(heldRegister); };
    }
    // The work is done: a wait before it is said to have ended.
    void workDone();

private:
    GenerationView& m_view;
    std::function<bool()> m_goOn;
    std::optional<QString> m_waitingFor;   // the register of the wait under way
};

// What the run says while it waits for `heldRegister`.
QString lockWaitText(const QString& heldRegister);
// What it says when the wait has ended and it goes on.
QString lockWaitEndedText();

} // namespace gen
