/*
 * Keeps one process-wide pointer to the MessageService in use, which starts at a fallback that
 * never waits for anyone. install swaps that pointer and returns the old one, which is how
 * ScopedService restores it. show and the short forms build a Request and hand it to whatever
 * service is current at the moment of the call. defaultCaption and effectiveButtons fill in the
 * button texts a request leaves empty, choosing them by the request's Kind.
 */
#include "platform/messages/MessageService.h"

#include <QCoreApplication>
#include <cstdio>

namespace msg {
namespace {

// Used until the program installs its service: answers with the default and
// writes the text to standard error, so that nothing can block.
class FallbackService final : public MessageService {
public:
    int show(const Request& r) override
    {
        // The text's single carriage returns become newlines, so each line of the message starts a
        // line on standard error.
        QString text = r.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(text));
        // Answering with the default lets the caller carry on as if the preselected button had
        // been pressed.
        return r.defaultResult;
    }
};

FallbackService fallback;
// A pointer to a namespace-scope object is constant-initialized, so show() reaches the fallback
// even before any install().
MessageService* current = &fallback;

// The system box's texts. All, NoToAll, YesToAll and any unknown result fall to "OK".
QString systemCaption(int result)
{
    switch (result) {
    case Ok: return QStringLiteral("OK");
    case Cancel: return QStringLiteral("Cancelar");
    case Abort: return QStringLiteral("&Anular");
    case Retry: return QStringLiteral("&Repetir");
    case Ignore: return QStringLiteral("&Ignorar");
    case Yes: return QStringLiteral("&Sim");
    case No: return QStringLiteral("&Não");
    case Close: return QStringLiteral("&Fechar");
    case Help: return QStringLiteral("Ajuda");
    default: return QStringLiteral("OK");
    }
}

// The GUI library's own button texts (Qt with its Brazilian Portuguese
// translation); "&Todos" where the library has no text of its own.
QString standardDialogCaption(int result)
{
    switch (result) {
    case Ok: return QStringLiteral("OK");
    case Cancel: return QStringLiteral("Cancelar");
    // Abort shows the same text as Cancel in this kind.
    case Abort: return QStringLiteral("Cancelar");
    case Retry: return QStringLiteral("Repetir");
    case Ignore: return QStringLiteral("Ignorar");
    case Yes: return QStringLiteral("&Sim");
    case No: return QStringLiteral("&Não");
    case Close: return QStringLiteral("Fechar");
    case Help: return QStringLiteral("Ajuda");
    case All: return QStringLiteral("&Todos");
    case NoToAll: return QStringLiteral("Nã&o para tudo");
    case YesToAll: return QStringLiteral("Sim par&a tudo");
    default: return QStringLiteral("OK");
    }
}

} // namespace

MessageService* install(MessageService* s)
{
    MessageService* previous = current;
    // A null service restores the fallback, so current is never null; show() dereferences it
    // unchecked.
    current = s ? s : &fallback;
    return previous;
}

MessageService& service()
{
    return *current;
}

QString defaultCaption(Kind kind, int result)
{
    switch (kind) {
    case Kind::SystemBox:
    case Kind::Plain:
        return systemCaption(result);
    case Kind::StandardDialog:
    case Kind::CustomDialog:
        return standardDialogCaption(result);
    }
    // Reached only for a value outside Kind's enumerators.
    return systemCaption(result);
}

QList<Button> effectiveButtons(const Request& request)
{
    QList<Button> buttons = request.buttons;
    // The added button has an empty caption, so the loop below fills it like any other. For a
    // SystemBox, {"", Yes} becomes "&Sim"; for a StandardDialog, {"", Abort} becomes "Cancelar".
    if (buttons.isEmpty())
        buttons.append(Button{QString(), Ok});
    for (Button& b : buttons) {
        if (b.caption.isEmpty())
            b.caption = defaultCaption(request.kind, b.result);
    }
    return buttons;
}

int show(const Request& request)
{
    return current->show(request);
}

Request plainRequest(const QString& text)
{
    Request r;
    r.kind = Kind::Plain;
    // Icon, buttons and defaultResult keep the Request defaults: no icon and a single OK.
    r.caption = QCoreApplication::applicationName();
    r.text = text;
    return r;
}

Request boxRequest(const QString& text, const QString& caption, Icon icon, QList<Button> buttons, int defaultResult)
{
    Request r;
    r.kind = Kind::SystemBox;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = std::move(buttons);
    r.defaultResult = defaultResult;
    return r;
}

void showMessage(const QString& text)
{
    // The pressed button's result is dropped; a plain message only informs.
    show(plainRequest(text));
}

void showFailure(const QString& text, Icon icon)
{
    Request r = plainRequest(text);
    r.icon = icon;
    show(r);
}

int box(const QString& text, const QString& caption, Icon icon, QList<Button> buttons, int defaultResult)
{
    return show(boxRequest(text, caption, icon, std::move(buttons), defaultResult));
}

} // namespace msg
