/*
 * Shows a Request in a modal QMessageBox, parented to the active modal widget or else the active
 * window. The buttons are added in the order given, and the button clicked is mapped back to its
 * result. Escape and closing the box by its border give the result chosen by escapeResult.
 */
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace msg {
namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString captionOf(const Request& r)
{
    // An empty caption is replaced only for plain messages.
    if (r.kind == Kind::Plain && r.caption.isEmpty())
        return QCoreApplication::applicationName();
    return r.caption;
}

// The result that closing the box by Esc or by its border gives: Cancel or No
// when offered (as Windows does), otherwise the only button of a one-button box.
int escapeResult(const QList<Button>& buttons, int fallback)
{
    // Cancel is preferred over No. Examples: Yes/No/Cancel gives Cancel, Yes/No gives No, a lone
    // OK gives OK, and Yes/Retry gives the fallback.
    for (int wanted : {int(Cancel), int(No)}) {
        for (const Button& b : buttons) {
            if (b.result == wanted)
                return wanted;
        }
    }
    return buttons.size() == 1 ? buttons.first().result : fallback;
}

} // namespace

QString QtMessageService::displayText(const QString& text)
{
    QString shown = text;
    // "\r\n" is replaced first so it becomes one line break, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

int QtMessageService::show(const Request& request)
{
    const QList<Button> buttons = effectiveButtons(request);
    const int onEscape = escapeResult(buttons, request.defaultResult);

    QMessageBox box(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                      : QApplication::activeWindow());
    box.setWindowTitle(captionOf(request));
    // Plain text, so markup-like text is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(request.text));
    box.setIcon(qtIcon(request.icon));

    // One role for every button keeps them in the order given.
    QHash<QAbstractButton*, int> results;
    QPushButton* focused = nullptr;
    for (const Button& b : buttons) {
        // Each button's result is looked up through the hash, not through its role.
        QPushButton* pushButton = box.addButton(b.caption, QMessageBox::ActionRole);
        results.insert(pushButton, b.result);
        // When several buttons share the default result, the first gets the focus.
        if (b.result == request.defaultResult && !focused)
            focused = pushButton;
        if (b.result == onEscape)
            box.setEscapeButton(pushButton);
    }
    if (focused) {
        box.setDefaultButton(focused);
        focused->setFocus();
    }
    // Custom dialogs also beep and are raised to the front.
    if (request.kind == Kind::CustomDialog) {
        QApplication::beep();
        box.raise();
    }

    box.exec();
    // With no button clicked, the escape result is returned.
    return results.value(box.clickedButton(), onEscape);
}

} // namespace msg
