#pragma once

#include "platform/db/EmptyColumn.h"
#include "platform/messages/MessageService.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Turns the English error texts of the database, the record sets and the
// window kit into the program's Portuguese messages. Pure functions: what to
// show and what to do; ErrorHandler shows it and does it.
namespace errors {

// The text with the ASCII letters a-z upper-cased and every other character
// (accented letters among them) unchanged: the comparisons below depend on it.
QString upperAscii(const QString& text);

// "Occurs in": an empty needle never occurs.
bool occursIn(const QString& needle, const QString& text);

// A line feed and the characters of text from the 0-based index up to and
// including the first double quote at or after it (to the end when there is
// none); only the line feed when the index lies beyond the text.
QString detailFrom(qsizetype index, const QString& text);

// The name that a database error text gives after a keyword ("TABLE UNKNOWN",
// "COLUMN UNKNOWN", compared in capitals): what follows the keyword on its own
// line or, when nothing does, the next line of the text. Empty when the
// keyword is missing or nothing follows it. Never reads past the text.
QString nameAfterKeyword(const QString& text, const QString& keyword);

// How an error reached the application-wide handler.
enum class ErrorKind {
    DataAccess,       // field and record problems of the record sets
    Conversion,       // a text that is not a number or a date
    AccessViolation,  // a fault of the program itself
    Other,            // anything else, the database driver's errors among them
};

enum class BoxStyle {
    Information,         // "Atenção", information icon
    InformationWarning,  // "Atenção", warning icon
    Error,               // "Erro", error icon
    Structure,           // "ERRO DE ESTRUTURA", information icon
};

struct Message {
    BoxStyle style = BoxStyle::Information;
    QString text;
    bool operator==(const Message&) const = default;
};

msg::Request toRequest(const Message& message);

struct AppExceptionOutcome {
    std::optional<Message> message;   // none: nothing is shown
    bool reconnect = false;            // the connection was lost: reopen it
};

// The application-wide handler's choice for an error that no window handled.
AppExceptionOutcome classifyAppException(ErrorKind kind, const QString& message);

// What the user does after the connection to the server was lost: the
// program's open windows hold records of a connection that is gone.
QString reopenProgramAdvice();

// The text shown when the connection is lost, followed directly by the error.
QString connectionFailureText(const QString& message);

// What the lock probe reads from the client record.
struct LockState {
    QString databaseLocked;   // "S": the database is locked for maintenance
    QString lockedBy;    // who locked it
    QString lockMessage;     // that user's message
};

// Reads the lock state on a connection of its own; none when it cannot.
using LockProbeFn = std::function<std::optional<LockState>()>;

struct DatabaseErrorOutcome {
    QList<Message> messages;    // in the order shown; one text can give several
    bool endProgram = false;    // a deadlock: the program ends after the messages
};

// showDatabaseError's classification of a database error text. The probe is asked
// only when the text says that the database is locked. A column left empty
// that must have a value is named by `headings` when the window that wrote it
// shows it, else by its name.
DatabaseErrorOutcome classifyDatabaseError(const QString& text, const LockProbeFn& probe,
                                           const db::ColumnHeadings& headings = {});

} // namespace errors
