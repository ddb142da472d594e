#pragma once

#include <cstddef>
#include <new>

namespace data::detail {

// Large blocks for row storage, backed by transparent huge pages where the
// system offers them: a record set of a million rows then takes a few
// hundred page faults instead of a hundred thousand.
constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

void* allocateLarge(std::size_t bytes);
void freeLarge(void* p, std::size_t bytes);

// Asks for huge pages under a large block that came from elsewhere (a Qt
// list reserved ahead), before it is first written: the whole 2 MB stretches
// inside [p, p + bytes). Only a hint; nothing happens where the system has
// no huge pages.
void adviseLarge(void* p, std::size_t bytes);

// std::allocator for vectors that grow large (the rows of a record set):
// blocks of 2 MB and more come from allocateLarge.
template <class T> struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePageSize) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(allocateLarge(bytes));
    }
    void deallocate(T* p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePageSize) ::operator delete(p);
        else freeLarge(p, bytes);
    }
    template <class U> bool operator==(const LargeAllocator<U>&) const { return true; }
};

} // namespace data::detail
