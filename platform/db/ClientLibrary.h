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

} // namespace db
