#pragma once

#include "platform/data/Value.h"
#include "platform/db/Column.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace db {

// The values of the current row as they lie in the fetch buffer, each handed
// over in the kind `Query::value` gives it but without building a Value (and
// its text) per column: for a row store that keeps its own encoding.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(std::int64_t v) = 0;
    virtual void decimal(const ::Decimal& v) = 0;
    virtual void real(double v) = 0;
    virtual void date(const QDate& v) = 0;
    virtual void time(const QTime& v) = 0;
    // Text of a character field in Windows-1252, one byte per character
    // (CHAR keeps its trailing blanks).
    virtual void windows1252Text(const char* data, qsizetype size) = 0;
    // Every other value: dates with times, UTF-8 texts, bytes, BLOBs.
    virtual void other(Value v) = 0;
};

// Told of the statements the queries of the process run, for a developer's
// measures (the benchmarks): each execution's text and parameters, and the
// time spent inside the database client preparing, executing and fetching
// rows and reading BLOBs. Called on the thread that runs the statement.
class StatementWatcher {
public:
    virtual ~StatementWatcher() = default;
    virtual void executed(const QString& sql, const QList<Value>& params) = 0;
    virtual void inside(qint64 nanoseconds) = 0;
};
// Installs the watcher of the whole process (null: none) and returns the previous one.
StatementWatcher* watchStatements(StatementWatcher* watcher);

// A forward-only statement on a connection. Columns by index (0-based) and by
// name (case-insensitive). Prepare once and execute many times with new
// parameters: the prepared statement and its buffers are reused.
//
// Values: SMALLINT/INTEGER/BIGINT -> Int; NUMERIC/DECIMAL -> Decimal with the
// column's scale; FLOAT/DOUBLE PRECISION -> Float; DATE -> Date; TIME -> Time;
// TIMESTAMP -> DateTime (wall-clock time, held as UTC so no daylight-saving
// rule can move it); CHAR/VARCHAR and text BLOB -> Text decoded from
// Windows-1252 (CHAR keeps its trailing blanks); binary BLOB -> Bytes;
// BOOLEAN -> Bool; NULL -> Null. Parameters bind the same way in reverse.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void prepare(const QString& sql);                       // throws Error
    const QString& sql() const;
    void execute(const QList<Value>& params = {});          // throws Error
    bool next();                                            // false at the end
    // Rows inserted, updated or deleted by the last execute.
    qint64 rowsAffected() const;

    int columnCount() const;
    const Column& column(int i) const;
    int indexOf(const QString& name) const;                 // -1 when missing
    Value value(int i) const;
    Value value(const QString& name) const;                 // throws Error when missing
    bool isNull(int i) const;
    // The contents of the BLOB column `i` of the current row, a segment at a
    // time, without holding them whole; false (and no call) when it is null.
    bool readBlob(int i, const std::function<void(QByteArrayView)>& sink) const;
    // Every value of the current row, in column order.
    void readRow(RowReader& reader) const;                   // throws Error

    // Ends the fetch; a transaction of the statement's own commits.
    void close();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace db
