#pragma once

#include "generator/GenerationView.h"

namespace gen {

// The view of a run without a window (the unattended tool, benchmarks): it
// shows nothing and sends the run's boxes to the service it is given.
class UnattendedView final : public GenerationView {
public:
    explicit UnattendedView(msg::MessageService& messages) : m_messages(messages) {}
    msg::MessageService& messages() override { return m_messages; }

private:
    msg::MessageService& m_messages;
};

} // namespace gen
