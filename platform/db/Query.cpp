/*
 * Runs SQL statements on a Firebird connection through the client's object interface. It prepares
 * text encoded as Windows-1252, binds parameters through ParameterMessage, and executes. Rows are
 * then fetched into one reused row buffer and decoded per column. Impl is registered as a
 * ConnectionClient, so the connection can tell it when a transaction ends or the connection goes
 * away, and it drops its cursor, statement and transactions at that point. Every public call that
 * reaches the client goes through naming, so it runs under the connection's guard. An optional
 * plan and timing trace and a process-wide watcher observe the calls.
 */
#include "platform/db/Query.h"

#include "platform/db/BlobIo.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/FieldCodec.h"
#include "platform/db/ParameterMessage.h"
#include "platform/os/AtomicFile.h"
#include "platform/text/Cp1252.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

using namespace Firebird;

namespace db {

namespace {

// The developer's trace (ZEVAZ_SQL_PLANS naming a file): each prepared
// statement's text and the engine's plan for it (each pair once, in the
// order first met), and each statement's executions and the time the engine
// took to execute them (to open the cursor, or to run a statement without
// one) and to read its rows. Both are kept while the process runs and
// written when it ends, the plans to the file named and the times to its
// name with ".times", the costliest first.
const QByteArray& traceFile()
{
    // Read once per process; an empty value turns off the plan and time tracing everywhere below.
    static const QByteArray target = qgetenv("ZEVAZ_SQL_PLANS");
    return target;
}

void writeTraceFile(const QString& path, const QByteArray& bytes)
{
    // A failed write is only warned about, because this runs while the process ends and nothing
    // can be reported to a caller.
    if (const FileOutcome written = writeFileAtomically(path, bytes); !written)
        qWarning("%s", qPrintable(written.message()));
}

// Lives as a function-local static, so the destructor that writes both files runs during static
// destruction at process exit.
struct StatementTrace {
    struct Entry {
        qint64 executions = 0;
        qint64 microseconds = 0;
        qint64 fetchMicroseconds = 0;   // reading the rows after the execute
    };
    QHash<QString, Entry> bySql;
    QByteArray plans;
    QSet<QByteArray> plansSeen;

    void addPlan(const QByteArray& entry)
    {
        // The whole entry (text plus plan) is the key, so the same SQL is listed again only if its
        // plan changes.
        if (plansSeen.contains(entry))
            return;
        plansSeen.insert(entry);
        plans += entry;
    }

    ~StatementTrace()
    {
        if (!plans.isEmpty())
            writeTraceFile(QFile::decodeName(traceFile()), plans);
        if (bySql.isEmpty())
            return;
        QList<QPair<QString, Entry>> list;
        for (auto it = bySql.cbegin(); it != bySql.cend(); ++it)
            list.append({it.key(), it.value()});
        // Sorted by execute time plus fetch time, largest first: an entry of 1200 µs plus 300 µs
        // of fetch (1500) comes before one of 1400 µs with no fetch.
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) {
                      return a.second.microseconds + a.second.fetchMicroseconds
                          > b.second.microseconds + b.second.fetchMicroseconds;
                  });
        QByteArray times;
        for (const auto& [sql, e] : list)
            times += QByteArray::number(e.microseconds / 1000) + " ms " + QByteArray::number(e.executions) + " x "
                + QByteArray::number(e.fetchMicroseconds / 1000) + " ms fetch " + cp1252::encode(sql.left(300)) + '\n';
        writeTraceFile(QFile::decodeName(traceFile() + ".times"), times);
    }
};

StatementTrace& statementTrace()
{
    static StatementTrace trace;
    return trace;
}

// Relaxed loads are enough because only the pointer itself is shared; swapping or destroying an
// installed watcher is left to whoever calls watchStatements.
std::atomic<StatementWatcher*> watcher{nullptr};

// The time of one call into the client, told to the watcher when there is one.
class InsideClient {
public:
    // The watcher is captured at construction, so the destructor reports to the same watcher even
    // if another is installed meanwhile.
    InsideClient() : m_watcher(watcher.load(std::memory_order_relaxed))
    {
        if (m_watcher)
            m_started = std::chrono::steady_clock::now();
    }
    ~InsideClient()
    {
        if (m_watcher)
            m_watcher->inside(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_started)
                                  .count());
    }
    InsideClient(const InsideClient&) = delete;
    InsideClient& operator=(const InsideClient&) = delete;

