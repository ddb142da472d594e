/*
 * Hands out row storage from large blocks by bumping a free pointer. store copies bytes at m_free
 * in 8-byte steps, and grow opens a new block when the current one lacks room. Blocks of huge-page
 * size or more come from allocateLarge and go back through freeLarge; clear frees every block
 * together.
 */
#include "platform/data/RowArena.h"

#include "platform/data/HugePages.h"

#include <algorithm>

namespace data::detail {

namespace {
constexpr std::size_t kMaxBlock = std::size_t(32) << 20;
constexpr std::size_t kAlignment = 8;
} // namespace

RowArena::~RowArena() { clear(); }

RowArena::RowArena(RowArena&& o) noexcept
    : m_blocks(std::move(o.m_blocks)), m_free(o.m_free), m_left(o.m_left), m_nextSize(o.m_nextSize)
{
    // The source is left empty, so its destructor frees nothing twice.
    o.m_blocks.clear();
    o.m_free = nullptr;
    o.m_left = 0;
}

RowArena& RowArena::operator=(RowArena&& o) noexcept
{
    if (this != &o) {
        clear();
        m_blocks = std::move(o.m_blocks);
        m_free = o.m_free;
        m_left = o.m_left;
        m_nextSize = o.m_nextSize;
        o.m_blocks.clear();
        o.m_free = nullptr;
        o.m_left = 0;
    }
    return *this;
}

void RowArena::clear()
{
    for (const Block& b : m_blocks) {
        if (b.size >= kHugePageSize) freeLarge(b.data, b.size);
        else ::operator delete(b.data);
    }
    m_blocks.clear();
    m_free = nullptr;
    m_left = 0;
    m_nextSize = std::size_t(16) << 10;
}

char* RowArena::grow(std::size_t atLeast)
{
    const std::size_t size = std::max(m_nextSize, atLeast);
    char* data = static_cast<char*>(size >= kHugePageSize ? allocateLarge(size) : ::operator new(size));
    m_blocks.push_back({data, size});
    // Doubling follows the planned size, not an oversized request: a 100 KB row while 16 KB blocks
    // are planned still leaves the next block at 32 KB.
    m_nextSize = std::min(kMaxBlock, m_nextSize * 2);
    m_free = data;
    m_left = size;
    return data;
}

RowRef RowArena::store(std::string_view bytes)
{
    // 13 bytes take 16 and 16 take 16, so each row keeps the 8-byte step.
    const std::size_t need = (bytes.size() + kAlignment - 1) / kAlignment * kAlignment;
    if (need > m_left) grow(std::max<std::size_t>(need, 1));
    char* p = m_free;
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    m_free += need;
    m_left -= need;
    return RowRef(p, bytes.size());
}

} // namespace data::detail
