/*
 * Implements the building blocks layout descriptions are written with: load-type sets, column
 * value functions, templated log texts, row conditions, steps, the NOTAS attachment copy and the
 * reference and attachment-name helpers. Most helpers return lambdas that capture their arguments
 * by value and read the Row only when called for a row, so nothing is evaluated when a description
 * is built. storedColumnValue chains a column's value function, its formatter and the dataset's
 * storage rules, so a check and the append see the same stored value. A duplicateOf condition
 * carries only column names and no test, so its test() is false and the combining operators refuse
 * it.
 */
#include "generator/LayoutDescription.h"

#include "core/FileRoutines.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDataset.h"
#include "generator/LayoutMachinery.h"
#include "platform/os/FileErrorText.h"
#include "platform/os/FileLookup.h"

#include <QDir>
#include <QFileInfo>

namespace gen {

// ---------------------------------------------------------------- load types

LoadSet::LoadSet(std::initializer_list<LoadType> loads)
{
    // Each load type sets the bit at its index (a type of index 2 sets 4); an empty list leaves
    // m_bits at 0, which contains() reads as every load type.
    for (LoadType t : loads)
        m_bits |= 1u << loadTypeIndex(t);
}

const Source* LayoutDescription::sourceFor(const RunContext& run) const
{
    // Sources are tried in declaration order and the first whose set contains the run's load wins,
    // so a source with an empty set placed first serves every load type.
    for (const Source& source : sources)
        if (source.loads.contains(run.load))
            return &source;
    return nullptr;
}

std::vector<LayoutField> LayoutDescription::fields() const
{
    std::vector<LayoutField> out;
    out.reserve(columns.size());
    for (const Column& c : columns)
        out.push_back({c.name, c.type.kind, c.type.size});
    return out;
}

// Delegates with the default formatter of the column's type: asText of its size for a text column,
// asInteger for an integer column.
Column::Column(QString name, ColumnType type, ValueFn value)
    : Column(std::move(name), type, type.kind == LayoutField::Kind::Text ? asText(type.size) : asInteger(),
             std::move(value))
{
}

Value storedColumnValue(const LayoutDescription& spec, size_t index, const Row& row)
{
    const Column& column = spec.columns[index];
    // A column without a value function yields a null Value.
    const Value value = column.value ? column.value(row) : Value();
    // With a formatter kind, formatValue gets the width and a reference naming layout and column;
    // with raw() the value's plain source text is used. storedValue then cuts texts to the size or
    // reads integers, throwing std::runtime_error on a non-integer text.
    const QString text = column.format.kind
        ? formatValue(*column.format.kind, value, column.format.width, ColumnRef{spec.name, column.name})
        : sourceText(value);
    const LayoutField field{column.name, column.type.kind, column.type.size};
    return LayoutDataset::storedValue(field, text);
}

QString storedColumnText(const LayoutDescription& spec, size_t index, const Row& row)
{
    return storedText(storedColumnValue(spec, index, row));
}

QString storedText(const Value& stored)
{
    // Null gives an empty text, an Int its decimal digits, anything else its text.
    return stored.isNull() ? QString()
                           : stored.kind() == Value::Kind::Int ? QString::number(stored.asInt()) : stored.asText();
}

// ---------------------------------------------------------------- sources and steps

RowsFn sidePacket(std::function<QString(const RunContext&)> path, Check whenMissing)
{
    return [path = std::move(path), whenMissing = std::move(whenMissing)](
               LayoutMachinery& m, RunState&) -> std::optional<SourceRows> {
        const QString file = path(m.run());
        const QFileInfo info(file);
        const QString found = findFileCaseInsensitive(info.absolutePath() + QLatin1Char('/'), info.fileName());
        // An empty result means no file was found: the whenMissing check is logged with row 0 and
        // nullopt stops the layout. Its texts go through plain(), which throws if they name
        // placeholders.
        if (found.isEmpty()) {
            m.addLogEntry(whenMissing.status, whenMissing.description.plain(), whenMissing.howToFix.plain(), 0);
            return std::nullopt;
        }
        return m.readPacket(found);
    };
}

// A Step holds exactly one part; shared pointers to const let copies of a Step share it. The
// private default constructor lets lookup and routine fill a single member.
Step::Step(Check check) : m_check(std::make_shared<const Check>(std::move(check))) {}

Step::Step(Derive derive) : m_derive(std::make_shared<const Derive>(std::move(derive))) {}

Step Step::lookup(Lookup lookup)
{
    Step s;
    s.m_lookup = std::make_shared<const Lookup>(std::move(lookup));
    return s;
}

Step Step::routine(std::function<RowAction(Row&)> routine)
{
    Step s;
    s.m_routine = std::move(routine);
    return s;
}

// ---------------------------------------------------------------- values

ValueFn col(const QString& column)
{
    return [column](const Row& r) { return r.value(column); };
}

ValueFn zero(const QString& column, int digits)
{
    // strZero pads or cuts the column's text to `digits`; the result is a text Value.
    return [column, digits](const Row& r) { return Value(strZero(digits, r.text(column))); };
}

ValueFn constant(const QString& text)
{
    return [text](const Row&) { return Value(text); };
}

ValueFn derived(const QString& name)
{
    return [name](const Row& r) { return r.derived(name); };
}

ValueFn attachment()
{
    return [](const Row& r) { return Value(r.attachmentName()); };
}

// ---------------------------------------------------------------- texts

Text::Text(const QString& templ)
{
    // Splits the template into literal and name pieces: "Orgão:{ORG_CODIGO})" gives "Orgão:", the
    // name ORG_CODIGO, then ")".
    qsizetype i = 0;
    while (i < templ.size()) {
        const qsizetype open = templ.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : templ.indexOf(QLatin1Char('}'), open + 1);
        // A "{" without a later "}" leaves the rest, brace included, as literal text.
        if (open < 0 || close < 0) {
            m_pieces.push_back({false, templ.mid(i)});
            break;
        }
        if (open > i)
            m_pieces.push_back({false, templ.mid(i, open - i)});
        // "{}" yields a name piece with an empty name.
        m_pieces.push_back({true, templ.mid(open + 1, close - open - 1)});
        i = close + 1;
    }
}

QString Text::render(const Row& row) const
{
    // A function text ignores the pieces.
    if (m_fn)
        return m_fn(row);
    QString out;
    for (const Piece& p : m_pieces)
        out += p.name ? row.lookup(p.text) : p.text;
    return out;
}

QString Text::plain() const
{
    // plain() serves entries that concern no row, so any dependence on a row is a logic_error.
    if (m_fn)
        throw std::logic_error("a text computed from a row was used where no row is concerned");
    QString out;
    for (const Piece& p : m_pieces) {
        if (p.name)
            throw std::logic_error(("placeholder {" + p.text + "} used where no row is concerned").toStdString());
        out += p.text;
    }
    return out;
}

// ---------------------------------------------------------------- conditions

Condition Condition::duplicateOf(QStringList layoutColumns)
{
    Condition c;
    c.m_duplicateColumns = std::move(layoutColumns);
    return c;
}

Condition operator!(const Condition& c)
{
    // A duplicate check has no test of its own; wrapping it would drop its columns.
    if (c.isDuplicateCheck())
        throw std::logic_error("a duplicate check cannot be combined");
    return Condition([c](const Row& r) { return !c.test(r); });
}

Condition operator&&(const Condition& a, const Condition& b)
{
    if (a.isDuplicateCheck() || b.isDuplicateCheck())
        throw std::logic_error("a duplicate check cannot be combined");
    return Condition([a, b](const Row& r) { return a.test(r) && b.test(r); });
}

Condition operator||(const Condition& a, const Condition& b)
{
    if (a.isDuplicateCheck() || b.isDuplicateCheck())
        throw std::logic_error("a duplicate check cannot be combined");
    return Condition([a, b](const Row& r) { return a.test(r) || b.test(r); });
}

Condition always()
{
    return Condition([](const Row&) { return true; });
}

Condition isEmpty(const QString& column)
{
    return Condition([column](const Row& r) { return r.text(column).isEmpty(); });
}

Condition isBlank(const QString& column)
{
    return Condition([column](const Row& r) { return isEmptyOrBlank(r.text(column)); });
}

Condition longerThan(const QString& column, int characters)
{
    return Condition([column, characters](const Row& r) { return r.text(column).size() > characters; });
}

Condition equals(const QString& column, const QString& text)
{
    return Condition([column, text](const Row& r) { return r.text(column) == text; });
}

Condition attachmentNameStartsWith(const QString& prefix)
{
    // An empty prefix holds for every row; "CONTAC" holds for "CONTAC_1.PDF".
    return Condition([prefix](const Row& r) { return r.attachmentName().left(prefix.size()) == prefix; });
}

QString notesPath(const RunContext& run, const QString& fileName)
{
    const QString folder = QDir(run.dataFolder).filePath(QStringLiteral("NOTAS")) + QLatin1Char('/');
    const QString found = findFileCaseInsensitive(folder, fileName);
    // When nothing is found the path under NOTAS is still returned, so texts can show where it was
    // looked for.
    return found.isEmpty() ? folder + fileName : found;
}

Derive copyFromNotes(const QString& name, Condition when, bool onlyWhenMissing, QString howToFixFailedCopy)
{
    return {name, [name, when = std::move(when), onlyWhenMissing, howToFixFailedCopy](Row& r) -> Value {
                const QString file = r.attachmentName();
                const QString source = notesPath(r.run(), file);
                // Set before any early return, so "{<name>.Caminho}" is available even when
                // nothing is copied.
                r.set(name + QStringLiteral(".Caminho"), Value(source));
                // An empty attachment name or a failing condition gives a null value and no copy.
                if (file.isEmpty() || !when.test(r))
                    return Value();
                r.machinery().attachmentOfLayout(file);
                // With onlyWhenMissing an existing file gives true without a copy and without
                // addedToOutputFolder.
                if (onlyWhenMissing && r.machinery().attachmentExists(file))
                    return Value(true);
                // False only when the NOTAS file is absent, which the family's check after this
                // step tests.
                if (!QFileInfo::exists(source))
                    return Value(false);
                // Copied as an atomic file over a file of that name: a failed
                // copy leaves the old file whole and is an error of the layout,
                // with the system's reason. The copy of an earlier run that is
                // still the same is left as it is: a rerun of the month does not
                // write every attachment again.
                const QString target = r.run().outputFolder() + file;
                // An identical target is not rewritten, yet is still reported as added to the
                // output folder.
                if (!sameContent(source, target)) {
                    if (const FileOutcome copied = copyOrMoveFile(source, target, false); !copied) {
                        // A failed copy logs an error naming the source, target and reason, and
                        // gives a null value; the row continues.
                        r.error(fileFailureMessage(QStringLiteral("copiar"), source, target, copied.reason()),
                                howToFixFailedCopy);
                        return Value();
                    }
                }
                r.machinery().addedToOutputFolder(file);
                return Value(true);
            }};
}

Condition attachmentMissing()
{
    return Condition([](const Row& r) { return !r.machinery().attachmentExists(r.attachmentName()); });
}

// ---------------------------------------------------------------- references and attachments

std::function<QStringList(const Row&)> outputs(QStringList layoutColumns)
{
    // Values come in the order of the given columns, as the file holds them.
    return [layoutColumns](const Row& r) {
        QStringList values;
        values.reserve(layoutColumns.size());
        for (const QString& c : layoutColumns)
            values.append(r.out(c));
        return values;
    };
}

std::function<QString(const Row&)> byRecNo()
{
    // The row number zero-padded to five digits.
    return [](const Row& r) { return intZero(5, r.recNo()); };
}

std::function<QString(const Row&)> byColumn(const QString& column)
{
    // The column's text through strZero to five characters.
    return [column](const Row& r) { return strZero(5, r.text(column)); };
}

} // namespace gen
