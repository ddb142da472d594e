#pragma once

#include <QApplication>
#include <exception>

// The program's application object. No exception crosses the event loop:
// whatever an event handler throws is caught here and handed to the
// application-wide error handler, and the loop goes on.
class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery, handing any exception to the error handler; false
    // when it threw.
    template <typename F>
    static bool guarded(F&& deliver) noexcept;
};

namespace errors {
void handleUncaught(const std::exception_ptr& error) noexcept;
}

template <typename F>
bool Application::guarded(F&& deliver) noexcept
{
    try {
        return deliver();
    } catch (...) {
        // Nothing may leave an event handler: every error goes to the application-wide handler.
        errors::handleUncaught(std::current_exception());
        return false;
    }
}
