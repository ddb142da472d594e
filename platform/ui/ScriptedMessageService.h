#pragma once

#include "platform/ui/MessageService.h"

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

    explicit ScriptedMessageService(Policy policy = Policy::PressDefault) : policy_(policy) {}

    int show(const Request& request) override;

    void setPolicy(Policy policy) { policy_ = policy; }
    // Results given to the next boxes, in order.
    void enqueue(int result) { answers_.enqueue(result); }
    int pendingAnswers() const { return int(answers_.size()); }

    const QList<Request>& shown() const { return shown_; }
    int count() const { return int(shown_.size()); }
    const Request& last() const { return shown_.last(); }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    int answerByPolicy(const Request& request) const;

    Policy policy_;
    QQueue<int> answers_;
    QList<Request> shown_;
};

} // namespace msg
