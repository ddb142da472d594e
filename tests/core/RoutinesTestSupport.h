#pragma once

#include "platform/messages/MessageService.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace routinestest {

// Records every box and answers with its default, for the time it lives.
class RecordingMessages final : public msg::MessageService {
public:
    RecordingMessages() : m_previous(msg::install(this)) {}
    ~RecordingMessages() override { msg::install(m_previous); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;

    int show(const msg::Request& request) override
    {
        shown << request;
        return request.defaultResult;
    }

    QList<msg::Request> shown;

private:
    msg::MessageService* m_previous;
};

// Sets (or, with nullopt, removes) an environment variable and puts the old
// value back when it goes out of scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace routinestest
