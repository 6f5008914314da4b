#pragma once
// Looks at names in held folders on a thread of its own, a few rows before
// the caller needs them, so that the kernel's looks go on beside the caller's
// work on the rows before. A look taken is what stood at the name a moment
// earlier: the caller asks ahead only where it changes nothing itself, and
// drops the asks when it may have.
//
// The thread only asks the kernel; it touches nothing of the program's.
#include "platform/files/FolderHandle.h"

#include <QByteArray>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

class LookAhead {
public:
    // Asks waiting to be taken, at most.
    static constexpr uint32_t kDepth = 16;

    LookAhead();
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // Room for another ask.
    bool Full() const;
    // A look at name in folder, for the caller's key (keys rise from one ask
    // to the next). A name too long for a file name is not asked.
    void Ask(int64_t key, const std::shared_ptr<const FolderHandle>& folder, const QByteArray& name);
    // The look asked for under key with that folder and name; none when it
    // was not asked so, was dropped or is not made yet. Asks of lower
    // keys are let go. Raises as FolderHandle::Look does.
    std::optional<FolderHandle::Entry> Take(int64_t key, const FolderHandle& folder, const QByteArray& name);
    // Waits until every look asked is made.
    void Settle() const;
    // Every ask forgotten.
    void Drop();
    // Every ask forgotten, and the folders held for them let go once the
    // thread is done with them.
    void Release();

private:
    // Twice the depth: a slot dropped before its look is made is not
    // asked again until the thread has passed it.
    static constexpr uint32_t kRing = 2 * kDepth;
    struct Slot {
        // Written before the ask is counted, read by the thread.
        int fd = -1;
        uint16_t size = 0;
        char name[256];
        // Written by the thread before the look is counted.
        int error = 0;
        struct ::statx seen;
        // The caller's own.
        int64_t key = 0;
        std::shared_ptr<const FolderHandle> folder;
    };
    void Run();
    void WaitDone(uint32_t count) const;

    std::array<Slot, kRing> slots_;
    // Counts that only rise (and wrap): asked by the caller, looked by the
    // thread, taken or let go by the caller. The first two lie a cache line
    // apart, by padding rather than alignment (the pass that holds this is
    // made wherever its owner is).
    std::atomic<uint32_t> asked_{0};
    char apart_[64];
    std::atomic<uint32_t> done_{0};
    char apart2_[64];
    uint32_t taken_ = 0;
    std::atomic<uint32_t> bell_{0};
    std::atomic<bool> sleeping_{false};
    std::atomic<bool> stop_{false};
    bool threadless_ = false; // the system gave no thread
    std::thread thread_;
};

} // namespace platform
