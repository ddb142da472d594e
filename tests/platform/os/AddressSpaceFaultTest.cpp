// A fault while a guard lives, in a process whose address space has all but
// reached its limit, ends it as memory that ran out; any other fault stays a
// crash.

#include "platform/OutOfMemory.h"
#include "platform/os/AddressSpaceFault.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A fault the compiler cannot see coming.
void fault()
{
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Limits the address space to what it holds now and a little more.
void limitToAlmostNow()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (!statm || std::fscanf(statm, "%llu", &pages) != 1)
        std::_Exit(3);
    std::fclose(statm);
    const rlim_t bytes = rlim_t(pages * unsigned(::sysconf(_SC_PAGESIZE)) + 4 * 1024 * 1024);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
}

} // namespace

TEST(AddressSpaceFault, NearTheLimitIsMemoryThatRanOutElsewhereACrash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            endOnUncaughtOutOfMemory("teste: Não há memória suficiente para continuar.\n");
            const AddressSpaceFaultGuard guard;
            limitToAlmostNow();
            fault();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "(^|\n)teste: Não há memória suficiente para continuar\\.\n$");
    // No limit near: the fault is the crash it is.
    EXPECT_EXIT(
        {
            endOnUncaughtOutOfMemory("teste: Não há memória suficiente para continuar.\n");
            const AddressSpaceFaultGuard guard;
            fault();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Near the limit with no guard, or after it ended: a crash too.
    EXPECT_EXIT(
        {
            endOnUncaughtOutOfMemory("teste: Não há memória suficiente para continuar.\n");
            { const AddressSpaceFaultGuard ended; }
            limitToAlmostNow();
            fault();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}
#endif
