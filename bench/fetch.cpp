// Fetch benchmark: the same query read through db::Query (every value into a
// Value) and through a bare fetch loop on the Firebird client API (no
// conversion), on a table of integer, decimal, date and text columns.
//
//   build/bench/fetch [--rows N] [--runs R] [--db PATH]
//
// The table is created in a temporary database (kept between runs under the
// system's temp folder, rebuilt when its row count differs). Each figure is
// the median of the runs with their range; the ratio is taken within each run
// (the two fetches of one run see the same state of the caches). A median
// ratio under its target, or row counts that differ, end it with exit code 1.

#include "bench/BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

const char* const Sql = "SELECT ID, VALOR, DATA, NOME, CODIGO FROM BENCH_FETCH";

// The least share of the bare loop's rows per second the database layer keeps.
constexpr double MinRatio = 0.8;

struct Options {
    qint64 rows = 1000000;
    int runs = 5;
    QString database;
};

qint64 countRows(db::Connection& c)
{
    db::Query q(c);
    q.prepare("SELECT COUNT(*) FROM BENCH_FETCH");
    q.execute();
    q.next();
    return q.value(0).asInt();
}

void createTable(const Options& o)
{
    QFile::remove(o.database);
    db::ConnectionParams p;
    p.database = o.database;
    db::Connection::createDatabase(o.database, p);
    db::Connection c;
    c.open(p);
    c.execute("CREATE TABLE BENCH_FETCH (ID INTEGER NOT NULL, VALOR NUMERIC(15,2), DATA DATE, NOME VARCHAR(60), "
              "CODIGO CHAR(8))");
    // One statement inserts every row inside the engine.
    c.execute(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                  "WHILE (I < %1) DO BEGIN "
                  "INSERT INTO BENCH_FETCH VALUES (:I, (MOD(:I * 7919, 10000000) - 3000000) / 100.00, "
                  "DATEADD(MOD(:I, 365) DAY TO DATE '2015-01-01'), "
                  "'Empenho ' || :I || ' - Aquisição de material de expediente', "
                  "CASE WHEN MOD(:I, 10) = 0 THEN NULL ELSE LPAD(MOD(:I, 100000), 8, '0') END); "
                  "I = I + 1; END END")
                  .arg(o.rows));
}

void ensureTable(const Options& o)
{
    if (QFileInfo::exists(o.database)) {
        try {
            db::ConnectionParams p;
            p.database = o.database;
            db::Connection c;
            c.open(p);
            if (countRows(c) == o.rows)
                return;
        } catch (const db::Error&) {
            // Rebuilt below.
        }
    }
    QElapsedTimer t;
    t.start();
    createTable(o);
    std::printf("created %lld rows in %.1f s\n", static_cast<long long>(o.rows), t.elapsed() / 1000.0);
}

// Reads every value of every row into a Value.
qint64 fetchOurs(const QString& database, qint64* checksum)
{
    db::ConnectionParams p;
    p.database = database;
    db::Connection c;
    c.open(p);
    db::Query q(c);
    q.prepare(Sql);
    q.execute();
    const int columns = q.columnCount();
    qint64 rows = 0;
    qint64 sum = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i) {
            const Value v = q.value(i);
            sum += int(v.kind());
        }
        ++rows;
    }
    *checksum = sum;
    return rows;
}

void check(Firebird::CheckStatusWrapper& st)
{
    if (st.getState() & Firebird::IStatus::STATE_ERRORS) {
        char text[512];
        const ISC_STATUS* v = st.getErrors();
        fb_interpret(text, sizeof text, &v);
        std::fprintf(stderr, "firebird: %s\n", text);
        std::exit(1);
    }
}

// The bare client loop: attach, prepare, fetch each row into one buffer.
qint64 fetchBare(const QString& database)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IStatus* status = master->getStatus();
    CheckStatusWrapper st(status);
    IProvider* provider = master->getDispatcher();
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "ZANKORV8");
    dpb->insertString(&st, isc_dpb_password, "hobe");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    const QByteArray path = QFile::encodeName(database);
    IAttachment* att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    check(st);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    ITransaction* transaction = att->startTransaction(&st, sizeof tpb, tpb);
    IStatement* stmt = att->prepare(&st, transaction, 0, Sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    check(st);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    IResultSet* cursor = stmt->openCursor(&st, transaction, nullptr, nullptr, meta, 0);
    check(st);
    qint64 rows = 0;
    while (cursor->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
        ++rows;
    check(st);
    cursor->close(&st);
    meta->release();
    stmt->free(&st);
    transaction->commit(&st);
    att->detach(&st);
    check(st);
    dpb->dispose();
    provider->release();
    status->dispose();
    return rows;
}

template <typename F>
double rate(F fetch, qint64* rowsOut)
{
    QElapsedTimer t;
    t.start();
    *rowsOut = fetch();
    return *rowsOut / (t.nsecsElapsed() / 1e9);
}

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rows")) o.rows = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--runs")) o.runs = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--db")) o.database = args[i + 1];
    }
    if (o.database.isEmpty())
        o.database = QDir(QDir::tempPath()).filePath(QStringLiteral("zevaz-bench-fetch.fdb"));
    o.rows = std::max<qint64>(o.rows, 1);
    o.runs = std::max(o.runs, 1);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    try {
        ensureTable(o);
        fetchBare(o.database);   // warm the page cache
        qint64 bareRows = 0, ourRows = 0, checksum = 0;
        bench::Spread bare, ours, ratio;
        bool sameRows = true;
        // Interleaved runs: both fetches of a run see the same state of the caches.
        for (int i = 0; i < o.runs; ++i) {
            const double bareRate = rate([&] { return fetchBare(o.database); }, &bareRows);
            const double ourRate = rate([&] { return fetchOurs(o.database, &checksum); }, &ourRows);
            bare.add(bareRate);
            ours.add(ourRate);
            ratio.add(ourRate / bareRate);
            sameRows = sameRows && bareRows == ourRows;
        }
        const bool metTarget = ratio.median() >= MinRatio;
        std::printf("rows: %lld (columns: integer, numeric(15,2), date, varchar(60), char(8) with nulls), "
                    "median [min-max] of %d runs\n",
                    static_cast<long long>(ourRows), o.runs);
        std::printf("bare Firebird fetch : %s rows/s\n", bare.text(0).c_str());
        std::printf("db::Query -> Value  : %s rows/s\n", ours.text(0).c_str());
        std::printf("ratio ours/bare     : %s (target >= %.1f) %s\n", ratio.text(3).c_str(), MinRatio,
                    metTarget ? "ok" : "fails");
        if (!sameRows)
            std::printf("row counts differ: bare %lld, ours %lld\n", static_cast<long long>(bareRows),
                        static_cast<long long>(ourRows));
        return checksum > 0 && sameRows && metTarget ? 0 : 1;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "fetch: %s\n", e.what());
        return 1;
    }
}
