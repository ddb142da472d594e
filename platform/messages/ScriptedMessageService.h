#pragma once

#include "platform/messages/MessageService.h"

#include <QList>
#include <QQueue>

namespace msg {

// A message service for tests and unattended runs: it records every box and
// answers from a queue of results; when the queue is empty it answers by its
// policy. Nothing is shown and nothing blocks.
class ScriptedMessageService final : public MessageService {
public:
    enum class Policy {
        PressDefault,     // the button the box preselects
        ConfirmingUser,   // Yes, else OK, else the default: a user who confirms
        RefusingUser,     // No, else Cancel, else the default
    };

    explicit ScriptedMessageService(Policy policy = Policy::PressDefault) : m_policy(policy) {}

    int show(const Request& request) override;

    void setPolicy(Policy policy) { m_policy = policy; }
    // Results given to the next boxes, in order.
    void enqueue(int result) { m_answers.enqueue(result); }
    int pendingAnswers() const { return int(m_answers.size()); }

    const QList<Request>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    const Request& last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    int answerByPolicy(const Request& request) const;

    Policy m_policy;
    QQueue<int> m_answers;
    QList<Request> m_shown;
};

} // namespace msg
