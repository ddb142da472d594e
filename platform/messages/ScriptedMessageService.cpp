/*
 * Records each request it is asked to show, then answers it. Queued results are used first, oldest
 * first. Once the queue is empty, the answer comes from the policy.
 */
#include "platform/messages/ScriptedMessageService.h"

namespace msg {
namespace {

// Goes through effectiveButtons, so a request with no buttons counts as offering Ok.
bool offers(const Request& r, int result)
{
    const QList<Button> buttons = effectiveButtons(r);
    for (const Button& b : buttons) {
        if (b.result == result)
            return true;
    }
    return false;
}

} // namespace

int ScriptedMessageService::show(const Request& request)
{
    // Recorded before answering, whichever way the answer is chosen.
    m_shown.append(request);
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    return answerByPolicy(request);
}

int ScriptedMessageService::answerByPolicy(const Request& r) const
{
    switch (m_policy) {
    case Policy::PressDefault:
        return r.defaultResult;
    case Policy::ConfirmingUser:
        if (offers(r, Yes))
            return Yes;
        if (offers(r, Ok))
            return Ok;
        return r.defaultResult;
    case Policy::RefusingUser:
        if (offers(r, No))
            return No;
        if (offers(r, Cancel))
            return Cancel;
        return r.defaultResult;
    }
    return r.defaultResult;
}

} // namespace msg
