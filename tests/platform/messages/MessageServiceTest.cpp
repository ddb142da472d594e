/*
 * Tests the message layer the program's boxes go through. msg::box and the ui dialog functions
 * build a msg::Request and pass it to msg::service(). ScopedService replaces that service with a
 * ScriptedMessageService for as long as it lives. The scripted service records every request and
 * answers first from its queue, then by its policy, and the tests read the recorded requests back
 * to check kind, caption, icon, buttons and default result.
 */
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/ScriptedMessageService.h"

#include <gtest/gtest.h>

// The message service the program's boxes go through, as tests script it, and
// the requests the dialog functions build.

using msg::ScriptedMessageService;
using ui::DialogButton;
using ui::DialogType;

TEST(ScriptedMessageService, RecordsEveryBoxAndAnswersFromItsQueueThenByPolicy)
{
    // ConfirmingUser makes the second question answer Yes once the queue is empty, though No is
    // its default.
    ScriptedMessageService boxes(ScriptedMessageService::Policy::ConfirmingUser);
    msg::ScopedService scoped(boxes);
    // The queued No answers only the first box.
    boxes.enqueue(msg::No);
    const QList<msg::Button> yesNo{{QStringLiteral("&Sim"), msg::Yes}, {QStringLiteral("&Não"), msg::No}};

    EXPECT_EQ(msg::box(QStringLiteral("a\rb"), QStringLiteral("Pergunta"), msg::Icon::Question, yesNo, msg::No), msg::No);
    EXPECT_EQ(msg::box(QStringLiteral("c"), QStringLiteral("Pergunta"), msg::Icon::Question, yesNo, msg::No), msg::Yes);
    // A box given no button list is answered Ok.
    EXPECT_EQ(msg::box(QStringLiteral("d"), QStringLiteral("Atenção"), msg::Icon::Warning), msg::Ok);

    boxes.setPolicy(ScriptedMessageService::Policy::RefusingUser);
    // RefusingUser answers No even with Yes as the default; PressDefault below returns the
    // default.
    EXPECT_EQ(msg::box(QStringLiteral("e"), QString(), msg::Icon::Question, yesNo, msg::Yes), msg::No);
    boxes.setPolicy(ScriptedMessageService::Policy::PressDefault);
    EXPECT_EQ(msg::box(QStringLiteral("f"), QString(), msg::Icon::Question, yesNo, msg::Yes), msg::Yes);

    // All five boxes are recorded, whether answered from the queue or by policy.
    ASSERT_EQ(boxes.count(), 5);
    const msg::Request& first = boxes.shown().first();
    EXPECT_EQ(first.kind, msg::Kind::SystemBox);
    EXPECT_EQ(first.caption, QStringLiteral("Pergunta"));
    // The text keeps its bare \r unchanged.
    EXPECT_EQ(first.text, QStringLiteral("a\rb"));
    EXPECT_EQ(first.icon, msg::Icon::Question);
    EXPECT_EQ(first.buttons.size(), 2);
}

TEST(ScriptedMessageService, ScopedServicePutsThePreviousOneBack)
{
    // Whatever service is current before the scope opens.
    msg::MessageService* before = &msg::service();
    {
        ScriptedMessageService boxes;
        msg::ScopedService scoped(boxes);
        EXPECT_EQ(&msg::service(), &boxes);
    }
    // Leaving the block destroys the ScopedService, which restores the previous service.
    EXPECT_EQ(&msg::service(), before);
}

TEST(CustomMessageDialog, CaptionsButtonsAndResults)
{
    ScriptedMessageService boxes;
    msg::ScopedService scoped(boxes);

    // The program's question: "&Sim" and "&Não", Yes preselected.
    EXPECT_EQ(ui::customMessageDialog(QStringLiteral("Deseja abrir?"), DialogType::Warning,
                                      {DialogButton::No, DialogButton::Yes}, QStringLiteral("Atenção"),
                                      {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0, msg::Yes),
              msg::Yes);
    // last() is the most recent request.
    const msg::Request& q = boxes.last();
    EXPECT_EQ(q.kind, msg::Kind::CustomDialog);
    EXPECT_EQ(q.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(q.icon, msg::Icon::Warning);
    ASSERT_EQ(q.buttons.size(), 2);
    EXPECT_EQ(q.buttons[0].caption, QStringLiteral("&Sim"));   // created in the standard order: Yes first
    // The DialogButton list order (No, Yes) doesn't set the button order: captions go to buttons
    // in creation order, so &Sim lands on result 6.
    EXPECT_EQ(q.buttons[0].result, 6);
    EXPECT_EQ(q.buttons[1].caption, QStringLiteral("&Não"));
    EXPECT_EQ(q.buttons[1].result, 7);
    // The msg::Yes default shows up in the request as 6, the same as the &Sim button.
    EXPECT_EQ(q.defaultResult, 6);

    // No caption argument: the title follows the kind; captions run out: the English ones.
    struct Row { DialogType type; const char* title; };
    // Custom has no title of its own; its caption falls back to the application name.
    const Row rows[] = {{DialogType::Warning, "Atenção"}, {DialogType::Error, "Erro"},
                        {DialogType::Information, "Informação"}, {DialogType::Confirmation, "Confirmação"},
                        {DialogType::Custom, ""}};
    for (const Row& row : rows) {
        // {} passes no caption, and only one button caption is given for three buttons.
        ui::customMessageDialog(QStringLiteral("x"), row.type, {DialogButton::OK, DialogButton::Cancel, DialogButton::Abort}, {},
                                {QStringLiteral("Gravar e sair do cadastro agora mesmo")});
        const QString expected = row.type == DialogType::Custom ? QCoreApplication::applicationName()
                                                                : QString::fromUtf8(row.title);
        EXPECT_EQ(boxes.last().caption, expected);
        ASSERT_EQ(boxes.last().buttons.size(), 3);
        // The single caption is cut to its first 20 characters. The remaining buttons fall back to
        // defaults: "Cancelar", and Abort's result is unchanged.
        EXPECT_EQ(boxes.last().buttons[0].caption, QStringLiteral("Gravar e sair do cad"));   // 20 characters
        EXPECT_EQ(boxes.last().buttons[1].caption, QStringLiteral("Cancelar"));
        EXPECT_EQ(boxes.last().buttons[2].result, msg::Abort);
    }
}

TEST(StandardMessageDialog, LibraryCaptions)
{
    // The standard request lists buttons as Yes, No, All, YesToAll whatever the order given, with
    // the library's Portuguese captions.
    const msg::Request r = ui::standardMessageRequest(QStringLiteral("Gravado!"), DialogType::Confirmation,
                                                 {DialogButton::YesToAll, DialogButton::Yes, DialogButton::No, DialogButton::All});
    EXPECT_EQ(r.kind, msg::Kind::StandardDialog);
    EXPECT_EQ(r.caption, QStringLiteral("Confirmação"));
    QStringList captions;
    for (const msg::Button& b : r.buttons)
        captions << b.caption;
    EXPECT_EQ(captions, (QStringList{"&Sim", "&Não", "&Todos", "Sim par&a tudo"}));
    // No default is passed, yet Yes becomes the default.
    EXPECT_EQ(r.defaultResult, msg::Yes);
    // Warning's title here is "Aviso", unlike the custom dialog's "Atenção".
    EXPECT_EQ(ui::standardMessageRequest(QString(), DialogType::Warning, {DialogButton::OK}).caption, QStringLiteral("Aviso"));
}
