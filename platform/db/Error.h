#pragma once

#include "platform/Error.h"
#include "platform/db/ErrorText.h"

#include <QStringList>

#include <utility>

namespace db {

// A failed database call. The lines are Firebird's own status-vector lines
// ("Dynamic SQL Error", "SQL error code = -204", "Table unknown", "ZEVAZ_X",
// "At line 1, column 15"); the error handling of the program reads table and
// column names out of them, so they are kept as given.
//
// The message is those lines joined by "\n". For the failures whose English
// text would tell a user nothing (file missing, I/O error, consistency check,
// database in use by another process, lock conflict, deadlock, connection
// refused or lost, unavailable database, login failed, and the engine's other
// failures, which say that the database may be damaged or of another version;
// see statusExplanation) the message starts with the Portuguese
// explanation, followed by a blank line and the lines as technical detail:
//   O arquivo do banco de dados "/dados/KORV2015.FDB" não foi encontrado. ...
//
//   Detalhe técnico (Firebird, código 335544344):
//   I/O error during "open" operation for file "/dados/KORV2015.FDB"
//   ...
class Error : public ::Error {
public:
    Error(QStringList lines, int sqlCode, long gdsCode);
    Error(QStringList lines, int sqlCode, StatusDetail status);
    // An error raised by this layer itself (no Firebird status).
    explicit Error(const QString& text);

    QStringList lines() const { return m_lines; }
    int sqlCode() const { return m_sqlCode; }
    long gdsCode() const { return m_gdsCode; }
    // Every code of the status vector, the first one (gdsCode) first.
    QList<long> gdsCodes() const { return m_status.codes; }
    // The whole status: codes, string arguments, the system's error.
    const StatusDetail& status() const { return m_status; }
    // The Portuguese explanation that opens the message; empty when the
    // message is Firebird's lines alone.
    QString explanation() const { return m_explanation; }
    // The engine found no memory for the call (engineOutOfMemory).
    bool outOfMemory() const { return engineOutOfMemory(m_status); }

    // The same error raised by a call on the database `database`: an
    // explanation of a database that cannot be read names it (see
    // statusExplanation). An error whose database is known already, or that
    // explains nothing of a database, stays as it is.
    Error inDatabase(const QString& database) const;

private:
    QStringList m_lines;
    int m_sqlCode = 0;
    long m_gdsCode = 0;
    StatusDetail m_status;
    QString m_explanation;
};

// Runs `call` on the database `database`: a database error it raises is
// raised again naming the database (Error::inDatabase).
template <typename Call>
decltype(auto) onDatabase(const QString& database, Call&& call)
{
    try {
        return std::forward<Call>(call)();
    } catch (const Error& e) {
        throw e.inDatabase(database);
    }
}

} // namespace db
