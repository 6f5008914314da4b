#pragma once
// Room for the large tables the program fills in one go (a sort of a million
// rows): taken straight from the kernel and marked for huge pages where the
// kernel offers them, so that filling tens of megabytes costs a few dozen
// mappings instead of thousands of page faults. Small tables come from the
// ordinary heap.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Below this, tables come from the heap. A huge page: the place tables of a
// million rows (4 MB) are above it, and every page the heap maps anew costs a
// fault of its own, far dearer than a huge page's.
constexpr size_t kLargeTableBytes = size_t(2) << 20;

// bytes of zeroed room, aligned on a huge page; throws std::bad_alloc.
void* AllocateLargeTable(size_t bytes);
// Gives back room from AllocateLargeTable, with the same size.
void FreeLargeTable(void* room, size_t bytes) noexcept;

// Tables of heapBelow bytes or more come straight from the kernel, in whole
// huge pages; smaller ones from the heap.
template <class T, size_t heapBelow = kLargeTableBytes> struct LargeTableAllocator {
    using value_type = T;
    template <class U> struct rebind { using other = LargeTableAllocator<U, heapBelow>; };
    LargeTableAllocator() = default;
    template <class U> LargeTableAllocator(const LargeTableAllocator<U, heapBelow>&) noexcept {}

    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes < heapBelow) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(AllocateLargeTable(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (bytes < heapBelow)
            ::operator delete(p);
        else
            FreeLargeTable(p, bytes);
    }
    template <class U> bool operator==(const LargeTableAllocator<U, heapBelow>&) const noexcept {
        return true;
    }
};

// A table that grows by blocks of a huge page each: what it holds never
// moves, so a push never copies the table, and its room goes back whole.
template <class T> class BlockTable {
public:
    void push_back(const T& value) {
        if (size_ == blocks_.size() * kBlock) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlock);
        }
        blocks_.back().push_back(value);
        ++size_;
    }
    T& operator[](size_t k) { return blocks_[k / kBlock][k % kBlock]; }
    const T& operator[](size_t k) const { return blocks_[k / kBlock][k % kBlock]; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }
    void swap(BlockTable& other) noexcept {
        blocks_.swap(other.blocks_);
        std::swap(size_, other.size_);
    }
    // The items before k are read no more: the blocks they wholly fill are
    // given back, so that a table read once in order frees its room as it
    // goes. The items from k on stay where they are.
    void ReleaseBefore(size_t k) {
        for (size_t b = 0; b < blocks_.size() && (b + 1) * kBlock <= k; ++b)
            if (blocks_[b].capacity() != 0) Block().swap(blocks_[b]);
    }

private:
    // As many items as one huge page holds.
    static constexpr size_t kBlock = kLargeTableBytes / sizeof(T);
    static_assert(kBlock > 0);
    using Block = std::vector<T, LargeTableAllocator<T, 0>>; // never from the heap
    std::vector<Block> blocks_;
    size_t size_ = 0;
};

} // namespace platform
