// SIGINT and SIGTERM reach the program as a request it answers in its event
// loop, not as the end of the process nor as an interruption of the thread
// that runs; what was in place before comes back when the requests are no
// longer taken.

#include "platform/os/TerminationSignals.h"

#include <QSignalSpy>
#include <csignal>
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

        // A later signal is said again, with the first one.
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        ASSERT_TRUE(requests.wait(5000));
        EXPECT_EQ(requests.last().at(0).toInt(), SIGTERM);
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
