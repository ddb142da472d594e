#include "generator/ProducerEngine.h"

#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "platform/db/Query.h"

#include <QHash>
#include <map>
#include <memory>

namespace gen {

namespace {

// Every check a row runs: the ordered steps' checks, then `checks`.
std::vector<const Check*> rowChecks(const LayoutDescription& spec)
{
    std::vector<const Check*> out;
    for (const Step& step : spec.steps)
        if (step.check())
            out.push_back(step.check());
    for (const Check& check : spec.checks)
        out.push_back(&check);
    return out;
}

// The keys of the rows appended so far, for the duplicate checks and the
// silent key drop of one layout run.
class AppendedKeys {
public:
    explicit AppendedKeys(const LayoutDescription& spec)
    {
        for (const Check* check : rowChecks(spec))
            if (check->when.isDuplicateCheck())
                m_sets.push_back({check->when.duplicateColumns(), {}, check});
        if (spec.dropRepeatedKey)
            m_sets.push_back({spec.dropRepeatedKey->columns, {}, nullptr});
        for (KeySet& set : m_sets)
            for (const QString& name : set.columns)
                set.indexes.push_back(requireColumn(spec, name));
    }

    // True when a row with the check's key (or, for null, the dropped key) is in the file.
    bool seen(const Check* check, const Row& row) const { return recordOf(check, row) >= 0; }

    // The position of the record written under the row's key; -1 when none.
    int recordOf(const Check* check, const Row& row) const
    {
        for (const KeySet& set : m_sets)
            if (set.check == check)
                return set.seen.value(key(set, row), -1);
        return -1;
    }

    void add(const Row& row, int record)
    {
        for (KeySet& set : m_sets)
            set.seen.insert(key(set, row), record);
    }

private:
    struct KeySet {
        QStringList columns;
        QHash<QStringList, int> seen;   // key -> the first record written under it
        const Check* check;   // null: the silent key drop
        std::vector<std::size_t> indexes = {};   // of the columns in the layout, found once per run
    };

    // The first layout column of the name, without regard to case.
    static std::size_t requireColumn(const LayoutDescription& spec, const QString& name)
    {
        for (std::size_t i = 0; i < spec.columns.size(); ++i)
            if (spec.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw std::logic_error((spec.name + ": key on unknown column " + name).toStdString());
    }

    static QStringList key(const KeySet& set, const Row& row)
    {
        QStringList k;
        k.reserve(qsizetype(set.indexes.size()));
        for (const std::size_t i : set.indexes)
            k.append(row.outAt(i));
        return k;
    }

    std::vector<KeySet> m_sets;
};

// The per-row lookups of one layout run, each statement prepared once. A
// lookup's answer is kept by its parameter values for the rest of the run
// (rows repeat their keys: the same account, supplier, law), unless the
// lookup says it reads what the run writes, or the run writes in a
// transaction of its own; when few keys repeat, keeping answers is given up.
class RowLookups {
public:
    explicit RowLookups(db::Connection& connection) : m_connection(connection) {}

    // Runs the lookup for the row (or takes its kept answer) and keeps its
    // result in the row; false when nothing was found.
    bool run(const Lookup& lookup, Row& row)
    {
        PerLookup& per = m_lookups[&lookup];
        if (!lookup.when.test(row)) {
            prepared(lookup, per);   // for the names of its values
            return take(lookup, per, Answer{}, row);
        }
        const QList<Value> params = lookup.params ? lookup.params(row) : QList<Value>{};
        const bool memoise = per.memoise && !lookup.readsWhatTheRunWrites && !m_connection.inTransaction();
        QString key;
        if (memoise && keyOf(params, key)) {
            if (const auto kept = per.answers.constFind(key); kept != per.answers.cend()) {
                ++per.hits;
                return take(lookup, per, kept.value(), row);
            }
        }
        db::Query& query = prepared(lookup, per);
        query.execute(params);
        Answer answer;
        answer.found = query.next();
        answer.values.reserve(per.columns.size());
        for (int i = 0; i < per.columns.size(); ++i)
            answer.values.append(answer.found ? query.value(i) : Value());
        query.close();
        if (memoise && !key.isNull()) {
            per.answers.insert(key, answer);
            // Keys that hardly repeat: the kept answers only cost memory.
            if (++per.misses == kTrial && per.hits * 4 < kTrial) {
                per.memoise = false;
                per.answers = {};
            }
        }
        return take(lookup, per, answer, row);
    }

private:
    static constexpr int kTrial = 512;

