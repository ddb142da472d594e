#include "platform/ui/MessageService.h"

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
        QString text = r.text;
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(text));
        return r.defaultResult;
    }
};

FallbackService fallback;
MessageService* current = &fallback;

} // namespace

MessageService* install(MessageService* s)
{
    MessageService* previous = current;
    current = s ? s : &fallback;
    return previous;
}

MessageService& service()
{
    return *current;
}

int show(const Request& request)
{
    return current->show(request);
}

void showMessage(const QString& text)
{
    Request r;
    r.kind = Kind::Plain;
    r.caption = QCoreApplication::applicationName();
    r.text = text;
    show(r);
}

int box(const QString& text, const QString& caption, Icon icon, QList<Button> buttons, int defaultResult)
{
    Request r;
    r.kind = Kind::SystemBox;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = std::move(buttons);
    r.defaultResult = defaultResult;
    return show(r);
}

} // namespace msg
