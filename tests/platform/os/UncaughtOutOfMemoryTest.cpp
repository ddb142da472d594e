// Memory that runs out where nothing may be thrown ends the process with the
// program's line and exit status 1, not with an abort that names the
// library's failure; any other such end stays an abort.

#include "platform/OutOfMemory.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A library function declared not to throw that fails inside.
void mayNotThrow(const std::function<void()>& work) noexcept
{
    work();
}

} // namespace

TEST(UncaughtOutOfMemory, EndsTheProcessWithTheProgramsLineAndStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        std::function<void()> fail;
    } cases[] = {
        {"a function that may not throw", [] { mayNotThrow([] { throw std::bad_alloc(); }); }},
        {"a thread that lets it go", [] { std::thread([] { throw std::bad_alloc(); }).join(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                endOnUncaughtOutOfMemory("teste: Não há memória suficiente para continuar.\n");
                c.fail();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), "(^|\n)teste: Não há memória suficiente para continuar\\.\n$");
    }
    EXPECT_EXIT(
        {
            endOnUncaughtOutOfMemory("teste: Não há memória suficiente para continuar.\n");
            mayNotThrow([] { throw std::runtime_error("outra falha"); });
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "outra falha");
}
