/*
 * Keeps lookup indexes from row keys to row positions, one per Spec (a list of column slots and a
 * case flag). An index is built on the first find for its Spec by scanning all rows, then kept
 * current by appended. A key is the concatenation of per-column parts made by appendPart, so a
 * search key must be built the same way (keyOf) to hit. Rows with equal keys keep insertion order:
 * the first in `first`, later ones in `more`.
 */
#include "platform/data/KeyCache.h"

#include "platform/data/Collation.h"

#include <QString>

namespace data::detail {

bool KeyCache::Spec::operator==(const Spec& o) const
{
    // Only the slots and the case flag take part, not the column kinds.
    if (caseInsensitive != o.caseInsensitive || columns.size() != o.columns.size()) return false;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].slot != o.columns[i].slot) return false;
    return true;
}

void KeyCache::appendPart(std::string& key, FieldKind kind, bool caseInsensitive, bool null, std::string_view bytes)
{
    // A null part is a single 0 byte; a non-null one starts with 1 and a 4-byte length in native
    // byte order, so null never equals empty text and "AB"+"C" never equals "A"+"BC".
    if (null) {
        key.push_back('\0');
        return;
    }
    key.push_back('\1');
    // The length is that of the stored bytes, even when the appended folded form is longer.
    const std::uint32_t n = std::uint32_t(bytes.size());
    key.append(reinterpret_cast<const char*>(&n), 4);
    if (!caseInsensitive || !isTextKind(kind)) {
        key.append(bytes);
        return;
    }
    if (kind == FieldKind::WideText) {
        // Wide text is read as UTF-16 units, two bytes each, and uppercased.
        const QString folded = QString(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2)).toUpper();
        key.append(reinterpret_cast<const char*>(folded.constData()), std::size_t(folded.size()) * 2);
        return;
    }
    // Each narrow byte becomes its 2-byte foldedWeight, so case-insensitive keys match by
    // collation weight.
    for (unsigned char c : bytes) {
        const unsigned short w = foldedWeight(c);
        key.append(reinterpret_cast<const char*>(&w), 2);
    }
}

std::string KeyCache::keyOf(const Spec& spec, const RowBlob& row)
{
    std::string key;
    for (const Column& c : spec.columns)
        appendPart(key, c.kind, spec.caseInsensitive, row.isNull(c.slot), row.isNull(c.slot) ? std::string_view() : row.bytes(c.slot));
    return key;
}

void KeyCache::add(Entry& e, const StoredRow& row, std::uint32_t index, int slotCount)
{
    auto [it, fresh] = e.map.try_emplace(keyOf(e.spec, RowBlob(row.data, slotCount)));
    if (fresh) it->second.first = index;
    else it->second.more.push_back(index);
}

std::vector<std::uint32_t> KeyCache::find(const Spec& spec, const std::string& key,
                                          const RowVector& rows, int slotCount)
{
    Entry* entry = nullptr;
    for (Entry& e : m_entries)
        if (e.spec == spec) entry = &e;
    // The first find for a Spec costs a full pass over every row.
    if (!entry) {
        m_entries.push_back({spec, {}});
        entry = &m_entries.back();
        entry->map.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) add(*entry, rows[i], std::uint32_t(i), slotCount);
    }
    const auto it = entry->map.find(key);
    // An absent key gives an empty list.
    if (it == entry->map.end()) return {};
    std::vector<std::uint32_t> out{it->second.first};
    out.insert(out.end(), it->second.more.begin(), it->second.more.end());
    return out;
}

void KeyCache::appended(const StoredRow& row, std::uint32_t index, int slotCount)
{
    // Must be called for each row added after indexes exist, with its position, or cached lookups
    // will miss it.
    for (Entry& e : m_entries) add(e, row, index, slotCount);
}

} // namespace data::detail
