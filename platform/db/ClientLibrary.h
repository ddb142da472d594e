#pragma once

#include <atomic>

namespace db {

// Whether the Firebird client library answers: its master interface and the
// dispatcher that every attachment goes through can be had. The program is
// linked with the client, so this fails only with a broken installation.
bool clientLibraryUsable();

// While an instance lives, the Firebird client refuses to shut itself down on
// SIGINT or SIGTERM. When its own handler of those signals gets one, the
// client (the embedded engine with it) shuts down from a thread of its own
// and every attachment of the process is lost, while the process goes on. A
// program that ends on the signal in its own way (TerminationSignals, which
// keeps the signals from the client's handler as far as it can) keeps the
// engine until its windows and connections are closed, and then ends it with
// shutDownClient (or at exit).
class SignalShutdownRefusal {
public:
    SignalShutdownRefusal();    // throws Error when the client cannot take it
    ~SignalShutdownRefusal();
    SignalShutdownRefusal(const SignalShutdownRefusal&) = delete;
    SignalShutdownRefusal& operator=(const SignalShutdownRefusal&) = delete;

    // Shutdowns refused so far.
    int refusals() const { return m_refusals.load(); }

private:
    static int confirm(int reason, int mask, void* self);

    std::atomic<int> m_refusals{0};
};

// Shuts the client and its embedded engine down now, with every attachment
// of the process: call it when the program has closed its connections, as
// its last use of the database. False when the client reported a failure.
bool shutDownClient();

// An attachment of this process was let go without a detach after the engine
// found no memory for it (Connection::close). The client is one per process,
// and so is this record: the client's shutdown, the program's own and the one
// at the process's exit, would detach that attachment all the same, and has
// ended the process by a crash there.
void noteAbandonedAttachment();
bool attachmentAbandoned();

// The program's end once its windows and connections are closed: with an
// attachment abandoned (attachmentAbandoned), the process ends here with
// `status`, its standard streams flushed, without the client's shutdown;
// otherwise this returns and the program ends as it always does.
void endWithoutClientShutdownIfAbandoned(int status);

} // namespace db
