/*
 * Turns an out-of-memory failure into the program's own words. exceptionText maps a caught
 * exception to a sentence for the user. endOnUncaughtOutOfMemory installs a terminate handler:
 * when the active exception is std::bad_alloc, that handler prints the stored line and exits with
 * status 1 through endForMemoryThatRanOut.
 */
#include "platform/OutOfMemory.h"

#include "platform/Error.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

// Set once, at the start of the process: std::terminate knows no other way
// to a handler.
const char* outOfMemoryLine = nullptr;
std::terminate_handler previousHandler = nullptr;

// Nothing here allocates: the memory has run out.
[[noreturn]] void onTerminate()
{
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            // Rethrowing is the only way to learn the type of the active exception; any other type
            // falls through to the previous handler.
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            endForMemoryThatRanOut();
        } catch (...) {
        }
    }
    if (previousHandler)
        previousHandler();
    std::abort();
}

} // namespace

QString outOfMemorySentence()
{
    return QStringLiteral("Não há memória suficiente.");
}

bool isOutOfMemory(const std::exception& error)
{
    return dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error);
}

QString exceptionText(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    if (isOutOfMemory(error))
        return outOfMemorySentence();
    return QString::fromUtf8(error.what());
}

QString exceptionText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return exceptionText(e);
    } catch (...) {
    }
    return QStringLiteral("Erro desconhecido.");
}

void endForMemoryThatRanOut() noexcept
{
    if (!outOfMemoryLine)
        return;
    std::fflush(stdout);
    std::fputs(outOfMemoryLine, stderr);
    std::fflush(stderr);
    // std::_Exit runs no atexit handlers and no destructors, so nothing more allocates.
    std::_Exit(1);
}

void endOnUncaughtOutOfMemory(const char* line)
{
    outOfMemoryLine = line;
    const std::terminate_handler previous = std::set_terminate(&onTerminate);
    // Skipping its own handler keeps a second call from making onTerminate call itself.
    if (previous != &onTerminate)
        previousHandler = previous;
}
