/*
 * Implements the row-level helpers that producers use. StandardTables loads named standard files
 * through the machinery and answers "first row whose column shows this text" from indexes it
 * builds on first use. Row resolves a name against the source columns, the values derived for the
 * row, or the layout's column texts, and passes errors and warnings to the machinery with the
 * row's logged number. A missing column, derived value or standard file raises std::logic_error
 * naming the layout.
 */
#include "generator/LayoutRow.h"

#include "generator/DerivedNames.h"
#include "generator/LayoutDescription.h"
#include "platform/data/Packet.h"

#include <stdexcept>

namespace gen {

namespace {

// The number the log gives a row: its own number within its query where
// the rows carry one (rows of several queries), else its place among them.
int loggedNumber(const SourceRows& rows, int index)
{
    // A non-null own number wins. For example, a row at index 4 whose NUMERO_REGISTRO is 2 is
    // logged as 2. Without that column, or when the value is null, the same row is logged as 5.
    const int own = rows.indexOf(LayoutMachinery::rowNumberColumn());
    if (own >= 0) {
        const Value& number = rows.value(index, own);
        if (!number.isNull())
            return int(number.asInt());
    }
    return index + 1;
}


[[noreturn]] void missing(const LayoutDescription& spec, const char* what, const QString& name)
{
    throw std::logic_error(QStringLiteral("%1: %2 '%3' not found").arg(spec.name, QLatin1String(what), name).toStdString());
}

} // namespace

// ---------------------------------------------------------------- standard files

void StandardTables::load(LayoutMachinery& machinery, const QStringList& names)
{
    // Both maps are cleared, so a reload never answers from indexes built over the previous rows;
    // tables are keyed upper-case so that `table` ignores case.
    m_tables.clear();
    m_indexes.clear();
    for (const QString& name : names)
        m_tables.insert(name.toUpper(), machinery.standardFile(name));
}

const SourceRows& StandardTables::table(const QString& name) const
{
    const auto it = m_tables.find(name.toUpper());
    if (it == m_tables.end())
        throw std::logic_error(("standard file '" + name + "' was not loaded").toStdString());
    return *it;
}

int StandardTables::find(const QString& name, const QString& column, const QString& value) const
{
    const SourceRows& rows = table(name);
    // The unit separator keeps name and column apart in the key, so different name/column splits
    // cannot produce the same key.
    const QString key = name.toUpper() + QChar(0x1F) + column.toUpper();
    auto it = m_indexes.find(key);
    if (it == m_indexes.end()) {
        const int c = rows.requireIndex(column);
        // The first row of each text.
        QHash<QString, int> first;
        first.reserve(rows.count());
        // Walking from the last row back, an earlier row overwrites a later one of the same text,
        // so the map keeps the first. For example, if rows 1 and 3 both show "A", "A" maps to 1.
        for (int r = rows.count() - 1; r >= 0; --r)
            first.insert(sourceText(rows.value(r, c)), r);
        it = m_indexes.insert(key, std::move(first));
    }
    // The index is built once per name and column and reused by later calls; a text no row shows
    // gives -1.
    return it->value(value, -1);
}

// ---------------------------------------------------------------- row

Row::Row(LayoutMachinery& machinery, const LayoutDescription& spec, const SourceRows& source, int index,
         const StandardTables* standard)
    : m_machinery(machinery)
    , m_spec(spec)
    , m_source(source)
    , m_index(index)
    , m_standard(standard)
{
    m_derived.reserve(16);
}

const Value& Row::value(const QString& column) const
{
    const int c = m_source.indexOf(column);
    // Derived values are consulted only when the source lacks the column, so a derived value named
    // like a source column is never reached here.
    if (c < 0) {
        // A lookup's result ("PLANO.CONPLA_TCE") reads like a source column.
        if (const Value* v = findDerived(column))
            return *v;
        missing(m_spec, "source column", column);
    }
    return m_source.value(m_index, c);
}

QString Row::text(const QString& column) const
{
    return data::textAsWritten(sourceText(value(column)));
}

QString Row::derivedText(const QString& name) const
{
    return data::textAsWritten(sourceText(derived(name)));
}

QString Row::attachmentName() const
{
    const Value* name = findDerived(AttachmentFileName);
    return name ? name->asText() : QString();
}

QString Row::personIdentifier() const
{
    const Value* identifier = findDerived(PersonIdentifier);
    return identifier ? identifier->asText() : QString();
}

const Value& Row::derived(const QString& name) const
{
    const Value* v = findDerived(name);
    if (!v)
        missing(m_spec, "derived value", name);
    return *v;
}

void Row::set(const QString& name, const Value& value)
{
    // An existing entry of exactly that name is replaced rather than added again, which keeps
    // every name unique in the list.
    for (auto& [derivedName, derivedValue] : m_derived) {
        if (derivedName == name) {
            derivedValue = value;
            return;
        }
    }
    m_derived.emplace_back(name, value);
}

const Value* Row::findDerived(const QString& name) const
{
    for (const auto& [derivedName, derivedValue] : m_derived)
        if (derivedName == name)
            return &derivedValue;
    return nullptr;
}

QString Row::out(const QString& column) const
{
    for (size_t i = 0; i < m_spec.columns.size(); ++i) {
        if (m_spec.columns[i].name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // While outputs are not yet set, the first matching column is computed on demand; once
        // they are set, a match beyond their size is skipped and the next match is tried.
        if (i < m_outputs.size() || m_outputs.empty())
            return outAt(i);
    }
    missing(m_spec, "layout column", column);
}

QString Row::outAt(size_t index) const
{
    // As the file will hold it (see `text`).
    if (index < m_outputs.size())
        return data::textAsWritten(storedText(m_outputs[index]));
    return data::textAsWritten(storedColumnText(m_spec, index, *this));
}

RunState& Row::state() const
{
    if (!m_state)
        throw std::logic_error((m_spec.name + ": the row has no run state").toStdString());
    return *m_state;
}

QString Row::lookup(const QString& name) const
{
    // The "@" prefix selects a layout column; a derived value otherwise shadows a source column of
    // the same name.
    if (name.startsWith(QLatin1Char('@')))
        return out(name.mid(1));
    if (const Value* v = findDerived(name))
        return data::textAsWritten(sourceText(*v));
    return text(name);
}

const SourceRows& Row::standard(const QString& name) const
{
    if (!m_standard)
        missing(m_spec, "standard file", name);
    return m_standard->table(name);
}

int Row::standardFind(const QString& name, const QString& column, const QString& value) const
{
    if (!m_standard)
        missing(m_spec, "standard file", name);
    return m_standard->find(name, column, value);
}

void Row::error(const QString& description, const QString& howToFix) const
{
    // The number logged may differ from `recNo` when the rows carry their own number per query.
    m_machinery.logError(description, howToFix, loggedNumber(m_source, m_index));
}

void Row::warning(const QString& description, const QString& howToFix) const
{
    m_machinery.logWarning(description, howToFix, loggedNumber(m_source, m_index));
}

} // namespace gen
