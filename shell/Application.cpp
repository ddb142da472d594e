#include "shell/Application.h"

#include "core/ErrorHandler.h"

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return guarded([&] { return QApplication::notify(receiver, event); });
}

void Application::terminate()
{
    errors::endProgram();
}

bool Application::terminated() const
{
    return errors::programEnding();
}
