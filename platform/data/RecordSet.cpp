/*
 * Keeps rows in memory, each row's non-lookup values encoded into one byte blob in an arena and
 * addressed by slot. m_slotOf maps a field to its slot, or to -1 for a lookup field, whose value
 * is fetched through its lookup definition. A view of store indexes holds the rows that pass the
 * filter, in index order; with neither filter nor order, m_identity makes view positions equal
 * store indexes. Edits go through a buffer of values that post encodes and places, updating the
 * view and emitting row signals. Row status, original blob, sequence and deleted rows form the
 * change log that StoreAccess hands to Provider.
 */
#include "platform/data/RecordSet.h"

#include "platform/data/DataError.h"
#include "platform/data/DeletionOrder.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/KeyCache.h"
#include "platform/data/StoreAccess.h"
#include "platform/data/RowBlob.h"

#include "platform/text/CodePoint.h"
#include "platform/text/Cp1252.h"

#include <QSet>
#include <algorithm>

namespace data {

QString unencodableTextMessage(const QString& field, const QString& character)
{
    const QList<uint> codes = character.toUcs4();
    // The name of the first code point is added in parentheses; an empty character adds nothing.
    const QString code = codes.isEmpty() ? QString() : QStringLiteral(" (") + codepoint::name(codes.first()) + QLatin1Char(')');
    return QStringLiteral("O campo ") + field + QStringLiteral(" contém o caractere \"") + character + QLatin1Char('"')
        + code
        + QStringLiteral(", que o Banco de Dados não consegue gravar.\r"
                         "Retire ou substitua este caractere e grave novamente.");
}

QString requiredColumnMessage(const QString& column)
{
    return QStringLiteral("O Campo %1 deve ser preenchido!!").arg(column);
}

// firstUnencodable gives the position of the first character outside Windows-1252, or a negative
// number when there is none. A surrogate pair is reported as one character, so a character outside
// the 16-bit range is named whole.
void refuseUnencodableText(const QString& column, const QString& text)
{
    const qsizetype at = cp1252::firstUnencodable(text);
    if (at < 0) return;
    QString character(text[at]);
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        character += text[at + 1];
    throw UnencodableText(column, character, unencodableTextMessage(column, character));
}

using detail::KeyCache;
using detail::RowBlob;
using detail::RowBuilder;

namespace {

// Splits a ';'-separated list, trimming each name and dropping empty ones, so "A; ;B" gives A and
// B.
QStringList splitNames(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = n.trimmed();
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}

bool containsName(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

RecordSet::RecordSet(QObject* parent) : QObject(parent) {}

RecordSet::RecordSet(const QList<FieldDef>& fields, QObject* parent) : QObject(parent)
{
    setFields(fields);
}

RecordSet::~RecordSet() = default;

// --- structure -------------------------------------------------------------

void RecordSet::setFields(const QList<FieldDef>& fields)
{
    // Names are checked in capitals before anything changes, so Id and ID clash. A throw leaves
    // the record set as it was.
    QSet<QString> names;
    for (const FieldDef& f : fields) {
        if (f.name.isEmpty()) throw DataError(QStringLiteral("Há um campo sem nome no Arquivo."));
        if (names.contains(f.name.toUpper())) throw DataError(QStringLiteral("A coluna %1 aparece duas vezes.").arg(f.name));
        names.insert(f.name.toUpper());
    }
    emit aboutToReset();
    applyFields(fields);
    rebuildView();
    emit wasReset();
    first();
}

void RecordSet::applyFields(const QList<FieldDef>& fields)
{
    // Slots are numbered over non-lookup fields only. Fields A, L (lookup), B give m_slotOf 0, -1,
    // 1 and m_fieldOfSlot 0, 2.
    m_fields = fields;
    m_slotOf.clear();
    m_fieldOfSlot.clear();
    // Read through a const reference: the list is shared with the caller's,
    // and a non-const access would copy every column.
    const QList<FieldDef>& columns = m_fields;
    m_slotOf.reserve(columns.size());
    m_fieldOfSlot.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].isLookup()) {
            m_slotOf.append(-1);
        } else {
            m_slotOf.append(int(m_fieldOfSlot.size()));
            m_fieldOfSlot.append(i);
        }
    }
    rebuildFieldIndex();
    // New columns invalidate every stored row, the parameters and the index definitions; the
    // filter text and its options are kept.
    m_rows.clear();
    m_deleted.clear();
    m_arena.clear();
    m_params.clear();
    m_indexDefs.clear();
    m_indexName.clear();
    m_indexFieldNames.clear();
    m_sortKeys.clear();
    cancel();
    dropCaches();
    // A filter that names a column the new fields lack is emptied and switched off instead of
    // throwing; its text stays.
    try {
        m_filter = Filter::compile(m_filterText, m_fields, m_filterOptions);
    } catch (const DataError&) {
        m_filter = Filter();
        m_filtered = false;
    }
}

