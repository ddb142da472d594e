#include "generator/ProducerEngine.h"

#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"

#include <QSet>

namespace gen {

namespace {

// The state of the duplicate checks of one layout: the keys of the rows
// appended so far, per check.
class DuplicateKeys {
public:
    explicit DuplicateKeys(const LayoutDescription& spec)
        : m_seen(spec.checks.size())
        , m_columns(spec.checks.size())
    {
        for (size_t i = 0; i < spec.checks.size(); ++i) {
            const Condition& when = spec.checks[i].when;
            if (!when.isDuplicateCheck())
                continue;
            for (const QString& name : when.duplicateColumns()) {
                int found = -1;
                for (size_t c = 0; c < spec.columns.size(); ++c)
                    if (spec.columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                        found = int(c);
                if (found < 0)
                    throw std::logic_error((spec.name + ": duplicate check on unknown column " + name).toStdString());
                m_columns[i].push_back(found);
            }
        }
    }

    bool seen(size_t check, const QStringList& texts) const { return m_seen[check].contains(key(check, texts)); }

    void add(const QStringList& texts)
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (!m_columns[i].empty())
                m_seen[i].insert(key(i, texts));
    }

private:
    QStringList key(size_t check, const QStringList& texts) const
    {
        QStringList k;
        for (int c : m_columns[check])
            k.append(texts[c]);
        return k;
    }

    std::vector<QSet<QStringList>> m_seen;
    std::vector<std::vector<int>> m_columns;
};

void logCheck(LayoutMachinery& m, const Check& check, const QString& description, const QString& howToFix, int row)
{
    m.Advertencia = check.status == LogStatus::Warning;
    m.Log(description, howToFix, row);
}

// The record of one row: each column's value through its formatter, kept as
// the layout dataset keeps it.
std::vector<Value> buildRecord(const LayoutDescription& spec, const std::vector<LayoutField>& fields, Row& row)
{
    std::vector<Value> record;
    record.reserve(spec.columns.size());
    QStringList texts;
    texts.reserve(int(spec.columns.size()));
    for (size_t i = 0; i < spec.columns.size(); ++i) {
        const Column& column = spec.columns[i];
        const Value value = column.value ? column.value(row) : Value();
        const QString text = column.format.kind
            ? formatValue(*column.format.kind, value, column.format.width, ColumnRef{spec.name, column.name})
            : sourceText(value);
        Value stored = LayoutDataset::storedValue(fields[i], text);
        texts.append(stored.isNull() ? QString()
                                     : stored.kind() == Value::Kind::Int ? QString::number(stored.asInt())
                                                                         : stored.asText());
        record.push_back(std::move(stored));
    }
    row.setOutputs(std::move(texts));
    return record;
}

} // namespace

void runLayout(const LayoutDescription& spec, LayoutMachinery& m)
{
    const RunContext& run = m.run();
    m.setArqXML(spec.fileName());
    m.setVarChavePrimaria(spec.primaryKey);

    // A layout without a source for this load type, or that does not serve
    // this run, is not produced: it only takes its progress step.
    const Source* source = spec.sourceFor(run);
    if (!source || (spec.serves && !spec.serves(run))) {
        m.ProcedureVazia();
        return;
    }
    if (!m.CRIAR_ARQ())
        return;

    const std::vector<LayoutField> fields = spec.fields();
    LayoutDataset dataset(fields);
    const SourceRows& rows = m.SQL(source->sql(run), source->entityFilter);
    StandardTables standard;
    standard.load(m, spec.standardFiles);
    if (spec.hooks.beforeLoop)
        spec.hooks.beforeLoop(m, rows);

    DuplicateKeys duplicates(spec);
    if (rows.count() == 0 && spec.whenEmpty) {
        logCheck(m, *spec.whenEmpty, spec.whenEmpty->description.plain(), spec.whenEmpty->howToFix.plain(), 0);
    } else {
        while (!m.Eof()) {
            Row row(m, spec, rows, m.currentRow(), &standard);
            if (spec.attachment) {
                const QString name = spec.attachment->prefix + run.Ano + run.Mes + QLatin1Char('_')
                    + spec.attachment->number(row) + QStringLiteral(".PDF");
                m.vars().VarArqPDF = name;
                row.set(QStringLiteral("VarArqPDF"), name);
            }
            for (const Derive& d : spec.derive)
                row.set(d.name, d.compute(row));
            if (spec.hooks.deriveRow && spec.hooks.deriveRow(row) == RowAction::Skip) {
                m.Incrementar();
                continue;
            }

            std::vector<Value> record = buildRecord(spec, fields, row);
            bool skip = false;
            for (size_t i = 0; i < spec.checks.size(); ++i) {
                const Check& check = spec.checks[i];
                const bool failed = check.when.isDuplicateCheck() ? duplicates.seen(i, row.outputs())
                                                                  : check.when.test(row);
                if (failed) {
                    logCheck(m, check, check.description.render(row), check.howToFix.render(row),
                             check.at == At::NoRow ? 0 : row.recNo());
                    skip = skip || check.onFail == RowAction::Skip;
                }
            }
            if (skip) {
                m.Incrementar();
                continue;
            }
            for (const Reference& ref : spec.references)
                if (ref.when.test(row))
                    m.ValidaChaveEstrangeira(ref.parent, ref.keyColumns, ref.values(row));

            dataset.appendValues(std::move(record));
            duplicates.add(row.outputs());
            m.Incrementar();
        }
    }

    if (spec.hooks.beforeClose)
        spec.hooks.beforeClose(m, dataset);
    m.Fecha_arq(dataset.rowCount(), dataset);
    if (spec.hooks.afterClose)
        spec.hooks.afterClose(m, dataset);
}

} // namespace gen
