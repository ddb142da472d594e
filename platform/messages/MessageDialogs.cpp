/*
 * Builds requests for the message boxes from a dialog type, a set of buttons and a default result,
 * and shows them through msg::show. The standard and custom paths share one builder. The custom
 * path then replaces the kind and title and overwrites button captions with the caller's, cut to a
 * fixed maximum length. Each button's result comes from modalResultOf, and that result is what the
 * show functions return.
 */
#include "platform/messages/MessageDialogs.h"

#include <QCoreApplication>
#include <algorithm>

namespace ui {
namespace {

// Custom button captions are cut to this many characters.
constexpr int maxCaptionLength = 20;

msg::Icon iconOf(DialogType type)
{
    switch (type) {
    case DialogType::Warning: return msg::Icon::Warning;
    case DialogType::Error: return msg::Icon::Error;
    case DialogType::Information: return msg::Icon::Information;
    case DialogType::Confirmation: return msg::Icon::Question;
    case DialogType::Custom: return msg::Icon::None;
    }
    return msg::Icon::None;
}

QString standardDialogTitle(DialogType type)
{
    switch (type) {
    case DialogType::Warning: return QStringLiteral("Aviso");
    case DialogType::Error: return QStringLiteral("Erro");
    case DialogType::Information: return QStringLiteral("Informação");
    case DialogType::Confirmation: return QStringLiteral("Confirmação");
    // Custom dialogs have no fixed title and use the application's name.
    case DialogType::Custom: return QCoreApplication::applicationName();
    }
    return {};
}

QString customDialogTitle(DialogType type)
{
    switch (type) {
    // Warnings are titled differently in custom dialogs than in standard ones.
    case DialogType::Warning: return QStringLiteral("Atenção");
    case DialogType::Error: return QStringLiteral("Erro");
    case DialogType::Information: return QStringLiteral("Informação");
    case DialogType::Confirmation: return QStringLiteral("Confirmação");
    case DialogType::Custom: return QCoreApplication::applicationName();
    }
    return {};
}

// The set of buttons in creation order, each once.
DialogButtons inCreationOrder(DialogButtons buttons)
{
    // Sorting by the enum's order brings duplicates together so that unique can drop them.
    std::sort(buttons.begin(), buttons.end());
    buttons.erase(std::unique(buttons.begin(), buttons.end()), buttons.end());
    return buttons;
}

QList<msg::Button> standardDialogButtons(const DialogButtons& buttons)
{
    QList<msg::Button> out;
    for (DialogButton b : inCreationOrder(buttons)) {
        const int result = modalResultOf(b);
        // Help takes the Help caption while its result is None, the value modalResultOf gives it.
        out.append(msg::Button{msg::defaultCaption(msg::Kind::StandardDialog, b == DialogButton::Help ? msg::Help : result),
                               result});
    }
    return out;
}

} // namespace

int modalResultOf(DialogButton button)
{
    switch (button) {
    case DialogButton::Yes: return msg::Yes;
    case DialogButton::No: return msg::No;
    case DialogButton::OK: return msg::Ok;
    case DialogButton::Cancel: return msg::Cancel;
    case DialogButton::Abort: return msg::Abort;
    case DialogButton::Retry: return msg::Retry;
    case DialogButton::Ignore: return msg::Ignore;
    case DialogButton::All: return msg::All;
    case DialogButton::NoToAll: return msg::NoToAll;
    case DialogButton::YesToAll: return msg::YesToAll;
    // Help closes nothing with a result of its own, so choosing it yields None.
    case DialogButton::Help: return msg::None;
    case DialogButton::Close: return msg::Close;
    }
    return msg::None;
}

msg::Request standardMessageRequest(const QString& text, DialogType type, DialogButtons buttons, int defaultButton)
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

int standardMessageDialog(const QString& text, DialogType type, DialogButtons buttons, int defaultButton)
{
    return msg::show(standardMessageRequest(text, type, std::move(buttons), defaultButton));
}

msg::Request customMessageRequest(const QString& message, DialogType kind, DialogButtons buttons,
                             const QString& caption, const QStringList& captions, int defaultButton)
{
    msg::Request r = standardMessageRequest(message, kind, std::move(buttons), defaultButton);
    r.kind = msg::Kind::CustomDialog;
    r.caption = caption.isEmpty() ? customDialogTitle(kind) : caption;
    // Captions are matched to the sorted buttons by position. Extra captions are ignored, and
    // buttons past the last caption keep their default ones.
    const qsizetype given = std::min(captions.size(), r.buttons.size());
    for (qsizetype i = 0; i < given; ++i)
        r.buttons[i].caption = captions.at(i).left(maxCaptionLength);
    return r;
}

int customMessageDialog(const QString& message, DialogType kind, DialogButtons buttons, const QString& caption,
                        const QStringList& captions, int /*helpContext: no help file is shipped*/, int defaultButton)
{
    return msg::show(customMessageRequest(message, kind, std::move(buttons), caption, captions, defaultButton));
}

msg::Request yesNoRequest(const QString& message, const QString& caption, int defaultButton)
{
    // Passes Yes and No with captions in that order, so each caption lands on its button only if
    // the enum puts Yes before No.
    return customMessageRequest(message, DialogType::Warning, {DialogButton::Yes, DialogButton::No}, caption,
                                {QStringLiteral("&Sim"), QStringLiteral("&Não")}, defaultButton);
}

int askYesNo(const QString& message, const QString& caption, int defaultButton)
{
    return msg::show(yesNoRequest(message, caption, defaultButton));
}

} // namespace ui
