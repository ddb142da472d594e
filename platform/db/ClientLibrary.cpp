#include "platform/db/ClientLibrary.h"

#include "platform/db/FirebirdApi.h"

#include <ibase.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace db {
namespace {

// How long the client waits for the attachments to end when the program
// shuts it down.
constexpr unsigned ShutdownTimeoutMs = 10000;
// The reason the program gives for its own shutdown (the client's own
// reasons are negative).
constexpr int ProgramEnding = 1;

// Whether an attachment was abandoned (noteAbandonedAttachment): a fact of the
// client, which the whole process shares.
std::atomic<bool> abandonedAttachment{false};

// Registers the callback for the shutdown's confirmation step, or (mask 0)
// takes it out of every step.
void registerConfirmation(FB_SHUTDOWN_CALLBACK callback, int mask, void* self)
{
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, callback, mask, self) != 0 && mask != 0)
        throw fb::errorFrom(status);
}

} // namespace

bool clientLibraryUsable()
{
    Firebird::IMaster* m = fb::master();
    if (!m)
        return false;
    fb::Ref<Firebird::IProvider> dispatcher(m->getDispatcher());
    return bool(dispatcher);
}

SignalShutdownRefusal::SignalShutdownRefusal()
{
    registerConfirmation(&SignalShutdownRefusal::confirm, fb_shut_confirmation, this);
}

SignalShutdownRefusal::~SignalShutdownRefusal()
{
    // The client keeps the callback registered with no step: never called again.
    registerConfirmation(&SignalShutdownRefusal::confirm, 0, this);
}

int SignalShutdownRefusal::confirm(int reason, int mask, void* self)
{
    if (reason != fb_shutrsn_signal || (mask & fb_shut_confirmation) == 0)
        return 0;
    ++static_cast<SignalShutdownRefusal*>(self)->m_refusals;
    return 1;   // refused: the program ends on the signal in its own way
}

bool shutDownClient()
{
    return fb_shutdown(ShutdownTimeoutMs, ProgramEnding) == 0;
}

void noteAbandonedAttachment()
{
    abandonedAttachment = true;
}

bool attachmentAbandoned()
{
    return abandonedAttachment;
}

void endWithoutClientShutdownIfAbandoned(int status)
{
    if (!attachmentAbandoned())
        return;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace db
