#pragma once

#include "generator/LayoutMachinery.h"
#include "generator/RunContext.h"
#include "generator/SourceRows.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <any>
#include <map>

namespace gen {

struct LayoutDescription;

// The standard files a layout loads before its loop, searched by column.
class StandardTables {
public:
    void load(LayoutMachinery& machinery, const QStringList& names);
    // Throws when the file was not loaded.
    const SourceRows& table(const QString& name) const;
    // The first row (0-based) whose column shows the value as text; -1 when none.
    int find(const QString& name, const QString& column, const QString& value) const;

private:
    QHash<QString, SourceRows> m_tables;                        // upper-case name -> rows
    mutable QHash<QString, QHash<QString, int>> m_indexes;      // name + column -> text -> first row
};

// The key of one value of a RunState, of type T: declared once as a named
// constant next to the layouts that use it (in a header: `inline`, so that
// there is one key), and found by its identity, so that a misspelt key does
// not compile and the type comes with the key.
//
//     const StateKey<Decimal> ValueTotal;
template <typename T>
class StateKey {
public:
    constexpr StateKey() = default;
    StateKey(const StateKey&) = delete;
    StateKey& operator=(const StateKey&) = delete;
};

// What lives for one run of one layout: sums, flags, "seen" sets. The engine
// makes a new one for every run, so a description keeps no mutable state of
// its own. A value is created (T{}) on first use; a value not set reads as T{}.
//
//     r.state()[ValueTotal] += r.decimal("VALOR");
//     r.state()[SeenCodes].insert(r.text("CODIGO"));
class RunState {
public:
    template <typename T>
    T& operator[](const StateKey<T>& key)
    {
        std::any& slot = m_values[&key];
        if (!slot.has_value())
            slot = T{};
        return std::any_cast<T&>(slot);
    }
    template <typename T>
    T operator[](const StateKey<T>& key) const
    {
        const auto it = m_values.find(&key);
        return it == m_values.end() ? T{} : std::any_cast<const T&>(it->second);
    }

private:
    std::map<const void*, std::any> m_values;
};

// One source row while a producer builds its record: the source values, the
// values derived for the row, and (once computed) the texts of the layout's
// columns. Conditions, texts and column values of a LayoutDescription read it; the
// derivation steps and hooks may also log through it and use the machinery.
//
// Names:
//  - source columns are found without regard to case ("ORG_CODIGO");
//  - derived values under the exact name they were given ("VarLeiNumero");
//  - layout columns by `out` ("ORG_Codigo"), as the file will hold them.
class Row {
public:
    Row(LayoutMachinery& machinery, const LayoutDescription& spec, const SourceRows& source, int index,
        const StandardTables* standard = nullptr);

    const RunContext& run() const { return m_machinery.run(); }
    LayoutMachinery& machinery() const { return m_machinery; }
    const LayoutDescription& spec() const { return m_spec; }
    // The row's number in the source (1-based, in the filtered view): the
    // number the log shows.
    int recNo() const { return m_index + 1; }
    // The rows the row is one of and its place among them (0-based, in the
    // filtered view): a step may read the rows ahead of it.
    const SourceRows& source() const { return m_source; }
    int position() const { return m_index; }

    // ---- source values
    bool has(const QString& column) const { return m_source.indexOf(column) >= 0; }
    const Value& value(const QString& column) const;   // throws when the column is missing
    // As the value shows as text (dd/mm/yyyy, decimal comma, CHAR blanks
    // kept), and as the court file will hold it: the characters XML does not
    // allow, which the file leaves out, are left out here too, so that every
    // check of emptiness or size sees the value that will be written.
    QString text(const QString& column) const;
    bool isEmpty(const QString& column) const { return text(column).isEmpty(); }
    Decimal decimal(const QString& column) const { return value(column).asDecimal(); }
    QDate date(const QString& column) const { return value(column).asDate(); }
    qint64 integer(const QString& column) const { return value(column).asInt(); }

    // ---- derived values
    void set(const QString& name, const Value& value);
    bool hasDerived(const QString& name) const { return findDerived(name) != nullptr; }
    const Value& derived(const QString& name) const;   // throws when missing
    QString derivedText(const QString& name) const;   // as `text`: as the file would hold it
    // The row's attachment name (the layout's `attachment`, AttachmentFileName);
    // empty when the layout names none.
    QString attachmentName() const;
    // The row's CPF or CNPJ, masked (PersonIdentifier); empty when the layout
    // derives none.
    QString personIdentifier() const;

    // ---- layout columns (after they are computed)
    // Before the record is built, the column is computed on demand (checks run
    // before the columns are assigned).
    QString out(const QString& column) const;           // throws when missing
    QString outAt(size_t index) const;                  // the layout's column `index`
    // The columns' values as the layout dataset keeps them, once computed;
    // taken back to be appended.
    void setOutputs(std::vector<Value> values) { m_outputs = std::move(values); }
    std::vector<Value> takeOutputs() { return std::move(m_outputs); }

    // Any name: a derived value, else a source column, else (with a leading
    // "@") a layout column. The texts of checks use it for their placeholders.
    QString lookup(const QString& name) const;

    // ---- standard files of the layout
    const SourceRows& standard(const QString& name) const;
    bool standardHas(const QString& name, const QString& column, const QString& value) const
    {
        return standardFind(name, column, value) >= 0;
    }
    int standardFind(const QString& name, const QString& column, const QString& value) const;

    // ---- the layout's run state (RunState)
    void setState(RunState* state) { m_state = state; }
    RunState& state() const;                            // throws when the row has none

    // ---- logging with the row's number
    void error(const QString& description, const QString& howToFix) const;
    void warning(const QString& description, const QString& howToFix) const;

private:
    LayoutMachinery& m_machinery;
    const LayoutDescription& m_spec;
    const SourceRows& m_source;
    int m_index;
    const StandardTables* m_standard;
    RunState* m_state = nullptr;
    // A row derives a handful of values: a list searched in order costs less
    // than a hash table built for every row.
    std::vector<std::pair<QString, Value>> m_derived;
    const Value* findDerived(const QString& name) const;
    std::vector<Value> m_outputs;
};

} // namespace gen