    struct Answer {
        bool found = false;
        QList<Value> values;
    };
    struct PerLookup {
        std::unique_ptr<db::Query> query;
        QStringList columns;                // "<name>.<COLUMN>"
        QHash<QString, Answer> answers;     // by the parameter values
        bool memoise = true;
        int hits = 0;
        int misses = 0;
    };

    // The lookup's statement, prepared at its first use in the run.
    db::Query& prepared(const Lookup& lookup, PerLookup& per)
    {
        if (!per.query) {
            per.query = std::make_unique<db::Query>(m_connection);
            per.query->prepare(lookup.sql);
            for (int i = 0; i < per.query->columnCount(); ++i)
                per.columns.append(lookup.name + QLatin1Char('.') + per.query->column(i).name);
        }
        return *per.query;
    }

    static bool take(const Lookup& lookup, const PerLookup& per, const Answer& answer, Row& row)
    {
        for (int i = 0; i < per.columns.size(); ++i)
            row.set(per.columns[i], answer.found ? answer.values[i] : Value());
        row.set(lookup.name, Value(answer.found));
        return answer.found;
    }

    // The parameter values as one text, each with its kind; false for a
    // kind that is not kept by its text.
    static bool keyOf(const QList<Value>& params, QString& key)
    {
        key = QStringLiteral("");
        for (const Value& v : params) {
            if (v.kind() == Value::Kind::Bytes || v.kind() == Value::Kind::Float) {
                key = QString();
                return false;
            }
            key += QChar(u'0' + int(v.kind()));
            key += v.asText();
            key += QChar(0x1f);
        }
        return true;
    }

