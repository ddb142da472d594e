#include "shell/ProgramTermination.h"

#include "core/ErrorHandler.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/os/TerminationSignals.h"
#include "platform/ui/InterruptibleWork.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>

namespace {

// A round of closing per interval: a window that refused (a run finishing
// its layout) is asked again in the next round.
constexpr int RoundIntervalMs = 50;

// The boxes of a program that ends with nobody in front of it: answered as a
// user who refuses would, and written to the standard error.
class RefusingAnswers final : public msg::MessageService {
public:
    int show(const msg::Request& request) override
    {
        const int answer = m_refusing.show(request);
        QString text = request.text;
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        std::fprintf(stderr, "zevaz: [%s] %s\n", qPrintable(request.caption), qPrintable(text));
        std::fflush(stderr);
        return answer;
    }

private:
    msg::ScriptedMessageService m_refusing{msg::ScriptedMessageService::Policy::RefusingUser};
};

// Asks a window to close, its work under way (a generation run, an LRF
// export) stopped first at its next safe point: it is not finished, the
// program having to end before the system's patience does. False while the
// window refuses (its work has not stopped yet).
bool closeInterrupting(QWidget* window, QWidget* content)
{
    if (auto* work = dynamic_cast<ui::InterruptibleWork*>(content))
        work->interruptWork();
    return window->close();
}

} // namespace

ProgramTermination::ProgramTermination(MainWindow& window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    m_rounds.setInterval(RoundIntervalMs);
    connect(&m_rounds, &QTimer::timeout, this, &ProgramTermination::closeRound);
}

ProgramTermination::~ProgramTermination() = default;

void ProgramTermination::begin(int signalNumber)
{
    if (begun())
        return;
    std::fprintf(stderr, "zevaz: %s recebido, o programa será encerrado\n",
                 qPrintable(TerminationSignals::nameOf(signalNumber)));
    std::fflush(stderr);
    m_answers = std::make_unique<RefusingAnswers>();
    m_installed = std::make_unique<msg::ScopedService>(*m_answers);
    m_rounds.start();
    closeRound();
}

void ProgramTermination::closeRound()
{
    // What is on top first: the code waiting for it goes on when it closes.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    if (!closeChildren())
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &m_window && window->isVisible())
            closeInterrupting(window, window);
    if (m_window.isVisible())
        m_window.close();
    if (m_window.isVisible())
        return;
    m_rounds.stop();
    errors::endProgram();
}

bool ProgramTermination::closeChildren()
{
    bool allClosed = true;
    for (QMdiSubWindow* child : m_window.mdiArea()->subWindowList())
        if (child->isVisible() && !closeInterrupting(child, child->widget()))
            allClosed = false;
    return allClosed;
}
