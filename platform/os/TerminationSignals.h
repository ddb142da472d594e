#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests that the process end, caught while an instance lives
// instead of ending the process on the spot: SIGINT and SIGTERM on POSIX
// systems (a desktop sends SIGTERM at logout and shutdown). On Windows only
// a program run in a console gets any: its console's Ctrl+C and Ctrl+Break
// (as SIGINT) and the close of the console window (as SIGTERM). Windows sends
// its logoff and shutdown events to no program that loads its window library,
// which every Qt program does, and the window program has no console at all:
// at logoff and shutdown it is ended through its windows, not through this
// class. The program decides how to end; the first request is kept and
// `requested` is emitted in the event loop of the thread that made the object.
// A second request while an instance lives ends the process at once, with
// the status 128 + the signal's number (SIGINT 130, SIGTERM 143): a program
// that does not come to its end (a read that never returns) still ends. It
// says so first, in the line the program set (setSecondRequestLine) on the
// standard error.
//
// On POSIX systems the signals are held back from the thread that makes the
// instance and from every thread started afterwards, and a thread of the
// instance's own takes them: no signal interrupts the work of another thread
// (the database engine's above all). Call holdBackInThisThread first in
// main(), before any thread starts, so that no thread is left where the
// system could still deliver them; make the instance before the Firebird
// client's first call, which starts the client's threads and puts its own
// handler on these signals. One instance at a time, made and ended in the
// same thread; what was in place before (the handlers, the thread's blocked
// signals) is put back when it ends, and the signals that came meanwhile
// are dropped.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    // Throws Error, in the program's words, when the system gives no thread
    // or pipe for it ("Não há memória suficiente para iniciar o programa.").
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first request: its signal's number as POSIX numbers them (SIGINT 2,
    // SIGTERM 15); 0 while none came. Safe to poll from a loop without events.
    int received() const;

    // The names the program prints: "SIGINT", "SIGTERM".
    static QString nameOf(int signalNumber);

    // The line written to the standard error when a second request ends the
    // process at once ("%1" stands for the signal's name); nothing is
    // written while none is set. Kept for every instance to come; set it
    // before the signals can come. A line is cut at a few hundred bytes.
    static void setSecondRequestLine(const QString& line);

    // Holds SIGINT and SIGTERM back from the calling thread and the threads
    // it starts from now on, until an instance takes them (POSIX systems;
    // nothing elsewhere).
    static void holdBackInThisThread();

signals:
    void requested(int signalNumber);

private:
    void takeRequests();

    QSocketNotifier* m_notifier = nullptr;
};
