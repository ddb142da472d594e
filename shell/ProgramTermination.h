#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class MainWindow;
namespace msg { class MessageService; class ScopedService; }

// How the program ends when the system asks it to (SIGTERM at logout or
// shutdown, SIGINT from its terminal: TerminationSignals): it closes as
// "Sair" closes it, without the question, nobody being there to answer.
//
// From the request on, every box is answered as a user who refuses would
// (nothing is confirmed, nothing saved) and written to the standard error
// instead of shown. Then, a round at a time until the main window has closed:
// the popup, box or modal window on top is closed with its close box (the code
// that opened it goes on as after that click: a register window drops its
// unsaved edit); the child windows of the frame are closed (a generation run
// or an LRF export is stopped at its next safe point, the file in progress
// not finished, as the unattended tool stops on the same request, and its
// window closes once the work has stopped); the other windows; the main
// window last, and the program is told to end. The database connections close with the program's objects, after the
// windows.
class ProgramTermination final : public QObject {
    Q_OBJECT
public:
    explicit ProgramTermination(MainWindow& window, QObject* parent = nullptr);
    ~ProgramTermination() override;
    ProgramTermination(const ProgramTermination&) = delete;
    ProgramTermination& operator=(const ProgramTermination&) = delete;

    // The request (its signal's number, for the standard error); a second
    // one changes nothing.
    void begin(int signalNumber);
    bool begun() const { return m_answers != nullptr; }

private:
    void closeRound();
    bool closeChildren();

    MainWindow& m_window;
    QTimer m_rounds;
    std::unique_ptr<msg::MessageService> m_answers;
    std::unique_ptr<msg::ScopedService> m_installed;
};
