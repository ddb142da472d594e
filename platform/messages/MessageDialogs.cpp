#include "platform/messages/MessageDialogs.h"

#include <QCoreApplication>
#include <algorithm>

namespace ui {
namespace {

constexpr int maxCaptionLength = 20;

msg::Icon iconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return msg::Icon::Warning;
    case MsgDlgType::Error: return msg::Icon::Error;
    case MsgDlgType::Information: return msg::Icon::Information;
    case MsgDlgType::Confirmation: return msg::Icon::Question;
    case MsgDlgType::Custom: return msg::Icon::None;
    }
    return msg::Icon::None;
}

QString standardDialogTitle(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QStringLiteral("Aviso");
    case MsgDlgType::Error: return QStringLiteral("Erro");
    case MsgDlgType::Information: return QStringLiteral("Informação");
    case MsgDlgType::Confirmation: return QStringLiteral("Confirmação");
    case MsgDlgType::Custom: return QCoreApplication::applicationName();
    }
    return {};
}

QString customDialogTitle(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QStringLiteral("Atenção");
    case MsgDlgType::Error: return QStringLiteral("Erro");
    case MsgDlgType::Information: return QStringLiteral("Informação");
    case MsgDlgType::Confirmation: return QStringLiteral("Confirmação");
    case MsgDlgType::Custom: return QCoreApplication::applicationName();
    }
    return {};
}

// The set of buttons in creation order, each once.
MsgDlgButtons inCreationOrder(MsgDlgButtons buttons)
{
    std::sort(buttons.begin(), buttons.end());
    buttons.erase(std::unique(buttons.begin(), buttons.end()), buttons.end());
    return buttons;
}

QList<msg::Button> standardDialogButtons(const MsgDlgButtons& buttons)
{
    QList<msg::Button> out;
    for (MsgDlgBtn b : inCreationOrder(buttons)) {
        const int result = modalResultOf(b);
        out.append(msg::Button{msg::defaultCaption(msg::Kind::StandardDialog, b == MsgDlgBtn::Help ? msg::Help : result),
                               result});
    }
    return out;
}

} // namespace

int modalResultOf(MsgDlgBtn button)
{
    switch (button) {
    case MsgDlgBtn::Yes: return msg::Yes;
    case MsgDlgBtn::No: return msg::No;
    case MsgDlgBtn::OK: return msg::Ok;
    case MsgDlgBtn::Cancel: return msg::Cancel;
    case MsgDlgBtn::Abort: return msg::Abort;
    case MsgDlgBtn::Retry: return msg::Retry;
    case MsgDlgBtn::Ignore: return msg::Ignore;
    case MsgDlgBtn::All: return msg::All;
    case MsgDlgBtn::NoToAll: return msg::NoToAll;
    case MsgDlgBtn::YesToAll: return msg::YesToAll;
    case MsgDlgBtn::Help: return msg::None;
    case MsgDlgBtn::Close: return msg::Close;
    }
    return msg::None;
}

msg::Request standardMessageRequest(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int defaultButton)
{
    msg::Request r;
    r.kind = msg::Kind::StandardDialog;
    r.caption = standardDialogTitle(type);
    r.text = text;
    r.icon = iconOf(type);
    r.buttons = standardDialogButtons(buttons);
    // Without a stated default the dialog focuses its first button.
    r.defaultResult = defaultButton != msg::None || r.buttons.isEmpty() ? defaultButton : r.buttons.first().result;
    return r;
}

int standardMessageDialog(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int defaultButton)
{
    return msg::show(standardMessageRequest(text, type, std::move(buttons), defaultButton));
}

msg::Request customMessageRequest(const QString& message, MsgDlgType kind, MsgDlgButtons buttons,
                             const QString& caption, const QStringList& captions, int defaultButton)
{
    msg::Request r = standardMessageRequest(message, kind, std::move(buttons), defaultButton);
    r.kind = msg::Kind::CustomDialog;
    r.caption = caption.isEmpty() ? customDialogTitle(kind) : caption;
    const qsizetype given = std::min(captions.size(), r.buttons.size());
    for (qsizetype i = 0; i < given; ++i)
        r.buttons[i].caption = captions.at(i).left(maxCaptionLength);
    return r;
}

int customMessageDialog(const QString& message, MsgDlgType kind, MsgDlgButtons buttons, const QString& caption,
                        const QStringList& captions, int /*helpContext: no help file is shipped*/, int defaultButton)
{
    return msg::show(customMessageRequest(message, kind, std::move(buttons), caption, captions, defaultButton));
}

msg::Request yesNoRequest(const QString& message, const QString& caption, int defaultButton)
{
    return customMessageRequest(message, MsgDlgType::Warning, {MsgDlgBtn::Yes, MsgDlgBtn::No}, caption,
                                {QStringLiteral("&Sim"), QStringLiteral("&Não")}, defaultButton);
}

int askYesNo(const QString& message, const QString& caption, int defaultButton)
{
    return msg::show(yesNoRequest(message, caption, defaultButton));
}

} // namespace ui
