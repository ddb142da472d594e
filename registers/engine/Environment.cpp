#include "registers/engine/Environment.h"

#include <stdexcept>

namespace reg {

namespace {
Environment* installed = nullptr;
}

Environment* installEnvironment(Environment* environment)
{
    Environment* previous = installed;
    installed = environment;
    return previous;
}

Environment& environment()
{
    if (!installed)
        throw std::logic_error("No register environment is installed");
    return *installed;
}

} // namespace reg
