#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every message box of the program goes through one MessageService, so that
// tests and unattended runs can script the answers and read what was said.
// Texts keep the single carriage return between lines; the Qt implementation
// turns it into a line break only when it shows the box.
namespace msg {

// The four kinds of box the users know.
enum class Kind {
    SystemBox,      // system message box: caption "Atenção", "Erro", "Informação", ...
    StandardDialog,  // the standard dialog: the GUI library's captions ("Aviso", "Erro", "Informação", "Confirmação")
    Plain,          // plain message titled with the application title
    CustomDialog,       // customMessageDialog: own caption and Portuguese buttons
};

enum class Icon { None, Information, Warning, Error, Question };

// Modal results keep fixed numbers: Ok 1, Cancel 2, ..., YesToAll 14.
enum Result : int {
    None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7,
    Close = 8, Help = 9, All = 12, NoToAll = 13, YesToAll = 14,
};

struct Button {
    QString caption;   // "OK", "&Sim", "&Não", ...; empty: the kind's own caption for the result
    int result = Ok;
};

struct Request {
    Kind kind = Kind::SystemBox;
    QString caption;
    QString text;      // lines separated by "\r"
    Icon icon = Icon::None;
    QList<Button> buttons;   // empty means a single OK
    int defaultResult = Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box and returns the result of the button pressed.
    virtual int show(const Request& request) = 0;
};

// The service in use. The program installs the Qt one at start; tests and
// unattended runs install a scripted one. The previous service is returned.
MessageService* install(MessageService* service);
MessageService& service();

// Installs a service for a scope and puts the previous one back.
class ScopedService {
public:
    explicit ScopedService(MessageService& s) : m_previous(install(&s)) {}
    ~ScopedService() { install(m_previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    MessageService* m_previous;
};

// The caption a button of the kind carries when the caller gives none: the
// system box speaks the system's Portuguese, the standard dialog and
// customMessageDialog start from the GUI library's texts ("OK", "&Sim", "&Não", ...).
QString defaultCaption(Kind kind, int result);

// The buttons of a request as shown: a single OK when none is given, and each
// empty caption filled in by defaultCaption.
QList<Button> effectiveButtons(const Request& request);

// The requests of the short forms below, for code that shows its boxes
// through a service it was given (a generation run) rather than the one
// installed.
Request plainRequest(const QString& text);
Request boxRequest(const QString& text, const QString& caption, Icon icon, QList<Button> buttons = {},
                   int defaultResult = Ok);

// Short forms used all over the program.
int show(const Request& request);
void showMessage(const QString& text);   // plain message
// A plain message that says a failure: the same window with the icon of its kind.
void showFailure(const QString& text, Icon icon = Icon::Error);
int box(const QString& text, const QString& caption, Icon icon, QList<Button> buttons = {}, int defaultResult = Ok);

} // namespace msg
