/*
 * Keeps one process-wide register environment pointer, swapped by installEnvironment and read by
 * environment(). It also checks the data folder before a register window opens.
 */
#include "registers/engine/Environment.h"

#include "platform/messages/MessageService.h"

#include <stdexcept>

namespace reg {

namespace {
Environment* installed = nullptr;
}

Environment* installEnvironment(Environment* environment)
{
    // Returning the previous pointer lets a caller restore it later. Passing null uninstalls the
    // environment.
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

bool dataFolderKnown(Environment& environment)
{
    // A folder of blanks counts as unknown.
    if (!environment.dataFolder().trimmed().isEmpty())
        return true;
    msg::box(unknownDataFolder, QStringLiteral("Atenção"), msg::Icon::Warning);
    return false;
}

} // namespace reg
