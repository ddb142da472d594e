#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Drives modal windows from the tests.
namespace testui {

// Once a modal window is shown (a message box the code under test creates),
// runs the action on it; the action must close it.
inline void whenModalShown(std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// Once the given window is visible, runs the action on it.
inline void whenVisible(QWidget* target, std::function<void()> action)
{
    auto* timer = new QTimer(target);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, target, action = std::move(action)] {
        if (!target->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

} // namespace testui
