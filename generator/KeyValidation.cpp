/*
 * Builds the log texts of the key checks and runs two of them. `findDuplicates` reports every
 * dataset row whose key columns repeat another row's. ParentKeyCache answers whether a child's key
 * values exist in a parent file: it reads each parent file once through its reader and keeps, per
 * file and column list, the key tuples and which columns are integers. `contains` normalises the
 * probe the same way, and `forget` drops a file and every key set built from it.
 */
#include "generator/KeyValidation.h"

#include "generator/MissingField.h"

#include <stdexcept>

namespace gen::keys {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString sqlQuoted(QString text)
{
    // Single quotes are doubled as in SQL literals: d'agua becomes 'd''agua'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

std::vector<int> columnIndexes(const LayoutDataset& dataset, const QStringList& keyColumns)
{
    std::vector<int> columns;
    columns.reserve(keyColumns.size());
    for (const QString& name : keyColumns) {
        const int i = dataset.indexOf(name);
        // A key column absent from the dataset is not skipped; throwMissingField reports it by
        // name.
        if (i < 0)
            throwMissingField(name);
        columns.push_back(i);
    }
    return columns;
}

// An integer column's text as the column compares it: a number when it reads
// as one, else the text itself (which then matches nothing).
QString integerKey(const QString& text)
{
    // Blank text gives an empty key, and " 007 " reads as 7 and becomes "7". Text that is not a
    // number keeps a leading control character, so it never equals a text QString::number yields.
    if (text.trimmed().isEmpty())
        return {};
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("\x01") + text;
}

} // namespace

QString duplicateDescription(const QString& filter)
{
    return QStringLiteral("Registro Duplicado. Resultado => ") + quoted(filter) + QLatin1Char(')');
}

QString missingParentDescription(const QString& parent, const QString& childFile)
{
    return QStringLiteral("Arquivo XML ") + quoted(parent)
        + QStringLiteral(" não encontrado e é necessário para validar a integridade dos dados deste XML Filho ")
        + quoted(childFile);
}

QString missingKeyDescription(const QString& childFile, const QString& parent, const QStringList& keyColumns,
                              const QStringList& values)
{
    return QStringLiteral("Advertência de Integridade Referencial - Lançamento feito no XML ") + quoted(childFile)
        + QStringLiteral(" não encontrado no XML Pai ") + quoted(parent) + QStringLiteral(". Campos: ")
        + quoted(keyColumns.join(QLatin1Char(';'))) + QStringLiteral(" - Resultado Procurado: ")
        + quoted(values.join(QLatin1Char(';')));
}

QStringList splitKeyList(const QString& keyList)
{
    QStringList names;
    for (const QString& part : keyList.split(QLatin1Char(';')))
        if (!part.isEmpty())
            names.append(part);
    return names;
}

std::vector<DuplicateFinding> findDuplicates(const LayoutDataset& dataset, const QStringList& keyColumns)
{
    std::vector<DuplicateFinding> findings;
    // With no key columns there is nothing to repeat, so the dataset is not read at all.
    if (keyColumns.isEmpty())
        return findings;
    const std::vector<int> columns = columnIndexes(dataset, keyColumns);

    std::vector<QStringList> keys(dataset.rowCount());
    QHash<QStringList, int> groupSize;
    for (int r = 0; r < dataset.rowCount(); ++r) {
        QStringList& key = keys[r];
        key.reserve(int(columns.size()));
        for (int c : columns)
            key.append(dataset.text(r, c));
        // The first pass counts each tuple exactly as the dataset's texts give it, so values that
        // differ only in spaces or case stay distinct.
        ++groupSize[key];
    }
    for (int r = 0; r < dataset.rowCount(); ++r) {
        // Every member of a repeated group is reported, the first one included: if rows 0 and 2
        // share a key, the findings name rows 1 and 3, since reported numbers start at 1.
        if (groupSize.value(keys[r]) < 2)
            continue;
        QStringList parts;
        for (int k = 0; k < keyColumns.size(); ++k)
            parts.append(keyColumns[k] + QStringLiteral(" = ") + sqlQuoted(keys[r][k]));
        findings.push_back({r + 1, duplicateDescription(parts.join(QStringLiteral(" and ")))});
    }
    return findings;
}

ParentKeyCache::ParentKeyCache(Reader reader)
    : m_reader(std::move(reader))
{
}

ParentKeyCache::KeySet& ParentKeyCache::load(const QString& path, const QStringList& keyColumns)
{
    // The same file checked on two column lists gets two key sets, each under its own cache key.
    const QString setKey = path + QChar(0x1F) + keyColumns.join(QChar(0x1F));
    auto it = m_sets.find(setKey);
    if (it != m_sets.end())
        return *it;

    // All key sets of a path share its parsed rows, so a second column list does not read the file
    // again.
    std::shared_ptr<SourceRows> records = m_files.value(path);
    if (!records) {
        records = std::make_shared<SourceRows>(m_reader(path));
        m_files.insert(path, records);
    }
    std::vector<int> columns;
    for (const QString& name : keyColumns)
        columns.push_back(records->requireIndex(name));

    // Integer columns (their values compare as numbers) are those whose values are integers.
    KeySet set;
    // A column counts as integer when any parent row holds an Int in it; `contains` then passes
    // that column's probe values through integerKey.
    set.integer.assign(columns.size(), false);
    for (int r = 0; r < records->count(); ++r)
        for (size_t k = 0; k < columns.size(); ++k)
            if (records->value(r, columns[k]).kind() == Value::Kind::Int)
                set.integer[k] = true;
    set.tuples.reserve(records->count());
    for (int r = 0; r < records->count(); ++r) {
        QStringList tuple;
        tuple.reserve(int(columns.size()));
        for (int c : columns)
            tuple.append(sourceText(records->value(r, c)));
        set.tuples.insert(tuple);
    }
    return *m_sets.insert(setKey, std::move(set));
}

bool ParentKeyCache::contains(const QString& path, const QStringList& keyColumns, const QStringList& values)
{
    // Values pair with columns by position, so a count that differs throws instead of probing a
    // misaligned tuple.
    if (values.size() != keyColumns.size())
        throw std::logic_error("referential check: the number of values differs from the number of key columns");
    const KeySet& set = load(path, keyColumns);
    QStringList probe = values;
    for (int i = 0; i < probe.size(); ++i)
        if (set.integer[i])
            probe[i] = integerKey(probe[i]);
    return set.tuples.contains(probe);
}

void ParentKeyCache::forget(const QString& path)
{
    m_files.remove(path);
    // The prefix ends in the separator, so forgetting "A.XML" leaves the sets of "A.XML2" in
    // place.
    const QString prefix = path + QChar(0x1F);
    for (auto it = m_sets.begin(); it != m_sets.end();) {
        if (it.key().startsWith(prefix))
            it = m_sets.erase(it);
        else
            ++it;
    }
}

} // namespace gen::keys