private:
    StatementWatcher* m_watcher;
    std::chrono::steady_clock::time_point m_started;
};

} // namespace

StatementWatcher* watchStatements(StatementWatcher* w)
{
    // Returns the previous watcher so the caller can put it back later.
    return watcher.exchange(w);
}

class Query::Impl final : public ConnectionClient {
public:
    // Registers with the connection state so the transactionEnding and connection callbacks below
    // reach this query.
    explicit Impl(Connection& c) : m_state(&c.state()) { m_state->addClient(this); }
    ~Impl()
    {
        try {
            // close may commit the statement's own transaction. That can throw, and a destructor
            // must not let the exception escape.
            close();
        } catch (const Error&) {
            // A failed commit of a read is of no consequence here.
        }
        // m_state is null once connectionDestroyed has run; there is nothing to unregister from
        // then.
        if (m_state)
            m_state->removeClient(this);
    }

    void prepare(const QString& sql);
    void tracePlan(const QString& sql);
    void execute(const QList<Value>& params);
    bool next();
    void close();
    Value value(int i) const;
    bool readBlob(int i, const std::function<void(QByteArrayView)>& sink) const;
    void readRow(RowReader& reader) const;
    bool isNull(int i) const { return codec::isNull(m_row.data(), m_fields[checked(i)]); }
    int indexOf(const QString& name) const;
    int checked(int i) const;

    void transactionEnding(ITransaction* transaction) override;
    void connectionClosing() override;
    void connectionDestroyed() override;
    void connectionAbandoned() override;

    // Runs `call` as the connection runs its own (ConnectionState::guarded).
    template <typename Call>
    decltype(auto) naming(Call&& call) const
    {
        // After the connection is destroyed there is no guard to run under. The call runs
        // directly, and state() inside it throws the connection-gone error.
        if (!m_state)
            return std::forward<Call>(call)();
        return m_state->guarded(std::forward<Call>(call));
    }

    QString m_sql;
    std::vector<Column> m_columns;
    qint64 m_rowsAffected = 0;

private:
    enum class Fetch { None, Cursor, SingleRow, SingleRowDone };

    ConnectionState& state() const
    {
        if (!m_state)
            throw Error(QStringLiteral("A conexão com o banco de dados desta consulta não existe mais."));
        return *m_state;
    }
    // The statement's own transaction takes precedence over the explicit or shared one borrowed
    // from the connection.
    ITransaction* transaction() const { return m_ownTransaction ? m_ownTransaction.get() : m_transaction; }
    void describeOutput(IMessageMetadata* metadata);
    void endOwnTransaction(bool commit);
    void releaseStatement();
    void failed();

    ConnectionState* m_state;                // null once the connection is destroyed
    fb::Ref<IStatement> m_statement;
    unsigned m_flags = 0;
    ParameterMessage m_parameters;
    fb::Ref<IMessageMetadata> m_output;
    std::vector<codec::FieldLayout> m_fields;
    std::vector<unsigned char> m_row;
    QHash<QString, int> m_byName;
    bool m_hasBlobs = false;

    fb::Ref<IResultSet> m_cursor;
    fb::Status m_fetchStatus;                // reused by every fetch
    fb::Ref<ITransaction> m_ownTransaction;
    ITransaction* m_transaction = nullptr;   // the explicit one, not owned
    Fetch m_fetch = Fetch::None;
    bool m_onRow = false;
};

