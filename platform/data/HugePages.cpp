/*
 * Supplies large blocks, on Linux from anonymous mappings aligned to kHugePageSize and advised for
 * transparent huge pages, elsewhere from operator new. allocateLarge and freeLarge must be paired
 * with the same byte count, since freeLarge unmaps the rounded size from the pointer allocateLarge
 * returned. adviseLarge only hints at memory allocated elsewhere.
 */
#include "platform/data/HugePages.h"

#include <cstdint>
#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace data::detail {

namespace {
// Rounds up to whole huge pages: 3 MB gives 4 MB, an exact 4 MB stays 4 MB.
std::size_t roundUp(std::size_t bytes) { return (bytes + kHugePageSize - 1) / kHugePageSize * kHugePageSize; }
} // namespace

void* allocateLarge(std::size_t bytes)
{
#ifdef __linux__
    const std::size_t size = roundUp(bytes);
    // Map one huge page more than needed and trim both ends so the block is aligned.
    void* raw = mmap(nullptr, size + kHugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mapping is reported like a failed operator new.
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    // Example: a mapping that begins 0.5 MB past a boundary loses 1.5 MB in front and 0.5 MB at
    // the end, leaving exactly `size` bytes from the aligned start.
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t end = start + size + kHugePageSize;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // The advice is only a hint, and its result is not checked.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    return ::operator new(bytes);
#endif
}

void adviseLarge(void* p, std::size_t bytes)
{
#ifdef __linux__
    // Blocks under two huge pages are left alone.
    if (bytes < 2 * kHugePageSize) return;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    // The start is rounded up and the end down, so only whole aligned huge pages inside the block
    // are advised.
    const std::uintptr_t from = (start + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    const std::uintptr_t to = (start + bytes) / kHugePageSize * kHugePageSize;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void freeLarge(void* p, std::size_t bytes)
{
#ifdef __linux__
    munmap(p, roundUp(bytes));
#else
    (void)bytes;
    ::operator delete(p);
#endif
}

} // namespace data::detail