// A lookup field takes no slot, so the stored rows need no change when one is added.
void RecordSet::addLookupField(const FieldDef& field)
{
    if (!field.isLookup()) throw DataError(QStringLiteral("O Campo %1 não tem de onde buscar seu valor.").arg(field.name));
    if (fieldIndex(field.name) >= 0) throw DataError(QStringLiteral("A coluna %1 aparece duas vezes.").arg(field.name));
    emit aboutToReset();
    m_fields.append(field);
    m_slotOf.append(-1);
    rebuildFieldIndex();
    emit wasReset();
}

int RecordSet::fieldIndex(const QString& name) const
{
    const QString upper = name.toUpper();
    // Looks up the capitalized name's hash, then compares the stored capitalized names to tell
    // colliding hashes apart.
    const auto found = m_fieldByName.find(detail::nameHash(upper), [&](std::uint32_t i) { return m_upperNames[i] == upper; });
    return found ? int(*found) : -1;
}

// The index of the column names, made again in one go: a record set of very
// many columns (a packet of a million) is indexed in time proportional to them.
void RecordSet::rebuildFieldIndex()
{
    const QList<FieldDef>& columns = m_fields;
    m_upperNames.clear();
    m_upperNames.reserve(std::size_t(columns.size()));
    std::vector<std::uint32_t, detail::LargeAllocator<std::uint32_t>> hashes;
    hashes.reserve(std::size_t(columns.size()));
    for (const FieldDef& f : columns) hashes.push_back(detail::nameHash(m_upperNames.emplace_back(f.name.toUpper())));
    m_fieldByName.build(hashes.data(), hashes.size(), [&](std::uint32_t a, std::uint32_t b) { return m_upperNames[a] == m_upperNames[b]; },
                        detail::NameIndex::Keep::Last);
}

int RecordSet::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw DataError(QStringLiteral("O Campo \"%1\" não foi encontrado no Arquivo.").arg(name));
    return i;
}

