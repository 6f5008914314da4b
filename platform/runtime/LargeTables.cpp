#include "platform/runtime/LargeTables.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;

size_t Rounded(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}
} // namespace

void* AllocateLargeTable(size_t bytes) {
    const size_t size = Rounded(bytes);
    // One huge page more, so that an aligned stretch is in it; the rest
    // goes back at once.
    void* got = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = uintptr_t(got);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) ::munmap(got, aligned - start);
    if (const size_t after = kHugePage - (aligned - start); after > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    // Only a hint: without huge pages the room is ordinary pages.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void FreeLargeTable(void* room, size_t bytes) noexcept {
    if (room) ::munmap(room, Rounded(bytes));
}

} // namespace platform
