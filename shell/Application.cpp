/*
 * Passes each event delivery through guarded, so no handler's exception leaves the event loop.
 */
#include "shell/Application.h"

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return guarded([&] { return QApplication::notify(receiver, event); });
}
