/*
 * Tests the Qt message service by installing it as the current service for the scope of each test.
 * Each test first schedules an action for the next modal window with whenModalShown, then calls a
 * dialog function, which blocks until that action closes the box. The action records what the box
 * shows, then clicks a button or closes the box. After the call returns, the test compares the
 * returned code and the recorded texts.
 */
#include "tests/platform/ui/ModalDriver.h"

#include "platform/messages/MessageDialogs.h"
#include "platform/ui/QtMessageService.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using ui::DialogButton;
using ui::DialogType;

namespace {

// Lists the texts in the order box->buttons() gives them, so the expectation below also checks the
// order in which the caller passed the buttons.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* b : buttons)
        texts << b->text();
    return texts;
}

// Matches the whole text, mnemonic ampersand included; returns nullptr when no button has that
// text.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text)
{
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace


TEST(QtMessageService, ShowsCaptionTextButtonsAndFocusesTheDefault)
{
    msg::QtMessageService qt;
    msg::ScopedService scoped(qt);
    QString title, text, focused;
    QStringList buttons;
    // Scheduled before the blocking call below, because its timer only fires inside the dialog's
    // own event loop.
    testui::whenModalShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = buttonTexts(box);
        auto* focus = qobject_cast<QAbstractButton*>(box->focusWidget());
        // Stays empty unless the focused button is also the default button, so one expectation
        // checks both.
        focused = focus && focus == box->defaultButton() ? focus->text() : QString();
        buttonNamed(box, QStringLiteral("&Sim"))->click();
    });
    // The carriage return is expected to come back as a newline, and "<2>" as literal text.
    const int result = ui::customMessageDialog(QStringLiteral("Linha 1\rLinha <2>"), DialogType::Warning,
                                               {DialogButton::Yes, DialogButton::No}, QStringLiteral("Atenção"),
                                               {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0, msg::Yes);
    EXPECT_EQ(result, msg::Yes);
    EXPECT_EQ(title, QStringLiteral("Atenção"));
    EXPECT_EQ(text, QStringLiteral("Linha 1\nLinha <2>"));
    EXPECT_EQ(buttons, (QStringList{"&Sim", "&Não"}));
    EXPECT_EQ(focused, QStringLiteral("&Sim"));
}

TEST(QtMessageService, EscapeAndBorderGiveCancelOrNo)
{
    msg::QtMessageService qt;
    msg::ScopedService scoped(qt);
    // Closing the box without pressing a button is expected to give No for a Yes/No confirmation,
    // even with msg::Yes passed, and Ok for an information box.
    testui::whenModalShown([](QWidget* w) { w->close(); });
    EXPECT_EQ(ui::standardMessageDialog(QStringLiteral("Excluir?"), DialogType::Confirmation, {DialogButton::Yes, DialogButton::No},
                             msg::Yes),
              msg::No);
    testui::whenModalShown([](QWidget* w) { w->close(); });
    EXPECT_EQ(msg::box(QStringLiteral("Pronto"), QStringLiteral("Informação"), msg::Icon::Information), msg::Ok);
}