void Query::Impl::prepare(const QString& sql)
{
    // Any open fetch ends and the old statement is dropped first. If preparing fails, m_statement
    // stays null, and the next execute re-prepares from m_sql.
    close();
    releaseStatement();
    m_sql = sql;
    IAttachment* attachment = state().requireAttachment();
    fb::Status status;
    const QByteArray text = cp1252::encode(sql);
    // A transaction is needed to read the metadata the statement names.
    ITransaction* transaction = state().transaction.get();
    // Transaction order: the connection's explicit one, then its shared read transaction, and only
    // then a temporary one begun just for this prepare.
    if (!transaction)
        transaction = state().sharedReadTransaction(status);
    fb::Ref<ITransaction> temporary;
    if (!transaction) {
        temporary.reset(state().beginTransaction(status));
        transaction = temporary.get();
    }
    InsideClient inside;
    // 3 is the SQL dialect. Metadata is prefetched so the flags and message descriptions below
    // need no further server round trip.
    fb::Ref<IStatement> statement(attachment->prepare(status.get(), transaction, unsigned(text.size()), text.constData(), 3,
                                                      IStatement::PREPARE_PREFETCH_METADATA));
    // The temporary transaction is committed before the prepare status is checked, so it is ended
    // even when preparing failed. A failed commit is ignored; a successful one has already freed
    // the handle, so the reference is only detached.
    if (temporary) {
        fb::Status ignored;
        temporary->commit(ignored.get());
        if (!ignored.failed())
            temporary.take();
    }
    status.check();
    m_flags = statement->getFlags(status.get());
    fb::Ref<IMessageMetadata> input(statement->getInputMetadata(status.get()));
    fb::Ref<IMessageMetadata> output(statement->getOutputMetadata(status.get()));
    status.check();
    m_parameters.describe(input.get());
    describeOutput(output.get());
    m_output = std::move(output);
    // The statement is stored only after both messages are described. An exception above leaves
    // the query unprepared rather than half-prepared.
    m_statement = std::move(statement);
    tracePlan(sql);
}

// With ZEVAZ_SQL_PLANS naming a file, each prepared statement's text and the
// engine's plan for it go to the trace: a developer's way to find the
// statements that read a table whole.
void Query::Impl::tracePlan(const QString& sql)
{
    if (traceFile().isEmpty())
        return;
    fb::Status status;
    const char* plan = m_statement->getPlan(status.get(), false);
    // A missing plan, or a failure to get one, is simply not traced.
    if (status.failed() || !plan)
        return;
    statementTrace().addPlan(cp1252::encode(sql) + '\n' + QByteArray(plan).trimmed() + "\n\n");
}

void Query::Impl::describeOutput(IMessageMetadata* metadata)
{
    fb::Status status;
    const unsigned n = metadata->getCount(status.get());
    const unsigned size = metadata->getMessageLength(status.get());
    status.check();
    m_fields.clear();
    m_columns.clear();
    m_byName.clear();
    m_hasBlobs = false;
    // Each column's layout gives its offset in the row buffer. The null check, decode and readRow
    // all read that offset from the same m_row.
    for (unsigned i = 0; i < n; ++i) {
        const codec::FieldLayout f = codec::layoutOf(status, metadata, i);
        m_fields.push_back(f);
        m_columns.push_back(codec::describe(status, metadata, i, f));
        m_hasBlobs = m_hasBlobs || f.isBlob();
        const QString key = m_columns.back().name.toUpper();
        // The first column wins for a repeated name: with ID at 0 and again at 3, indexOf("id")
        // gives 0.
        if (!m_byName.contains(key))
            m_byName.insert(key, int(i));
    }
    // The buffer is sized to the whole output message and is reused by every execute and fetch of
    // this statement.
    m_row.assign(size, 0);
}

