#include "platform/os/AddressSpaceFault.h"

#include "platform/OutOfMemory.h"

#ifndef _WIN32
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#ifndef _WIN32
namespace {

// How near the limit a fault is taken for memory: more than the largest
// request the engine makes as it starts (a thread's stack, 8 MB).
constexpr unsigned long long FaultMargin = 16ull * 1024 * 1024;

// The actions the guard replaced; the guards of the process share them.
struct sigaction previousSegv {};
struct sigaction previousBus {};
std::atomic<int> guards{0};

// The pages of the address space, from /proc/self/statm (its first number).
unsigned long long addressSpaceBytes() noexcept
{
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0)
        return 0;
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long pages = 0;
    for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + unsigned(text[i] - '0');
    return pages * unsigned(::sysconf(_SC_PAGESIZE));
}

void onFault(int signalNumber)
{
    if (addressSpaceNearItsLimit(FaultMargin))
        endForMemoryThatRanOut();
    // Another fault: the action before the guard's meets it again.
    ::sigaction(signalNumber, signalNumber == SIGBUS ? &previousBus : &previousSegv, nullptr);
}

} // namespace

bool addressSpaceNearItsLimit(unsigned long long margin) noexcept
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    const unsigned long long used = addressSpaceBytes();
    return used > 0 && used + margin >= limit.rlim_cur;
}

AddressSpaceFaultGuard::AddressSpaceFaultGuard()
{
    if (guards++ > 0)
        return;
    struct sigaction action {};
    action.sa_handler = &onFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGSEGV, &action, &previousSegv);
    ::sigaction(SIGBUS, &action, &previousBus);
}

AddressSpaceFaultGuard::~AddressSpaceFaultGuard()
{
    if (--guards > 0)
        return;
    ::sigaction(SIGSEGV, &previousSegv, nullptr);
    ::sigaction(SIGBUS, &previousBus, nullptr);
}
#else
bool addressSpaceNearItsLimit(unsigned long long) noexcept
{
    return false;
}

AddressSpaceFaultGuard::AddressSpaceFaultGuard() = default;
AddressSpaceFaultGuard::~AddressSpaceFaultGuard() = default;
#endif
