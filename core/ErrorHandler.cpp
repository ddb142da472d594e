#include "core/ErrorHandler.h"

#include "platform/Error.h"
#include "platform/OutOfMemory.h"
#include "platform/data/DataError.h"
#include "platform/text/ConvertError.h"

#include <QCoreApplication>

QPointer<ApplicationErrorHandler> applicationErrorHandler;

namespace errors {
namespace {

void showBox(const Message& message)
{
    msg::show(toRequest(message));
}

// The window kit's own handler, in use until the program installs its own:
// the message in a box titled with the application title.
void defaultHandler(const std::exception_ptr& error)
{
    const CaughtError caught = describe(error);
    msg::Request r;
    r.kind = msg::Kind::SystemBox;
    r.caption = QCoreApplication::applicationName();
    r.text = caught.message;
    r.icon = msg::Icon::Error;
    msg::show(r);
}

} // namespace

CaughtError describe(const std::exception_ptr& error, const QList<ErrorTranslator>& translators)
{
    for (const ErrorTranslator& translate : translators) {
        if (std::optional<CaughtError> caught = translate(error))
            return *caught;
    }
    if (!error)
        return {ErrorKind::Other, QString()};
    try {
        std::rethrow_exception(error);
    } catch (const data::DataError& e) {
        return {ErrorKind::DataAccess, e.message()};
    } catch (const ConvertError& e) {
        return {ErrorKind::Conversion, e.message()};
    } catch (const Error& e) {
        return {ErrorKind::Other, e.message()};
    } catch (const std::exception& e) {
        return {ErrorKind::Other, exceptionText(e)};
    } catch (...) {
        // Something thrown that is no exception class at all (a bare value):
        // there is no message to read, but it is still an error to report.
        return {ErrorKind::Other, QString()};
    }
}

void reportDatabaseError(const QString& text, MainConnection* connection, const LockProbeFn& probe,
                         const std::function<void()>& end, const db::ColumnHeadings& headings)
{
    const DatabaseErrorOutcome outcome = classifyDatabaseError(text, probe, headings);
    if (outcome.endProgram && connection)
        connection->rollbackOpenTransaction();
    for (const Message& m : outcome.messages) {
        QCoreApplication::processEvents();
        showBox(m);
    }
    if (outcome.endProgram && end)
        end();
}

// The flag lives on the application object, which every layer sees and which
// ends with the program.
constexpr char programEndingProperty[] = "zevazProgramEnding";

void endProgram()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(programEndingProperty, true);
    QCoreApplication::quit();
}

bool programEnding()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->property(programEndingProperty).toBool();
}

void handleUncaught(const std::exception_ptr& error) noexcept
{
    try {
        if (applicationErrorHandler)
            applicationErrorHandler->handle(error);
        else
            defaultHandler(error);
    } catch (...) {
        // The handler of last resort must not fail in turn; what it could
        // not show is lost rather than taking the program down.
    }
}

} // namespace errors

ApplicationErrorHandler::ApplicationErrorHandler(QObject* parent)
    : QObject(parent)
    , m_endProgram(errors::endProgram)
{
    setObjectName(QStringLiteral("frmAppException"));
}

void ApplicationErrorHandler::handle(const std::exception_ptr& error)
{
    const errors::CaughtError caught = errors::describe(error, m_translators);
    const errors::AppExceptionOutcome outcome = errors::classifyAppException(caught.kind, caught.message);
    if (outcome.message)
        errors::showBox(*outcome.message);
    if (outcome.reconnect)
        reconnect();
}

// The connection is closed and opened again once; open record sets stay
// closed and the user repeats the action. A reconnection that fails says so in
// one message and is not handed back to this handler.
void ApplicationErrorHandler::reconnect()
{
    if (!m_connection || m_reconnecting)
        return;
    struct Reconnecting {
        bool& flag;
        explicit Reconnecting(bool& f) : flag(f) { flag = true; }
        ~Reconnecting() { flag = false; }
    } guard(m_reconnecting);
    try {
        m_connection->reconnect();
    } catch (...) {
        // Whatever the reconnection raised is described and shown here, so
        // that it never comes back to this handler.
        const errors::CaughtError failure = errors::describe(std::current_exception(), m_translators);
        errors::showBox({errors::BoxStyle::Information, errors::connectionFailureText(failure.message)});
    }
}

bool ApplicationErrorHandler::showDatabaseError(const QString& message, const db::ColumnHeadings& headings)
{
    errors::reportDatabaseError(message, m_connection, m_probe, m_endProgram, headings);
    return true;
}

ApplicationErrorHandler* installErrorHandler()
{
    if (!applicationErrorHandler)
        applicationErrorHandler = new ApplicationErrorHandler(QCoreApplication::instance());
    return applicationErrorHandler;
}

bool showDatabaseError(const QString& message, const db::ColumnHeadings& headings)
{
    if (applicationErrorHandler)
        return applicationErrorHandler->showDatabaseError(message, headings);
    errors::reportDatabaseError(message, nullptr, {}, errors::endProgram, headings);
    return true;
}
