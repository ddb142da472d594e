#pragma once

#include "generator/ui/GenerationWindow.h"
#include "platform/ui/ScriptedMessageService.h"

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
        : scope_(messages)
        , window_(new gen::TFrmAplic2015(std::move(env)))
    {
        if (show)
            window_->show();
    }
    ~WindowUnderTest()
    {
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;

    gen::TFrmAplic2015* operator->() const { return window_.data(); }
    gen::TFrmAplic2015* get() const { return window_.data(); }
    // False once the window has been freed.
    bool alive()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !window_.isNull();
    }

    msg::ScriptedMessageService messages;

private:
    msg::ScopedService scope_;
    QPointer<gen::TFrmAplic2015> window_;
};

} // namespace genwintest