void Query::Impl::execute(const QList<Value>& params)
{
    // The statement may have been released by connectionClosing or by a failed prepare; it is
    // prepared again from the remembered text.
    if (!m_statement) {
        if (m_sql.isEmpty())
            throw Error(QStringLiteral("Não há comando SQL a executar."));
        prepare(m_sql);
    }
    // Ends the previous execution first, committing any transaction of its own.
    close();
    if (StatementWatcher* w = watcher.load(std::memory_order_relaxed))
        w->executed(m_sql, params);
    InsideClient inside;
    IAttachment* attachment = state().requireAttachment();
    fb::Status status;
    m_transaction = state().transaction.get();
    // A statement with a cursor may borrow the shared read transaction. Any other statement with
    // no explicit transaction gets a transaction of its own, which is committed after it runs.
    if (!m_transaction && (m_flags & IStatement::FLAG_HAS_CURSOR))
        m_transaction = state().sharedReadTransaction(status);
    if (!m_transaction)
        m_ownTransaction.reset(state().beginTransaction(status));
    const bool timed = !traceFile().isEmpty();
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    // Records the time from the start to the open cursor or to the finished execute. Reading rows
    // is added by next() as fetchMicroseconds.
    const auto noteTime = [&] {
        if (!timed)
            return;
        auto& e = statementTrace().bySql[m_sql];
        ++e.executions;
        e.microseconds +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    };
    try {
        ITransaction* t = transaction();
        // BLOB parameters are written inside the transaction that will run the statement, so the
        // statement can see them.
        m_parameters.bind(params, [attachment, t](const QByteArray& bytes) { return blob::write(attachment, t, bytes); });
        // A statement with no parameters passes no input message.
        IMessageMetadata* input = m_parameters.count() ? m_parameters.metadata() : nullptr;
        unsigned char* inputData = m_parameters.count() ? m_parameters.data() : nullptr;
        if (m_flags & IStatement::FLAG_HAS_CURSOR) {
            m_cursor.reset(m_statement->openCursor(status.get(), t, input, inputData, m_output.get(), 0));
            status.check();
            m_fetch = Fetch::Cursor;
            m_rowsAffected = 0;
            noteTime();
            return;
        }
        // Without a cursor, an output row (for example from RETURNING or a procedure) is written
        // straight into m_row. next() hands it out once.
        m_statement->execute(status.get(), t, input, inputData, m_output.get(), m_row.data());
        status.check();
        m_rowsAffected = qint64(m_statement->getAffectedRecords(status.get()));
        status.check();
        // SingleRow makes the first next() return true without a fetch, and SingleRowDone makes
        // every later call return false.
        m_fetch = m_fields.empty() ? Fetch::None : Fetch::SingleRow;
        noteTime();
        // Blobs of the single row are read later, inside the transaction.
        if (m_ownTransaction && !(m_fetch == Fetch::SingleRow && m_hasBlobs))
            endOwnTransaction(true);
    } catch (const Error&) {
        // Rolls back any own transaction and clears the fetch state before the original error
        // propagates.
        failed();
        throw;
    }
}

bool Query::Impl::next()
{
    // Cleared first, so a failed or finished fetch leaves no current row for value() to read.
    m_onRow = false;
    switch (m_fetch) {
    case Fetch::None:
    case Fetch::SingleRowDone:
        return false;
    case Fetch::SingleRow:
        m_fetch = Fetch::SingleRowDone;
        m_onRow = true;
        return true;
    case Fetch::Cursor:
        break;
    }
    InsideClient inside;
    const bool timed = !traceFile().isEmpty();
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    // The fetch writes over the previous row in m_row. Values read before this call must have been
    // copied out, including BLOB ids.
    const int result = m_cursor->fetchNext(m_fetchStatus.get(), m_row.data());
    if (timed)
        statementTrace().bySql[m_sql].fetchMicroseconds +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    if (result == IStatus::RESULT_OK) {
        m_onRow = true;
        return true;
    }
    if (result == IStatus::RESULT_NO_DATA) {
        // Closing at the end of data also commits a transaction of the statement's own.
        close();
        return false;
    }
    try {
        m_fetchStatus.check();
    } catch (const Error&) {
        failed();
        throw;
    }
    // A result that is neither a row nor the end, and whose status does not throw, ends the loop
    // with the cursor still open.
    return false;
}

void Query::Impl::close()
{
    m_onRow = false;
    m_fetch = Fetch::None;
    if (m_cursor) {
        fb::Status status;
        // A successful close has already freed the cursor in the Firebird API, so the reference is
        // only detached. After a failed close, reset releases it.
        m_cursor->close(status.get());
        if (!status.failed())
            m_cursor.take();
        m_cursor.reset();
    }
    // Only the borrowed pointer is forgotten; the explicit or shared transaction stays with the
    // connection.
    m_transaction = nullptr;
    if (m_ownTransaction)
        endOwnTransaction(true);
}

void Query::Impl::endOwnTransaction(bool commit)
{
    fb::Status status;
    // commit and rollback free the transaction on success, so the reference is then only detached.
    if (commit)
        m_ownTransaction->commit(status.get());
    else
        m_ownTransaction->rollback(status.get());
    if (!status.failed()) {
        m_ownTransaction.take();
        return;
    }
    fb::Status ignored;
    // After a failed commit or rollback, a rollback is tried so the transaction does not stay open
    // on the server. The first error is still the one thrown by the check below.
    m_ownTransaction->rollback(ignored.get());
    if (!ignored.failed())
        m_ownTransaction.take();
    m_ownTransaction.reset();
    status.check();
}

