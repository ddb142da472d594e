/*
 * Builds the news window and checks its title, its read-only text equal to newsText(), and that
 * its "Fechar" button closes it.
 */
#include "shell/NewsWindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(NewsWindow, ShowsItsFixedTextReadOnlyAndTheCloseButtonClosesIt)
{
    QPointer<QWidget> window = createNewsWindow(nullptr);
    auto* news = qobject_cast<NewsWindow*>(window.data());
    ASSERT_TRUE(news);
    // With delete-on-close set, the button's close ends in deletion, which shows as a null
    // QPointer once deferred deletes are flushed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ultimas Alterações"));
    EXPECT_TRUE(news->text()->isReadOnly());
    EXPECT_EQ(news->text()->toPlainText(), NewsWindow::newsText());
    EXPECT_EQ(news->closeButton()->text(), QStringLiteral("Fechar"));
    window->show();
    news->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}
