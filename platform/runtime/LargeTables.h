#pragma once
// Room for the large tables the program fills in one go (a sort of a million
// rows): taken straight from the kernel and marked for huge pages where the
// kernel offers them, so that filling tens of megabytes costs a few dozen
// mappings instead of thousands of page faults. Small tables come from the
// ordinary heap.
#include <cstddef>
#include <new>

namespace platform {

// Below this, tables come from the heap.
constexpr size_t kLargeTableBytes = size_t(4) << 20;

// bytes of zeroed room, aligned on a huge page; throws std::bad_alloc.
void* AllocateLargeTable(size_t bytes);
// Gives back room from AllocateLargeTable, with the same size.
void FreeLargeTable(void* room, size_t bytes) noexcept;

template <class T> struct LargeTableAllocator {
    using value_type = T;
    LargeTableAllocator() = default;
    template <class U> LargeTableAllocator(const LargeTableAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes < kLargeTableBytes) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(AllocateLargeTable(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes < kLargeTableBytes)
            ::operator delete(p);
        else
            FreeLargeTable(p, bytes);
    }
    template <class U> bool operator==(const LargeTableAllocator<U>&) const noexcept { return true; }
};

} // namespace platform