// After a failed call: the statement's own transaction is rolled back.
void Query::Impl::failed()
{
    // The cursor is dropped without a close call, since the failure may have left it unusable.
    m_cursor.reset();
    m_fetch = Fetch::None;
    m_onRow = false;
    m_transaction = nullptr;
    if (m_ownTransaction) {
        try {
            // The rollback's own error is swallowed so that the caller's rethrow carries the first
            // failure.
            endOwnTransaction(false);
        } catch (const Error&) {
            // The original error is the one to report.
        }
    }
}

void Query::Impl::releaseStatement()
{
    m_statement.reset();
    m_output.reset();
}

void Query::Impl::transactionEnding(ITransaction* t)
{
    // Only a borrowed transaction is checked here; the statement's own transaction is never one
    // the connection ends.
    if (t == m_transaction && m_transaction) {
        // The cursor dies with the transaction.
        m_cursor.reset();
        m_fetch = Fetch::None;
        m_onRow = false;
        m_transaction = nullptr;
    }
}

void Query::Impl::connectionClosing()
{
    try {
        close();
    } catch (const Error&) {
        // The connection is going away; nothing is left to save.
    }
    // The statement belongs to the attachment that is closing, so it is released. A later execute
    // prepares it again on a new attachment.
    releaseStatement();
}

void Query::Impl::connectionAbandoned()
{
    // Each handle is taken out of its reference without any close, commit or rollback call, so
    // nothing more is sent to the client for them.
    m_cursor.take();
    m_ownTransaction.take();
    m_statement.take();
    m_output.take();
    m_fetch = Fetch::None;
    m_onRow = false;
    m_transaction = nullptr;
}

void Query::Impl::connectionDestroyed()
{
    connectionClosing();
    // After this, state() throws and naming runs calls without the guard; the destructor also
    // skips removeClient.
    m_state = nullptr;
}

int Query::Impl::checked(int i) const
{
    // The range is checked before the row position, so a bad index is reported even when no row is
    // current.
    if (i < 0 || i >= int(m_fields.size()))
        throw Error(QStringLiteral("A consulta não tem a coluna de número %1.").arg(i));
    if (!m_onRow)
        throw Error(QStringLiteral("A consulta não está posicionada numa linha."));
    return i;
}

Value Query::Impl::value(int i) const
{
    const codec::FieldLayout& f = m_fields[checked(i)];
    const unsigned char* row = m_row.data();
    if (codec::isNull(row, f))
        return Value();
    if (!f.isBlob())
        return codec::decode(row, f);
    ISC_QUAD id;
    // Copied with memcpy because the BLOB id's offset in the row buffer need not be aligned for
    // ISC_QUAD.
    std::memcpy(&id, row + f.offset, sizeof id);
    InsideClient inside;
    // The BLOB is read in the current transaction. A single-row result with BLOBs keeps its own
    // transaction open until close for this reason.
    const QByteArray bytes = blob::read(state().requireAttachment(), transaction(), id);
    if (f.isTextBlob())
        return codec::decodeText(bytes.constData(), bytes.size(), f.charset);
    return Value(bytes);
}

bool Query::Impl::readBlob(int i, const std::function<void(QByteArrayView)>& sink) const
{
    const codec::FieldLayout& f = m_fields[checked(i)];
    if (!f.isBlob())
        throw Error(QStringLiteral("A coluna %1 não é um campo BLOB.").arg(m_columns[size_t(i)].name));
    // A null BLOB returns false and never calls the sink.
    if (codec::isNull(m_row.data(), f))
        return false;
    ISC_QUAD id;
    std::memcpy(&id, m_row.data() + f.offset, sizeof id);
    InsideClient inside;
    blob::read(state().requireAttachment(), transaction(), id, sink);
    return true;
}

