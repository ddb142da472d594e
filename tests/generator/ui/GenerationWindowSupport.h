#pragma once

#include "generator/ui/GenerationWindow.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <memory>

// Shows the generation window offscreen for one test and frees it at the end,
// with every message box answered by a scripted service.
namespace genwintest {

class WindowUnderTest {
public:
    explicit WindowUnderTest(gen::GenerationWindowEnvironment env, bool show = true)
        : m_messageScope(messages)
        , m_window(new gen::GenerationWindow(std::move(env)))
    {
        if (show)
            m_window->show();
    }
    ~WindowUnderTest()
    {
        delete m_window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;

    gen::GenerationWindow* operator->() const { return m_window.data(); }
    gen::GenerationWindow* get() const { return m_window.data(); }
    // False once the window has been freed.
    bool alive()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !m_window.isNull();
    }

    msg::ScriptedMessageService messages;

private:
    msg::ScopedService m_messageScope;
    QPointer<gen::GenerationWindow> m_window;
};

} // namespace genwintest
