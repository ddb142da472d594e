/*
 * Installs EntryNavigation on a window and drives it with real key presses. Return, keypad Enter
 * and Down move focus forward, passing over disabled widgets, and Up moves back. A multi-line edit
 * keeps Enter for new lines, and Enter on a button clicks it.
 */
#include "platform/ui/EntryNavigation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(EntryNavigation, EnterAndDownGoForwardUpGoesBack)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* codeEdit = new QLineEdit;
    auto* quantityEdit = new QSpinBox;
    auto* disabled = new QLineEdit;
    disabled->setEnabled(false);
    auto* nameEdit = new QLineEdit;
    auto* obs = new QPlainTextEdit;
    auto* grid = new QTableView;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    for (QWidget* w : std::initializer_list<QWidget*>{codeEdit, quantityEdit, disabled, nameEdit, obs, grid, ok})
        layout->addWidget(w);
    ui::EntryNavigation::install(&window);
    window.show();
    window.activateWindow();
    // Key clicks sent to the focus widget need the window active, or focus changes are not
    // delivered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    codeEdit->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(quantityEdit->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(nameEdit->hasFocus());   // the disabled edit is passed over
    // Down on the spin box moves focus instead of stepping its value.
    EXPECT_EQ(quantityEdit->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(quantityEdit->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(codeEdit->hasFocus());
    // Keypad Enter carries KeypadModifier and still counts as moving forward.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(quantityEdit->hasFocus());

    // Multi-line text keeps Enter for its lines.
    obs->setFocus();
    QTest::keyClick(obs, Qt::Key_A);
    QTest::keyClick(obs, Qt::Key_Return);
    EXPECT_TRUE(obs->hasFocus());
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("a\n"));

    // Enter on a button presses it.
    QSignalSpy clicked(ok, &QPushButton::clicked);
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    // The click is awaited for up to a second, so a click delivered later through the event loop
    // still counts.
    EXPECT_TRUE(clicked.wait(1000));
}
