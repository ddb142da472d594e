#pragma once

#include "platform/data/HugePages.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace data::detail {

// Hash of a name for NameIndex.
inline std::uint32_t nameHash(std::size_t hash) { return std::uint32_t(hash ^ (std::uint64_t(hash) >> 32)); }
inline std::uint32_t nameHash(std::string_view s) { return nameHash(std::hash<std::string_view>{}(s)); }
inline std::uint32_t nameHash(std::u16string_view s) { return nameHash(std::hash<std::u16string_view>{}(s)); }
inline std::uint32_t nameHash(const QString& s)
{
    return nameHash(std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), std::size_t(s.size())));
}

// Names kept as indexes into the caller's own list, found by a 32-bit hash:
// open addressing over one array of (hash, index) pairs, at most half full,
// each name's first slot chosen by the top bits of its hash. The index is
// built in one go. Inserting a million names in list order would touch the
// array at a million random places, each a cache (and page table) miss once
// the array outgrows the cache, so the cost per name would grow with the
// list. Instead the pairs are first dealt into runs by the top bits of the
// hash (one sequential pass), and each run is inserted on its own: its slots
// all lie in one small stretch of the array, which stays in the cache while
// the run goes in. A list of a million names (a crafted element of that many
// attributes, a packet of that many columns) takes about the same time per
// name as a list of a thousand.
class NameIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Which of two equal entries the index keeps.
    enum class Keep { First, Last };

    // Replaces the contents with entries 0..n-1, entry i under hashes[i];
    // same(a, b) says whether entries a < b are equal. Answers the smallest
    // entry equal to an earlier one, kNone when all differ.
    template <class Same>
    std::uint32_t build(const std::uint32_t* hashes, std::size_t n, Same&& same, Keep keep = Keep::First)
    {
        int bits = 4;
        while ((std::size_t(1) << bits) < n * 2) ++bits;
        m_shift = 32 - bits;
        m_slots.assign(std::size_t(1) << bits, Slot{});
        std::uint32_t repeated = kNone;
        const std::size_t mask = m_slots.size() - 1;
        const auto insert = [&](std::uint32_t h, std::uint32_t index) {
            for (std::size_t i = h >> m_shift;; i = (i + 1) & mask) {
                Slot& s = m_slots[i];
                if (s.index == kNone) {
                    s = {h, index};
                    return;
                }
                if (s.hash == h && same(s.index, index)) {
                    repeated = std::min(repeated, index);
                    if (keep == Keep::Last) s.index = index;
                    return;
                }
            }
        };
        // Runs of about kRun names; none when the whole array is small.
        int runBits = 0;
        while (runBits < kMaxRunBits && runBits < bits && (n >> runBits) > kRun) ++runBits;
        if (runBits == 0) {
            for (std::size_t i = 0; i < n; ++i) insert(hashes[i], std::uint32_t(i));
            return repeated;
        }
        // Counting sort on the top bits: stable, so each run keeps list
        // order and an entry always meets its earlier equals first.
        const int runShift = 32 - runBits;
        std::vector<std::size_t> start((std::size_t(1) << runBits) + 1, 0);
        for (std::size_t i = 0; i < n; ++i) ++start[(hashes[i] >> runShift) + 1];
        for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
        std::vector<Slot, LargeAllocator<Slot>> dealt(n);
        for (std::size_t i = 0; i < n; ++i) dealt[start[hashes[i] >> runShift]++] = {hashes[i], std::uint32_t(i)};
        for (const Slot& s : dealt) insert(s.hash, s.index);
        return repeated;
    }

    // The entry under `h` for which same(entry) holds.
    template <class Same> std::optional<std::uint32_t> find(std::uint32_t h, Same&& same) const
    {
        if (m_slots.empty()) return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h >> m_shift;; i = (i + 1) & mask) {
            const Slot& s = m_slots[i];
            if (s.index == kNone) return std::nullopt;
            if (s.hash == h && same(s.index)) return s.index;
        }
    }

    void clear()
    {
        m_slots = {};
        m_shift = 32;
    }

private:
    static constexpr std::size_t kRun = 2048;
    static constexpr int kMaxRunBits = 12;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = kNone;
    };

    std::vector<Slot, LargeAllocator<Slot>> m_slots;
    int m_shift = 32;
};

} // namespace data::detail