    db::Connection& m_connection;
    std::map<const Lookup*, PerLookup> m_lookups;
};

void logCheck(LayoutMachinery& m, const Check& check, const QString& description, const QString& howToFix, int row)
{
    m.addLogEntry(check.status, description, howToFix, row);
}

// The number the log gives a row: its own number within its query where the
// rows carry one (rows of several queries), else its place among them.
int loggedNumber(const Row& row)
{
    const int own = row.source().indexOf(LayoutMachinery::rowNumberColumn());
    if (own >= 0) {
        const Value& number = row.source().value(row.position(), own);
        if (!number.isNull())
            return int(number.asInt());
    }
    return row.recNo();
}

// Runs one check on the row; true when it failed.
bool runCheck(LayoutMachinery& m, const Check& check, const Row& row, const AppendedKeys& keys)
{
    const bool failed = check.when.isDuplicateCheck() ? keys.seen(&check, row) : check.when.test(row);
    if (failed)
        logCheck(m, check, check.description.render(row), check.howToFix.render(row),
                 check.at == At::NoRow ? 0 : loggedNumber(row));
    return failed;
}

// The record of one row: each column's value through its formatter, kept as
// the layout dataset keeps it, handed to the row as its outputs.
void buildRecord(const LayoutDescription& spec, Row& row)
{
    std::vector<Value> record;
    record.reserve(spec.columns.size());
    for (size_t i = 0; i < spec.columns.size(); ++i)
        record.push_back(storedColumnValue(spec, i, row));
    row.setOutputs(std::move(record));
}

enum class RowFate { Append, LeaveOut };

// The row's steps in order, then `checks`: everything that
// logs runs before the columns are assigned, so that a value the formatter
// cannot read never hides the row's entries.
RowFate runRowSteps(const LayoutDescription& spec, LayoutMachinery& m, Row& row, const AppendedKeys& keys,
                    RowLookups& lookups)
{
    bool skip = false;
    for (const Step& step : spec.steps) {
        if (const Check* check = step.check()) {
            skip = runCheck(m, *check, row, keys) && check->onFail == RowAction::Skip ? true : skip;
        } else if (const Derive* d = step.derive()) {
            row.set(d->name, d->compute(row));
        } else if (const Lookup* lookup = step.lookupQuery()) {
            if (!lookups.run(*lookup, row) && lookup->skipWhenMissing)
                return RowFate::LeaveOut;
        } else if (step.routineFn() && step.routineFn()(row) == RowAction::Skip) {
            return RowFate::LeaveOut;
        }
    }
    for (const Check& check : spec.checks)
        skip = runCheck(m, check, row, keys) && check.onFail == RowAction::Skip ? true : skip;
    return skip ? RowFate::LeaveOut : RowFate::Append;
}

} // namespace

void runLayout(const LayoutDescription& spec, LayoutMachinery& m)
{
    const RunContext& run = m.run();
    m.setLayoutFile(spec.fileName());
    m.setPrimaryKeyColumns(spec.primaryKey);

    // A layout without a source for this load type, or that does not serve
    // this run, is not produced: it only takes its progress step.
    const Source* source = spec.sourceFor(run);
    if (!source || (spec.serves && !spec.serves(run))) {
        m.skipLayout();
        return;
    }
    RunState state;
    if (spec.hooks.beforeBegin)
        spec.hooks.beforeBegin(m, state);
    if (!m.beginLayout())
        return;
    if (spec.stopAfterBegin && spec.stopAfterBegin(m, state)) {
        m.stopByDesign();
        return;
    }
    if (spec.hooks.beforeQuery)
        spec.hooks.beforeQuery(m, state);

    const std::vector<LayoutField> fields = spec.fields();
    LayoutDataset dataset(fields);
    const SourceRows* opened = nullptr;
    if (source->rows) {
        std::optional<SourceRows> rows = source->rows(m, state);
        if (!rows) {
            m.stopByDesign();
            return;
        }
        opened = &m.useRows(std::move(*rows), source->entityFilter, source->memo);
    } else {
        const QString sql = source->statement ? source->statement(run, state) : source->sql(run);
        opened = &m.openSource(sql, source->entityFilter, source->params ? source->params(run) : QList<Value>{});
    }
    const SourceRows& rows = *opened;
    StandardTables standard;
    standard.load(m, spec.standardFiles);
    if (spec.hooks.beforeLoop)
        spec.hooks.beforeLoop(m, rows);

    AppendedKeys keys(spec);
    RowLookups lookups(m.connection());
    int dropped = 0;
    if (rows.count() == 0 && spec.whenEmpty) {
        logCheck(m, *spec.whenEmpty, spec.whenEmpty->description.plain(), spec.whenEmpty->howToFix.plain(), 0);
    } else {
        if (spec.dropRepeatedKey)
            m.view().setDroppedRowsCaption(QString());
        while (!m.atEnd()) {
            Row row(m, spec, rows, m.currentRow(), &standard);
            row.setState(&state);
            if (spec.attachment) {
                const QString name = !spec.attachment->column.isEmpty()
                    ? row.text(spec.attachment->column).trimmed()
                    : spec.attachment->prefix + run.year + run.monthCode + QLatin1Char('_') + spec.attachment->number(row)
                        + QStringLiteral(".PDF");
                row.set(AttachmentFileName, name);
            }
            if (runRowSteps(spec, m, row, keys, lookups) == RowFate::LeaveOut) {
                m.nextRow();
                continue;
            }
            if (const int written = spec.dropRepeatedKey ? keys.recordOf(nullptr, row) : -1; written >= 0) {
                if (spec.dropRepeatedKey->merge && spec.dropRepeatedKey->merge(dataset, written, row)) {
                    m.nextRow();
                    continue;
                }
                ++dropped;
                m.view().setDroppedRowsCaption(QString::number(dropped) + spec.dropRepeatedKey->caption.render(row));
                if (spec.dropRepeatedKey->onDrop)
                    spec.dropRepeatedKey->onDrop(row);
                m.nextRow();
                continue;
            }

            buildRecord(spec, row);
            for (const Reference& ref : spec.references)
                if (ref.when.test(row))
                    m.checkForeignKey(ref.parent, ref.keyColumns, ref.values(row));

            keys.add(row, dataset.rowCount());   // before the outputs move into the dataset
            dataset.appendValues(row.takeOutputs());
            m.nextRow();
        }
    }

    for (const FinalCheck& check : spec.afterLoop) {
        if (check.when && check.when(state, run)) {
            m.addLogEntry(check.status, check.description, check.howToFix, check.at == At::NoRow ? 0 : m.rowNumber());
        }
    }
    if (spec.hooks.afterRows)
        spec.hooks.afterRows(m, state);
    if (spec.hooks.beforeClose)
        spec.hooks.beforeClose(m, dataset);
    if (!spec.saveOrder.isEmpty())
        dataset.sortBy(spec.saveOrder);
    m.closeLayout(dataset.rowCount(), dataset);
}

// ---------------------------------------------------------------- writing producers

WritingRun::WritingRun(LayoutMachinery& machinery)
    : m_machinery(machinery)
{
    m_machinery.connection().startTransaction();
    m_open = true;
}

WritingRun::~WritingRun()
{
    if (m_open) {
        try {
            m_machinery.connection().rollback();
        } catch (...) {
            // Nothing more can be done while the producer's error travels on.
        }
    }
}

bool WritingRun::close(int rowCount, LayoutDataset& dataset)
{
    const int before = m_machinery.filesWritten();
    m_machinery.closeLayout(rowCount, dataset);
    const bool written = m_machinery.filesWritten() > before;
    m_open = false;
    if (written)
        m_machinery.connection().commit();
    else
        m_machinery.connection().rollback();
    return written;
}

} // namespace gen
