#pragma once

#include "platform/messages/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>

// The standard message dialog and customMessageDialog, both shown
// through msg:: so that tests and unattended runs can answer them.
namespace ui {

enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// The standard dialog buttons, in the order a dialog creates them.
enum class DialogButton { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help, Close };
using DialogButtons = QList<DialogButton>;

// The modal result a button gives (Help gives none: it only shows help).
int modalResultOf(DialogButton button);

// The standard dialog: the GUI library's own captions "Aviso", "Erro", "Informação",
// "Confirmação" (or the application title when custom) and its button texts
// ("OK", "&Sim", "&Não", "Cancelar", ...).
int standardMessageDialog(const QString& text, DialogType type, DialogButtons buttons, int defaultButton = msg::None);
msg::Request standardMessageRequest(const QString& text, DialogType type, DialogButtons buttons, int defaultButton = msg::None);

// A dialog with its own caption (by kind when empty: "Atenção", "Erro", "Informação",
// "Confirmação", the application title) whose buttons, in creation order, take
// the given captions (at most 20 characters each) as far as captions are given.
// The button whose modal result is defaultButton gets the focus. Returns the
// modal result of the button pressed.
int customMessageDialog(const QString& message, DialogType kind, DialogButtons buttons,
                        const QString& caption = {}, const QStringList& captions = {},
                        int helpContext = 0, int defaultButton = msg::None);
msg::Request customMessageRequest(const QString& message, DialogType kind, DialogButtons buttons,
                             const QString& caption = {}, const QStringList& captions = {},
                             int defaultButton = msg::None);

// The Yes/No question the program asks through customMessageDialog: "&Sim" and "&Não".
int askYesNo(const QString& message, const QString& caption, int defaultButton = msg::Yes);
msg::Request yesNoRequest(const QString& message, const QString& caption, int defaultButton = msg::Yes);

} // namespace ui
