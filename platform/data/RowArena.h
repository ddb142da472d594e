#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace data::detail {

// A stored row version: its bytes inside the record set's arena. Copies
// refer to the same bytes; comparison is by content.
class RowRef {
public:
    RowRef() = default;
    RowRef(const char* data, std::size_t size) : m_data(data), m_size(std::uint32_t(size)) {}

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool isNull() const { return m_data == nullptr; }
    std::string_view view() const { return {m_data, m_size}; }
    bool operator==(const RowRef& o) const
    {
        return m_size == o.m_size && (m_data == o.m_data || std::memcmp(m_data, o.m_data, m_size) == 0);
    }

private:
    const char* m_data = nullptr;
    std::uint32_t m_size = 0;
};

// Append-only storage for row versions. A version is never changed or freed
// on its own; everything goes when the arena is cleared or destroyed (when
// the record set is emptied, loaded or given new columns). Blocks grow from
// 16 KB to 32 MB, the large ones on huge pages.
class RowArena {
public:
    RowArena() = default;
    ~RowArena();
    RowArena(RowArena&& o) noexcept;
    RowArena& operator=(RowArena&& o) noexcept;
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;

    RowRef store(std::string_view bytes);
    void clear();

private:
    struct Block {
        char* data;
        std::size_t size;
    };
    char* grow(std::size_t atLeast);

    std::vector<Block> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextSize = std::size_t(16) << 10;
};

} // namespace data::detail