void RecordSet::checkActive() const
{
    if (!isActive()) throw DataError(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
}

void RecordSet::checkWritable() const
{
    checkActive();
    if (m_readOnly) throw DataError(QStringLiteral("Este Arquivo é somente para leitura e não pode ser alterado."));
}

// --- view ------------------------------------------------------------------

int RecordSet::viewSize() const
{
    return m_identity ? int(m_rows.size()) : int(m_view.size());
}

int RecordSet::recordCount() const { return viewSize(); }

std::uint32_t RecordSet::rowIndexAt(int row) const
{
    if (row < 0 || row >= viewSize()) throw DataError(QStringLiteral("A linha %1 não existe no Arquivo.").arg(row));
    // Turns a view position into a store index, throwing for any position outside 0 to viewSize()
    // - 1.
    return m_identity ? std::uint32_t(row) : m_view[std::size_t(row)];
}

bool RecordSet::passesFilter(std::uint32_t index) const
{
    // Filter values are read from the stored row, lookup fields included, through storedValue.
    if (!m_filtered || m_filter.isEmpty()) return true;
    const detail::RowRef data = m_rows[index].data;
    return m_filter.matches([&](int f) { return storedValue(data, f); });
}

int RecordSet::compareRows(std::uint32_t a, std::uint32_t b) const
{
    const int slotCount = int(m_fieldOfSlot.size());
    const RowBlob x(m_rows[a].data, slotCount), y(m_rows[b].data, slotCount);
    for (const SortKey& k : m_sortKeys) {
        // Nulls sort before values. A descending key negates the whole result, so its nulls come
        // last.
        const bool nx = x.isNull(k.slot), ny = y.isNull(k.slot);
        int c = 0;
        if (nx || ny) c = nx == ny ? 0 : (nx ? -1 : 1);
        else c = detail::compareStored(m_fields[k.field], x.bytes(k.slot), y.bytes(k.slot), k.caseIns);
        if (c) return k.desc ? -c : c;
    }
    return 0;
}

// The view is kept ordered by (index keys, record order); this is where
// store row `index` belongs in it.
int RecordSet::positionFor(std::uint32_t index) const
{
    // Ties on the sort keys are broken by store index. This gives the same order as the stable
    // sort in rebuildView, whose input is in ascending store index.
    const auto it = std::lower_bound(m_view.begin(), m_view.end(), index, [&](std::uint32_t v, std::uint32_t key) {
        const int c = m_sortKeys.empty() ? 0 : compareRows(v, key);
        return c < 0 || (c == 0 && v < key);
    });
    return int(it - m_view.begin());
}

int RecordSet::viewPositionOf(std::uint32_t index) const
{
    if (m_identity) return int(index);
    const int pos = positionFor(index);
    // Returns -1 for a row the filter hides.
    return pos < int(m_view.size()) && m_view[std::size_t(pos)] == index ? pos : -1;
}

void RecordSet::rebuildView()
{
    // The view is an identity when there is neither an active filter nor a sort key; then m_view
    // stays empty.
    m_identity = !(m_filtered && !m_filter.isEmpty()) && m_sortKeys.empty();
    m_view.clear();
    if (m_identity) return;
    m_view.reserve(m_rows.size());
    for (std::uint32_t i = 0; i < m_rows.size(); ++i)
        if (passesFilter(i)) m_view.push_back(i);
    if (!m_sortKeys.empty())
        std::stable_sort(m_view.begin(), m_view.end(), [&](std::uint32_t a, std::uint32_t b) { return compareRows(a, b) < 0; });
}

void RecordSet::rebuildViewNotifying()
{
    // Rebuilding moves the cursor, so a pending edit is posted first; a post that throws stops the
    // rebuild.
    checkBrowseToMove();
    emit aboutToReset();
    rebuildView();
    emit wasReset();
    first();
}

void RecordSet::setCurrent(int pos)
{
    m_pos = pos;
    emit currentChanged(pos);
}

void RecordSet::dropCaches()
{
    if (m_keyCache) m_keyCache->clear();
}

// --- navigation ------------------------------------------------------------

void RecordSet::checkBrowseToMove()
{
    // Moving the cursor posts a pending insert or edit; a required-column error therefore surfaces
    // from navigation calls.
    if (m_state != EditState::Browse) post();
}

void RecordSet::first()
{
    checkBrowseToMove();
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    // An empty record set is at both beginning and end.
    m_eof = isEmpty();
}

void RecordSet::last()
{
    checkBrowseToMove();
    setCurrent(recordCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void RecordSet::next()
{
    checkBrowseToMove();
    if (m_pos + 1 < recordCount()) {
        setCurrent(m_pos + 1);
        m_bof = m_eof = false;
    } else {
        // At the last row, next() only sets eof and does not move.
        m_eof = true;
    }
}

void RecordSet::prior()
{
    checkBrowseToMove();
    if (m_pos > 0) {
        setCurrent(m_pos - 1);
        m_bof = m_eof = false;
    } else {
        m_bof = true;
    }
}

int RecordSet::recNo() const { return m_pos + 1; }

int RecordSet::currentRow() const { return m_pos; }

void RecordSet::setRecNo(int recNo)
{
    checkBrowseToMove();
    if (isEmpty()) return;
    // Out-of-range numbers are clamped. With 10 rows, 0 goes to row 1 and 99 goes to row 10.
    setCurrent(std::clamp(recNo, 1, recordCount()) - 1);
    m_bof = m_eof = false;
}

// --- values ----------------------------------------------------------------

Value RecordSet::storedValue(const detail::RowRef& data, int field) const
{
    const int slot = m_slotOf[field];
    // A lookup field takes its key values from the same stored row, recursively through
    // storedValue.
    if (slot < 0) return lookupValue(field, [&](int f) { return storedValue(data, f); });
    const RowBlob row(data, int(m_fieldOfSlot.size()));
    if (row.isNull(slot)) return {};
    return detail::loadValue(m_fields[field], row.bytes(slot));
}

Value RecordSet::lookupValue(int field, const std::function<Value(int)>& valueOf) const
{
    const LookupDef& l = m_fields[field].lookup;
    QList<Value> keys;
    for (const QString& name : splitNames(l.keyFields)) keys.append(valueOf(requireField(name)));
    // Key fields are resolved by name on every call, and requireField throws when one is missing.
    return l.source->lookup(l.sourceKeyFields, keys, l.resultField);
}

Value RecordSet::value(int field) const
{
    if (field < 0 || field >= fieldCount()) throw DataError(QStringLiteral("O Campo de número %1 não existe no Arquivo.").arg(field));
    // While editing or inserting, values come from the buffer, so unposted changes, lookup keys
    // included, are what is read.
    if (m_state != EditState::Browse) {
        const int slot = m_slotOf[field];
        if (slot >= 0) return m_buffer[slot];
        return lookupValue(field, [&](int f) { return value(f); });
    }
    // With no current row, value() is null.
    if (m_pos < 0) return {};
    return storedValue(m_rows[rowIndexAt(m_pos)].data, field);
}

Value RecordSet::value(int row, int field) const
{
    if (field < 0 || field >= fieldCount()) throw DataError(QStringLiteral("O Campo de número %1 não existe no Arquivo.").arg(field));
    return storedValue(m_rows[rowIndexAt(row)].data, field);
}

QList<Value> RecordSet::rowValues(int row) const
{
    const detail::RowRef data = m_rows[rowIndexAt(row)].data;
    QList<Value> out;
    out.reserve(fieldCount());
    for (int f = 0; f < fieldCount(); ++f) out.append(storedValue(data, f));
    return out;
}

Value RecordSet::originalValue(int row, int field) const
{
    const Row& r = m_rows[rowIndexAt(row)];
    // A Modified row returns its value from before the first edit; any other row returns its
    // current value.
    return storedValue(r.status == UpdateStatus::Modified ? r.original : r.data, field);
}

// --- editing ---------------------------------------------------------------

bool RecordSet::append()
{
    checkWritable();
    checkBrowseToMove();
    // A beforeInsert handler returning false cancels the insert without an error.
    if (m_beforeInsert && !m_beforeInsert(*this)) return false;
    startNew(true);
    return true;
}

bool RecordSet::insert()
{
    checkWritable();
    checkBrowseToMove();
    if (m_beforeInsert && !m_beforeInsert(*this)) return false;
    startNew(false);
    return true;
}

void RecordSet::startNew(bool atEnd)
{
    m_insertBefore.reset();
    // insert() places the new row before the current row's store index; append(), or an empty set,
    // places it at the end.
    if (!atEnd && m_pos >= 0) m_insertBefore = rowIndexAt(m_pos);
    // The new buffer holds one null value per slot.
    m_buffer = QList<Value>(m_fieldOfSlot.size());
    m_state = EditState::Insert;
    if (m_onNewRecord) m_onNewRecord(*this);
}

bool RecordSet::appendRecord(const QList<Value>& values)
{
    if (!append()) return false;
    // values are taken in slot order (lookup fields skipped); any beyond the number of slots are
    // ignored.
    const int n = int(std::min(values.size(), m_fieldOfSlot.size()));
    // When no handler reads the new record and no column must have a value,
    // nothing sees the buffer before it is stored: each value is stored once,
    // as it is, rather than stored and read back first.
    const bool buffered = m_onNewRecord || m_beforePost
        || std::any_of(m_fieldOfSlot.begin(), m_fieldOfSlot.end(), [&](int f) { return m_fields[f].required; });
    for (int i = 0; i < n; ++i) {
        if (buffered) {
            setValue(m_fieldOfSlot[i], values[i]);
        } else {
            // Stored raw without the round trip of setValue; encodeBuffer encodes it once at post.
            m_buffer[checkSettable(m_fieldOfSlot[i], values[i])] = values[i];
        }
    }
    post();
    return true;
}

void RecordSet::edit()
{
    checkWritable();
    // Calling edit() while already editing or inserting keeps the current buffer.
    if (m_state != EditState::Browse) return;
    if (m_pos < 0) throw DataError(QStringLiteral("Operação inválida em uma tabela vazia!! Nenhum registro está selecionado."));
    const detail::RowRef data = m_rows[rowIndexAt(m_pos)].data;
    m_buffer.clear();
    for (int f : m_fieldOfSlot) m_buffer.append(storedValue(data, f));
    m_state = EditState::Edit;
}

int RecordSet::checkSettable(int field, const Value& value) const
{
    if (m_state == EditState::Browse) throw DataError(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (field < 0 || field >= fieldCount()) throw DataError(QStringLiteral("O Campo de número %1 não existe no Arquivo.").arg(field));
    const FieldDef& def = m_fields[field];
    const int slot = m_slotOf[field];
    if (slot < 0 || def.readOnly) throw DataError(QStringLiteral("O Campo %1 não pode ser alterado.").arg(def.name));
    // Unencodable text is refused only for text, fixed text and memo columns, and only when
    // refusal is switched on, as Provider::open does.
    if (m_refuseUnencodable && value.kind() == Value::Kind::Text
        && (def.kind == FieldKind::Text || def.kind == FieldKind::FixedText || def.kind == FieldKind::Memo))
        refuseUnencodableText(def.name, value.asText());
    return slot;
}

void RecordSet::setValue(int field, const Value& value)
{
    const int slot = checkSettable(field, value);
    const FieldDef& def = m_fields[field];
    // Store and read back: the buffer holds the value as the column keeps it.
    RowBuilder b;
    b.start(1);
    detail::storeValue(b, def, value);
    const RowBlob blob(b.bytes().data(), 1);
    m_buffer[slot] = blob.isNull(0) ? Value() : detail::loadValue(def, blob.bytes(0));
}

detail::RowRef RecordSet::encodeBuffer()
{
    RowBuilder b;
    b.start(int(m_fieldOfSlot.size()));
    for (int s = 0; s < m_fieldOfSlot.size(); ++s) detail::storeValue(b, m_fields[m_fieldOfSlot[s]], m_buffer[s]);
    return m_arena.store(b.bytes());
}

void RecordSet::post()
{
    if (m_state == EditState::Browse) return;
    // beforePost runs before the required check, so it can fill in required columns or throw to
    // stop the post.
    if (m_beforePost) m_beforePost(*this);
    for (int s = 0; s < m_fieldOfSlot.size(); ++s) {
        const FieldDef& def = m_fields[m_fieldOfSlot[s]];
        if (def.required && m_buffer[s].isNull())
            throw DataError(requiredColumnMessage(def.name));
    }
    // Encoding happens before the state changes, so a value that fails to encode leaves the record
    // in edit or insert state.
    const detail::RowRef data = encodeBuffer();
    const EditState state = m_state;
    m_state = EditState::Browse;
    m_buffer.clear();
    if (state == EditState::Insert) {
        Row row;
        row.data = data;
        // Without a change log, a new row is recorded as Unmodified and is never sent to the
        // database.
        row.status = m_logChanges ? UpdateStatus::Inserted : UpdateStatus::Unmodified;
        // Each logged insert, edit and delete takes the next sequence number, which gives Provider
        // its order.
        row.seq = ++m_seq;
        placeNewRow(std::move(row));
    } else {
        placeEditedRow(data);
    }
}

void RecordSet::cancel()
{
    m_state = EditState::Browse;
    m_buffer.clear();
    m_insertBefore.reset();
}

void RecordSet::placeNewRow(Row row)
{
    // Inserting in the middle shifts later store indexes. With view 0, 2, 3 and an insert at 2,
    // the view becomes 0, 3, 4 before the new 2 is placed.
    std::uint32_t index = std::uint32_t(m_rows.size());
    const bool atEnd = !m_insertBefore || *m_insertBefore >= m_rows.size();
    if (!atEnd) index = *m_insertBefore;
    m_insertBefore.reset();
    if (m_identity) {
        emit rowAboutToBeInserted(int(index));
        m_rows.insert(m_rows.begin() + index, std::move(row));
        emit rowInserted(int(index));
    } else {
        m_rows.insert(m_rows.begin() + index, std::move(row));
        if (!atEnd)
            for (auto& v : m_view)
                if (v >= index) ++v;
        // A row the filter hides is stored but not shown; the cursor is only clamped.
        if (!passesFilter(index)) {
            // The key cache can take a row appended at the end, but an insert elsewhere shifts
            // store indexes, so the cache is dropped.
            if (atEnd && m_keyCache) m_keyCache->appended(m_rows.back(), index, int(m_fieldOfSlot.size()));
            else dropCaches();
            setCurrent(std::min(m_pos, recordCount() - 1));
            return;
        }
        const int pos = positionFor(index);
        emit rowAboutToBeInserted(pos);
        m_view.insert(m_view.begin() + pos, index);
        emit rowInserted(pos);
    }
    if (atEnd && m_keyCache) m_keyCache->appended(m_rows.back(), index, int(m_fieldOfSlot.size()));
    else if (!atEnd) dropCaches();
    setCurrent(viewPositionOf(index));
    m_bof = m_eof = false;
}

void RecordSet::placeEditedRow(detail::RowRef data)
{
    const int from = m_pos;
    const std::uint32_t index = rowIndexAt(from);
    Row& row = m_rows[index];
    // When the new blob reference equals the old one, nothing is logged or signalled.
    if (row.data == data) return;
    if (m_logChanges) {
        // Only the first edit saves the original, so later edits keep the values from before any
        // change; an Inserted row stays Inserted.
        if (row.status == UpdateStatus::Unmodified) {
            row.original = row.data;
            row.status = UpdateStatus::Modified;
        }
        row.seq = ++m_seq;
    }
    row.data = data;
    dropCaches();
    if (m_identity) {
        emit rowChanged(from);
        return;
    }
    // Where the row belongs now, found with the row taken out of the view.
    m_view.erase(m_view.begin() + from);
    const bool visible = passesFilter(index);
    const int to = visible ? positionFor(index) : -1;
    m_view.insert(m_view.begin() + from, index);
    // An edit that makes the row fail the filter removes it from the view.
    if (!visible) {
        emit rowAboutToBeRemoved(from);
        m_view.erase(m_view.begin() + from);
        emit rowRemoved(from);
        setCurrent(std::min(from, recordCount() - 1));
        return;
    }
    if (to == from) {
        emit rowChanged(from);
        return;
    }
    emit rowAboutToMove(from, to);
    m_view.erase(m_view.begin() + from);
    m_view.insert(m_view.begin() + to, index);
    emit rowMoved(from, to);
    setCurrent(to);
}

void RecordSet::remove()
{
    checkWritable();
    // A new row that was never posted is simply discarded.
    if (m_state == EditState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_pos < 0) throw DataError(QStringLiteral("Operação inválida em uma tabela vazia!! Nenhum registro está selecionado."));
    const std::uint32_t index = rowIndexAt(m_pos);
    const Row& row = m_rows[index];
    // A logged Inserted row leaves no trace, since the database never had it. Any other row keeps
    // its original values, and kept counts the rows before it that are not Inserted, so
    // cancelUpdates can put it back.
    if (m_logChanges && row.status != UpdateStatus::Inserted) {
        DeletedRow d;
        d.original = row.status == UpdateStatus::Modified ? row.original : row.data;
        d.seq = ++m_seq;
        d.kept = std::size_t(std::count_if(m_rows.begin(), m_rows.begin() + index,
                                           [](const Row& r) { return r.status != UpdateStatus::Inserted; }));
        m_deleted.push_back(std::move(d));
    }
    removeAt(m_pos);
}

void RecordSet::removeAt(int position)
{
    const std::uint32_t index = rowIndexAt(position);
    emit rowAboutToBeRemoved(position);
    m_rows.erase(m_rows.begin() + index);
    if (!m_identity) {
        m_view.erase(m_view.begin() + position);
        // Later store indexes shift down by one after the erase.
        for (auto& v : m_view)
            if (v > index) --v;
    }
    dropCaches();
    emit rowRemoved(position);
    setCurrent(std::min(position, recordCount() - 1));
    m_eof = m_bof = false;
}

void RecordSet::clear()
{
    cancel();
    emit aboutToReset();
    m_rows.clear();
    m_deleted.clear();
    m_arena.clear();
    m_view.clear();
    dropCaches();
    emit wasReset();
    first();
}

// --- change log --------------------------------------------------------------

int RecordSet::changeCount() const
{
    int n = int(m_deleted.size());
    for (const Row& r : m_rows)
        if (r.status != UpdateStatus::Unmodified) ++n;
    return n;
}

UpdateStatus RecordSet::updateStatus() const
{
    // While inserting, the unposted record reports Inserted.
    if (m_state == EditState::Insert) return UpdateStatus::Inserted;
    return m_pos < 0 ? UpdateStatus::Unmodified : updateStatus(m_pos);
}

UpdateStatus RecordSet::updateStatus(int row) const
{
    return m_rows[rowIndexAt(row)].status;
}

void RecordSet::mergeChangeLog()
{
    checkBrowseToMove();
    for (Row& r : m_rows) {
        r.status = UpdateStatus::Unmodified;
        r.original = {};
    }
    m_deleted.clear();
}

void RecordSet::cancelUpdates()
{
    cancel();
    emit aboutToReset();
    detail::RowVector kept;
    kept.reserve(m_rows.size());
    for (Row& r : m_rows) {
        if (r.status == UpdateStatus::Inserted) continue;
        // A Modified row gets back its values from before the first edit, and every kept row
        // becomes Unmodified.
        if (r.status == UpdateStatus::Modified) r.data = r.original;
        r.original = {};
        r.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(r));
    }
    // The deleted rows back at their places, the kept rows in the places left.
    const std::vector<std::size_t> places = detail::originalPlaces(kept.size(), m_deleted);
    detail::RowVector original(kept.size() + m_deleted.size());
    std::vector<bool> taken(original.size(), false);
    for (std::size_t d = 0; d < m_deleted.size(); ++d) {
        original[places[d]].data = m_deleted[d].original;
        taken[places[d]] = true;
    }
    // Deleted rows fill their computed places first and the kept rows fill the gaps in order. With
    // places {1} and kept rows A, C, the result is A, B, C.
    std::size_t next = 0;
    for (Row& r : kept) {
        while (taken[next]) ++next;
        original[next++] = std::move(r);
    }
    m_deleted.clear();
    m_rows = std::move(original);
    dropCaches();
    rebuildView();
    emit wasReset();
    first();
}

void RecordSet::revertRecord()
{
    if (m_state != EditState::Browse) {
        cancel();
        return;
    }
    if (m_pos < 0) return;
    Row& row = m_rows[rowIndexAt(m_pos)];
    if (row.status == UpdateStatus::Inserted) {
        removeAt(m_pos);
    } else if (row.status == UpdateStatus::Modified) {
        // The log is switched off so that restoring the original is not recorded as a new change.
        const bool log = m_logChanges;
        const detail::RowRef original = row.original;
        row.status = UpdateStatus::Unmodified;
        row.original = {};
        m_logChanges = false;
        placeEditedRow(original);
        m_logChanges = log;
    }
}

// --- filter ------------------------------------------------------------------

void RecordSet::setFilter(const QString& text)
{
    if (m_filtered) {
        // The text is compiled first, so a bad filter throws and leaves the old one in use. While
        // filtering is off, only the text is stored; it is compiled when filtering is switched on.
        Filter f = Filter::compile(text, m_fields, m_filterOptions);
        m_filterText = text;
        m_filter = std::move(f);
        rebuildViewNotifying();
        return;
    }
    m_filterText = text;
}

void RecordSet::setFiltered(bool on)
{
    if (on == m_filtered) return;
    // A compile error throws before m_filtered changes, so filtering stays off.
    if (on) m_filter = Filter::compile(m_filterText, m_fields, m_filterOptions);
    m_filtered = on;
    rebuildViewNotifying();
}

void RecordSet::setFilterOptions(FilterOptions options)
{
    m_filterOptions = options;
    if (!m_filtered) return;
    m_filter = Filter::compile(m_filterText, m_fields, m_filterOptions);
    rebuildViewNotifying();
}

// --- order -------------------------------------------------------------------

void RecordSet::compileIndex()
{
    // Uses the named index definition when one is set, else the field list. A field is descending
    // or case-insensitive when its index says so for every field or lists it by name.
    std::vector<SortKey> keys;
    QString fields;
    QStringList desc, caseIns;
    bool allDesc = false, allCaseIns = false;
    if (!m_indexName.isEmpty()) {
        const auto it = std::find_if(m_indexDefs.begin(), m_indexDefs.end(),
                                     [&](const IndexDef& d) { return d.name.compare(m_indexName, Qt::CaseInsensitive) == 0; });
        if (it == m_indexDefs.end()) throw DataError(QStringLiteral("A ordem %1 não foi encontrada no Arquivo.").arg(m_indexName));
        fields = it->fields;
        desc = splitNames(it->descFields);
        caseIns = splitNames(it->caseInsFields);
        allDesc = it->descending;
        allCaseIns = it->caseInsensitive;
    } else {
        fields = m_indexFieldNames;
    }
    for (const QString& name : splitNames(fields)) {
        const int f = requireField(name);
        // Lookup fields have no slot and cannot be sorted on.
        if (m_slotOf[f] < 0) throw DataError(QStringLiteral("O Arquivo não pode ser ordenado pelo Campo %1.").arg(name));
        keys.push_back({m_slotOf[f], f, allDesc || containsName(desc, name), allCaseIns || containsName(caseIns, name)});
    }
    // Sort keys are replaced only after every field checks out, so a throw leaves the current
    // order.
    m_sortKeys = std::move(keys);
}

void RecordSet::setIndexFieldNames(const QString& fields)
{
    // An index name and a field list exclude each other: setting one clears the other.
    const QString oldName = m_indexName, oldFields = m_indexFieldNames;
    m_indexName.clear();
    m_indexFieldNames = fields;
    try {
        compileIndex();
    } catch (...) {
        // Whatever failed, the index in use before stays; the error goes on.
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        throw;
    }
    rebuildViewNotifying();
}

void RecordSet::addIndex(const IndexDef& index)
{
    // Every field must exist, and a definition of the same name, compared without case, is
    // replaced. Adding an index does not activate it.
    for (const QString& name : splitNames(index.fields)) requireField(name);
    deleteIndex(index.name);
    m_indexDefs.append(index);
}

void RecordSet::deleteIndex(const QString& name)
{
    m_indexDefs.removeIf([&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    // Deleting the active index returns to record order; the empty check keeps an empty name from
    // matching no active index.
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0 && !m_indexName.isEmpty()) setIndexName({});
}

void RecordSet::clearIndexes()
{
    m_indexDefs.clear();
    if (!m_indexName.isEmpty()) setIndexName({});
}

void RecordSet::setIndexName(const QString& name)
{
    const QString oldName = m_indexName, oldFields = m_indexFieldNames;
    m_indexName = name;
    m_indexFieldNames.clear();
    try {
        compileIndex();
    } catch (...) {
        // Whatever failed, the index in use before stays; the error goes on.
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        throw;
    }
    rebuildViewNotifying();
}

QString RecordSet::activeIndexFields() const
{
    QStringList names;
    for (const SortKey& k : m_sortKeys) names.append(m_fields[k.field].name);
    return names.join(QLatin1Char(';'));
}

// --- searches ----------------------------------------------------------------

int RecordSet::findRow(const QString& fieldNames, const QList<Value>& values, LocateOptions options) const
{
    const QStringList names = splitNames(fieldNames);
    if (names.isEmpty() || names.size() != values.size())
        throw DataError(QStringLiteral("A pesquisa por %1 precisa de um valor para cada campo.").arg(fieldNames));
    QList<int> fields;
    // The key cache serves only exact searches on stored fields; partial keys and lookup fields
    // are scanned row by row.
    bool cacheable = !options.partialKey;
    for (const QString& n : names) {
        fields.append(requireField(n));
        if (m_slotOf[fields.back()] < 0) cacheable = false;
    }
    if (!cacheable) {
        for (int row = 0; row < recordCount(); ++row) {
            bool all = true;
            for (int i = 0; i < fields.size() && all; ++i) {
                const Value v = value(row, fields[i]);
                // A null matches only a null.
                if (v.isNull() || values[i].isNull()) {
                    all = v.isNull() && values[i].isNull();
                } else if (options.partialKey && v.kind() == Value::Kind::Text) {
                    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                    all = v.asText().startsWith(values[i].asText(), cs);
                } else {
                    // compareValues gives no result for values it cannot compare, and no result is
                    // not a match.
                    all = compareValues(v, values[i], options.caseInsensitive) == std::optional<int>(0);
                }
            }
            if (all) return row;
        }
        return -1;
    }
    KeyCache::Spec spec;
    spec.caseInsensitive = options.caseInsensitive;
    std::string key;
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& def = m_fields[fields[i]];
        spec.columns.push_back({m_slotOf[fields[i]], def.kind});
        // A search value is stored as the column would store it; one that the
        // column cannot hold (or would have to cut) matches nothing.
        if (isTextKind(def.kind) && def.kind != FieldKind::Memo && def.size > 0 && !values[i].isNull()
            && values[i].asText().size() > def.size)
            return -1;
        RowBuilder b;
        b.start(1);
        try {
            detail::storeValue(b, def, values[i]);
        } catch (const DataError&) {
            return -1;
        }
        const RowBlob blob(b.bytes().data(), 1);
        KeyCache::appendPart(key, def.kind, options.caseInsensitive, blob.isNull(0),
                             blob.isNull(0) ? std::string_view() : blob.bytes(0));
    }
    if (!m_keyCache) m_keyCache = std::make_unique<KeyCache>();
    // The cache returns store indexes; the smallest visible view position is chosen, matching the
    // first row a scan would find.
    const auto hits = m_keyCache->find(spec, key, m_rows, int(m_fieldOfSlot.size()));
    int best = -1;
    for (std::uint32_t index : hits) {
        if (!m_identity && !passesFilter(index)) continue;
        const int pos = viewPositionOf(index);
        if (pos >= 0 && (best < 0 || pos < best)) best = pos;
    }
    return best;
}

bool RecordSet::locate(const QString& fields, const QList<Value>& values, LocateOptions options)
{
    checkBrowseToMove();
    const int row = findRow(fields, values, options);
    if (row < 0) return false;
    setCurrent(row);
    m_bof = m_eof = false;
    return true;
}

Value RecordSet::lookup(const QString& keyFields, const QList<Value>& keyValues, const QString& resultField) const
{
    // With no matching row the result is null, not an error.
    const int row = findRow(keyFields, keyValues);
    return row < 0 ? Value() : value(row, requireField(resultField));
}

bool RecordSet::findKey(const QList<Value>& values)
{
    const QString fields = activeIndexFields();
    if (fields.isEmpty()) throw DataError(QStringLiteral("O Arquivo não tem uma ordem definida para a pesquisa."));
    QStringList names = fields.split(QLatin1Char(';'));
    // values search a prefix of the active order: order A;B;C with two values searches A;B.
    return locate(names.mid(0, values.size()).join(QLatin1Char(';')), values);
}

} // namespace data

// --- packet loading ------------------------------------------------------------

namespace data::detail {

// Replaces columns and rows while keeping what still fits. Pending edits are dropped. Lookup
// fields are kept when all their key fields exist in the new columns, and index definitions when
// all their fields do. The active order is restored, or cleared if it no longer compiles.
void StoreAccess::install(RecordSet& rs, RecordSetContent&& content)
{
    rs.cancel();
    const QList<IndexDef> indexDefs = rs.m_indexDefs;
    const QString indexName = rs.m_indexName, indexFields = rs.m_indexFieldNames;
    const bool filtered = rs.m_filtered;
    QList<FieldDef> fields = content.fields;
    for (const FieldDef& f : rs.m_fields) {
        if (!f.isLookup()) continue;
        const QStringList keys = splitNames(f.lookup.keyFields);
        const bool keysKept = std::all_of(keys.begin(), keys.end(),
                                          [&](const QString& key) {
                                              return std::any_of(content.fields.begin(), content.fields.end(),
                                                                 [&](const FieldDef& c) { return c.name.compare(key, Qt::CaseInsensitive) == 0; });
                                          });
        if (keysKept) fields.append(f);
    }
    emit rs.aboutToReset();
    rs.applyFields(fields);
    // applyFields turns filtering off when the filter no longer compiles; otherwise the former
    // setting stays.
    rs.m_filtered = filtered && rs.m_filtered;
    rs.m_arena = std::move(content.arena);
    rs.m_rows = std::move(content.rows);
    rs.m_deleted = std::move(content.deleted);
    rs.m_params = std::move(content.params);
    // Sequence numbers continue from the content's last, so new changes sort after loaded ones.
    rs.m_seq = content.lastSeq;
    for (const IndexDef& d : indexDefs) {
        const QStringList names = splitNames(d.fields);
        if (std::all_of(names.begin(), names.end(), [&](const QString& n) { return rs.fieldIndex(n) >= 0; }))
            rs.m_indexDefs.append(d);
    }
    rs.m_indexName = indexName;
    rs.m_indexFieldNames = indexFields;
    try {
        rs.compileIndex();
    } catch (const DataError&) {
        rs.m_indexName.clear();
        rs.m_indexFieldNames.clear();
        rs.m_sortKeys.clear();
    }
    rs.rebuildView();
    emit rs.wasReset();
    rs.first();
}

} // namespace data::detail

namespace data::detail {

void StoreAccess::replaceRows(RecordSet& rs, const std::vector<std::pair<std::size_t, std::string>>& versions)
{
    if (versions.empty()) return;
    // The current row is remembered by store index, because new key values can move it in a sorted
    // view; if it is no longer visible, the cursor goes to the first row.
    const int current = rs.m_pos >= 0 ? int(rs.rowIndexAt(rs.m_pos)) : -1;
    emit rs.aboutToReset();
    for (const auto& [index, data] : versions) rs.m_rows[index].data = rs.m_arena.store(data);
    rs.dropCaches();
    rs.rebuildView();
    emit rs.wasReset();
    const int pos = current >= 0 ? rs.viewPositionOf(std::uint32_t(current)) : -1;
    rs.setCurrent(pos >= 0 ? pos : (rs.isEmpty() ? -1 : 0));
}

// Returns every change in sequence order. The index points into the rows for Inserted and Modified
// changes and into the deleted list for Deleted ones.
std::vector<StoreAccess::Change> StoreAccess::changes(const RecordSet& rs)
{
    std::vector<std::pair<std::uint64_t, Change>> all;
    for (std::size_t i = 0; i < rs.m_rows.size(); ++i)
        if (rs.m_rows[i].status != UpdateStatus::Unmodified) all.push_back({rs.m_rows[i].seq, {rs.m_rows[i].status, i}});
    for (std::size_t i = 0; i < rs.m_deleted.size(); ++i) all.push_back({rs.m_deleted[i].seq, {UpdateStatus::Deleted, i}});
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Change> out;
    out.reserve(all.size());
    for (const auto& c : all) out.push_back(c.second);
    return out;
}

} // namespace data::detail