void Query::Impl::readRow(RowReader& reader) const
{
    if (!m_onRow)
        throw Error(QStringLiteral("A consulta não está posicionada numa linha."));
    const unsigned char* row = m_row.data();
    const int n = int(m_fields.size());
    for (int i = 0; i < n; ++i) {
        const codec::FieldLayout& f = m_fields[std::size_t(i)];
        if (codec::isNull(row, f)) {
            reader.null();
            continue;
        }
        const unsigned char* p = row + f.offset;
        // Negative scale or subtype 1/2 marks NUMERIC/DECIMAL. A stored 12345 with scale -2 goes
        // out as Decimal(12345, 2), and a plain INTEGER goes out as integer.
        const bool exact = f.scale < 0 || f.subType == 1 || f.subType == 2;
        // Multi-byte and octet character sets are not single-byte Windows-1252. Those fields break
        // out of the switch to the other(value(i)) path below.
        const bool singleByte = !codec::isMultiByteOrOctets(f.charset);
        switch (f.sqlType) {
        case SQL_VARYING:
            if (singleByte) {
                unsigned short size;
                // VARCHAR is a 2-byte length followed by the bytes; the length, not the declared
                // size, gives the text's size.
                std::memcpy(&size, p, sizeof size);
                reader.windows1252Text(reinterpret_cast<const char*>(p + 2), size);
                continue;
            }
            break;
        case SQL_TEXT:
            if (singleByte) {
                // CHAR passes its full declared length, trailing blanks included.
                reader.windows1252Text(reinterpret_cast<const char*>(p), qsizetype(f.length));
                continue;
            }
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            std::int64_t v = 0;
            if (f.sqlType == SQL_SHORT) {
                short s;
                std::memcpy(&s, p, sizeof s);
                v = s;
            } else if (f.sqlType == SQL_LONG) {
                ISC_LONG l;
                std::memcpy(&l, p, sizeof l);
                v = l;
            } else {
                std::memcpy(&v, p, sizeof v);
            }
            if (exact)
                reader.decimal(Decimal(v, -f.scale));
            else
                reader.integer(v);
            continue;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, p, sizeof d);
            reader.real(d);
            continue;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            reader.date(codec::toDate(d));
            continue;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            reader.time(codec::toTime(t));
            continue;
        }
        case SQL_BOOLEAN:
            reader.boolean(*p != 0);
            continue;
        default:
            break;
        }
        // Timestamps, floats not handled above, BLOBs and non-single-byte texts are built as a
        // Value. This may read a BLOB through the client.
        reader.other(value(i));
    }
}

int Query::Impl::indexOf(const QString& name) const
{
    // Keys are stored upper-cased, so the exact lookup only hits names already in upper case. Any
    // other spelling is found by the second, upper-cased lookup.
    auto it = m_byName.constFind(name);
    if (it == m_byName.cend())
        it = m_byName.constFind(name.toUpper());
    return it == m_byName.cend() ? -1 : it.value();
}

Query::Query(Connection& connection) : m_impl(std::make_unique<Impl>(connection)) {}
Query::~Query() = default;

void Query::prepare(const QString& sql)
{
    m_impl->naming([&] { m_impl->prepare(sql); });
}
const QString& Query::sql() const { return m_impl->m_sql; }
void Query::execute(const QList<Value>& params)
{
    m_impl->naming([&] { m_impl->execute(params); });
}
bool Query::next()
{
    return m_impl->naming([&] { return m_impl->next(); });
}
qint64 Query::rowsAffected() const { return m_impl->m_rowsAffected; }
int Query::columnCount() const { return int(m_impl->m_columns.size()); }

const Column& Query::column(int i) const
{
    if (i < 0 || i >= columnCount())
        throw Error(QStringLiteral("A consulta não tem a coluna de número %1.").arg(i));
    return m_impl->m_columns[size_t(i)];
}

// Needs no current row and makes no client call, so it skips the connection's guard.
int Query::indexOf(const QString& name) const { return m_impl->indexOf(name); }
Value Query::value(int i) const
{
    return m_impl->naming([&] { return m_impl->value(i); });
}

Value Query::value(const QString& name) const
{
    const int i = m_impl->indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("A coluna %1 não existe na consulta.").arg(name));
    return value(i);
}

// Runs without the guard because it only reads the fetched row buffer.
bool Query::isNull(int i) const { return m_impl->isNull(i); }

bool Query::readBlob(int i, const std::function<void(QByteArrayView)>& sink) const
{
    return m_impl->naming([&] { return m_impl->readBlob(i, sink); });
}
void Query::readRow(RowReader& reader) const
{
    m_impl->naming([&] { m_impl->readRow(reader); });
}
void Query::close()
{
    m_impl->naming([&] { m_impl->close(); });
}

} // namespace db
