#pragma once

#include "core/ErrorClassifier.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <optional>

namespace errors {

// The program's one database connection as the error handling needs it. The
// main data module implements it.
class MainConnection {
public:
    virtual ~MainConnection() = default;
    // Closes the connection and opens it again with its settings read afresh.
    // Throws when it cannot open.
    virtual void reconnect() = 0;
    // Rolls back the transaction open on the connection, if any. Never throws.
    virtual void rollbackOpenTransaction() = 0;
};

// An error as the handler sees it.
struct CaughtError {
    ErrorKind kind = ErrorKind::Other;
    QString message;
};

// Recognises the exceptions of one family: rethrows the pointer, catches its
// own types and describes them; returns nothing for any other exception.
using ErrorTranslator = std::function<std::optional<CaughtError>(const std::exception_ptr&)>;

// Describes an exception: the translators are asked in order; then the
// program's own errors (see platform/Error.h) by their message: a record set's
// DataError is a DataAccess error, a ConvertError a Conversion error, any other
// (the database's errors among them) of the kind Other. Any other
// std::exception is Other with its text; anything else is Other without text.
CaughtError describe(const std::exception_ptr& error, const QList<ErrorTranslator>& translators = {});

// Shows the messages that classifyDatabaseError chooses for a database error
// text, letting pending events run before each box. Before a deadlock ends the
// program, the transaction open on the connection is rolled back.
void reportDatabaseError(const QString& text, MainConnection* connection, const LockProbeFn& probe,
                         const std::function<void()>& endProgram, const db::ColumnHeadings& headings = {});

// Tells the program to end: the running event loop ends, and a program still
// starting up (no loop yet) sees programEnding() and does not start one.
void endProgram();
bool programEnding();

// Hands an exception that nothing else caught to the application-wide handler
// (the default one while the handler is not installed). Never throws.
void handleUncaught(const std::exception_ptr& error) noexcept;

} // namespace errors

// The application-wide error handler: receives every error that no window
// handles, shows one message for it and reopens a lost connection. It is never
// shown; it lives as long as the application.
class ApplicationErrorHandler final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationErrorHandler(QObject* parent = nullptr);

    // The handler: one message per error (none for an access violation); after
    // a lost connection, a single reconnection.
    void handle(const std::exception_ptr& error);

    // showDatabaseError through this handler's connection and lock probe.
    bool showDatabaseError(const QString& message, const db::ColumnHeadings& headings = {});

    // Not owned; may be null (no reconnection, no rollback).
    void setMainConnection(errors::MainConnection* connection) { m_connection = connection; }
    void setLockProbe(errors::LockProbeFn probe) { m_probe = std::move(probe); }
    // Families of exceptions of other layers (the record sets' field and record
    // errors, conversion errors, ...), asked before the built-in ones.
    void addTranslator(errors::ErrorTranslator translator) { m_translators.append(std::move(translator)); }
    // What "the program ends" does; errors::endProgram unless replaced.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

private:
    void reconnect();

    errors::MainConnection* m_connection = nullptr;
    errors::LockProbeFn m_probe;
    QList<errors::ErrorTranslator> m_translators;
    std::function<void()> m_endProgram;
    bool m_reconnecting = false;
};

// The handler once installed.
extern QPointer<ApplicationErrorHandler> applicationErrorHandler;

// Creates the handler (owned by the application) and installs it when it is
// not installed yet; returns it. Called when the user configuration is first
// looked up, so that it is in place before the first connection.
ApplicationErrorHandler* installErrorHandler();

// Shows the Portuguese messages for a database error text (see
// classifyDatabaseError); `headings` names the columns as the window that
// wrote them shows them. Always true.
bool showDatabaseError(const QString& message, const db::ColumnHeadings& headings = {});
