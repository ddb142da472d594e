// SIGINT and SIGTERM reach the program as a request it answers in its event
// loop, not as the end of the process nor as an interruption of the thread
// that runs; what was in place before comes back when the requests are no
// longer taken. A second request ends the process at once.

#include "platform/os/TerminationSignals.h"

#include <QSignalSpy>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t earlierHandlerCalls = 0;

void earlierTerminationHandler(int)
{
    earlierHandlerCalls = earlierHandlerCalls + 1;
}

bool blockedHere(int signalNumber)
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signalNumber) == 1;
}

bool pendingHere(int signalNumber)
{
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signalNumber) == 1;
}

} // namespace

TEST(TerminationSignals, ASignalIsARequestInTheEventLoopAndTheFirstOneIsKept)
{
    struct sigaction original {};
    struct sigaction earlier {};
    earlier.sa_handler = &earlierTerminationHandler;
    sigemptyset(&earlier.sa_mask);
    ASSERT_EQ(::sigaction(SIGTERM, &earlier, &original), 0);
    ASSERT_FALSE(blockedHere(SIGTERM));
    {
        TerminationSignals termination;
        QSignalSpy requests(&termination, &TerminationSignals::requested);
        EXPECT_EQ(termination.received(), 0);
        // Held back from this thread: no handler runs in the middle of its work.
        EXPECT_TRUE(blockedHere(SIGTERM));
        EXPECT_TRUE(blockedHere(SIGINT));

        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        ASSERT_TRUE(requests.wait(5000));
        ASSERT_EQ(requests.count(), 1);
        EXPECT_EQ(requests.at(0).at(0).toInt(), SIGTERM);
        EXPECT_EQ(termination.received(), SIGTERM);

        EXPECT_EQ(TerminationSignals::nameOf(SIGINT), QStringLiteral("SIGINT"));

        // Still pending at the end, a signal is dropped with it: it does not
        // reach the handler put back. Sent to this thread, which holds it
        // back, it is one the instance's own thread never takes, so it is
        // pending when the instance ends, every time.
        ASSERT_EQ(::pthread_kill(::pthread_self(), SIGTERM), 0);
        ASSERT_TRUE(pendingHere(SIGTERM));
    }
    EXPECT_EQ(earlierHandlerCalls, 0);
    EXPECT_FALSE(blockedHere(SIGTERM));
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, &earlierTerminationHandler);
    ::sigaction(SIGTERM, &original, nullptr);

    // A new instance starts without a request.
    TerminationSignals again;
    EXPECT_EQ(again.received(), 0);
}

// A second request while the first waits for the program's next safe point,
// which never comes (the thread is stuck, as in a read that does not return,
// and never back in its event loop), ends the process at once with the
// status a shell gives a process the signal ended, after the line the
// program set, naming the signal.
TEST(TerminationSignalsDeathTest, ASecondRequestEndsTheProcessAtOnce)
{
    const struct {
        int first;
        int second;
    } cases[] = {{SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGTERM, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(TerminationSignals::nameOf(c.first).toStdString() + " " + TerminationSignals::nameOf(c.second).toStdString());
        EXPECT_EXIT(
            {
                TerminationSignals::setSecondRequestLine("programa: %1 de novo, encerrado já");
                const TerminationSignals termination;
                ::kill(::getpid(), c.first);
                for (int waited = 0; termination.received() == 0 && waited < 5000; waited += 5)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (termination.received() != c.first)
                    std::_Exit(1);
                ::kill(::getpid(), c.second);
                std::this_thread::sleep_for(std::chrono::seconds(10));
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(128 + c.second),
            "^programa: " + TerminationSignals::nameOf(c.second).toStdString() + " de novo, encerrado já\n$");
    }
}
