/*
 * Every event dispatch runs inside guarded; terminate marks the application as ended before
 * leaving the event loop.
 */
#include "app/Application.h"

#include "app/ErrorHandler.h"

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
    m_terminated = true;
    quit();
}
