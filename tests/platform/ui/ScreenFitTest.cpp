#include "platform/ui/ScreenFit.h"
#include "tests/platform/ui/FittedScreen.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QRect& laptop = testui::laptopArea;
using LaptopScreen = testui::FittedScreen;

// A register-like window: `rows` edits one under the other, then the row of
// "Gravar" and "Fechar".
std::unique_ptr<QDialog> formWindow(int rows)
{
    auto window = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(window.get());
    auto* form = new QFormLayout;
    for (int i = 0; i < rows; ++i) {
        auto* edit = new QLineEdit(window.get());
        edit->setMinimumHeight(30);
        form->addRow(QStringLiteral("Campo %1").arg(i + 1), edit);
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("Gravar"), window.get()));
    buttons->addWidget(new QPushButton(QStringLiteral("Fecha&r"), window.get()));
    layout->addLayout(buttons);
    return window;
}

// Every button shown lies inside the window, outside any scrolling part.
void expectButtonsInSight(QDialog& window)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(window.rect().contains(QRect(b->mapTo(&window, QPoint()), b->size())));
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            EXPECT_FALSE(qobject_cast<QScrollArea*>(p));
    }
}

} // namespace

// A window taller than the screen keeps its size in width, scrolls its
// content and keeps its buttons below, in sight; every edit is still there,
// shown, in the scrolling part.
TEST(ScreenFit, ATallWindowScrollsItsContentAndKeepsItsButtonsInSight)
{
    LaptopScreen screen;
    auto window = formWindow(40);
    window->move(100, -15);
    window->show();
    QApplication::processEvents();
    EXPECT_TRUE(ui::contentScrolls(window.get()));
    EXPECT_TRUE(laptop.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " at "
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    expectButtonsInSight(*window);
    const auto edits = window->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 40);
    for (QLineEdit* edit : edits) {
        EXPECT_TRUE(edit->isVisibleTo(window.get()));
        EXPECT_TRUE(window->findChild<QScrollArea*>()->widget()->isAncestorOf(edit));
    }
    // Shown again, it is not wrapped twice.
    window->hide();
    window->show();
    EXPECT_EQ(window->findChildren<QScrollArea*>().size(), 1);
}

// A window that fits is left as it is; one larger than the screen but able to
// shrink is made smaller; one partly off the screen is moved onto it.
TEST(ScreenFit, AWindowThatCanShrinkIsShrunkAndMovedOntoTheScreen)
{
    LaptopScreen screen;
    auto small = formWindow(3);
    small->resize(500, 300);
    small->move(200, 100);
    small->show();
    EXPECT_FALSE(ui::contentScrolls(small.get()));
    EXPECT_EQ(small->size(), QSize(500, 300));
    EXPECT_EQ(small->pos(), QPoint(200, 100));

    auto large = formWindow(3);
    large->resize(1297, 797);
    large->move(30, -15);
    large->show();
    QApplication::processEvents();
    EXPECT_FALSE(ui::contentScrolls(large.get()));
    EXPECT_TRUE(laptop.contains(large->frameGeometry()));
    EXPECT_EQ(large->width(), 1297);
    expectButtonsInSight(*large);
}
