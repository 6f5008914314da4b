#include "platform/files/LookAhead.h"

#include <csignal>
#include <cstring>
#include <pthread.h>
#include <system_error>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// Spins before the thread sleeps: the next ask comes within microseconds
// while a pass runs, and waking a sleeper costs more than that.
constexpr int kSpins = 1 << 15;

// A short wait in a spin.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

LookAhead::LookAhead() = default;

LookAhead::~LookAhead() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    bell_.fetch_add(1);
    bell_.notify_one();
    thread_.join();
}

bool LookAhead::Full() const {
    const uint32_t asked = asked_.load(std::memory_order_relaxed);
    // A dropped slot is free again once the thread has passed it.
    return asked - taken_ >= kDepth || asked - done_.load(std::memory_order_acquire) >= kRing - 1;
}

void LookAhead::Ask(int64_t key, const std::shared_ptr<const FolderHandle>& folder, const QByteArray& name) {
    if (threadless_ || !folder || Full() || name.isEmpty() || name.size() > 255) return;
    const int fd = folder->Fd();
    if (fd < 0) return;
    const uint32_t asked = asked_.load(std::memory_order_relaxed);
    Slot& s = slots_[asked % kRing];
    s.fd = fd;
    s.size = uint16_t(name.size());
    std::memcpy(s.name, name.constData(), size_t(name.size()));
    s.name[name.size()] = '\0';
    s.key = key;
    // Rows of one folder follow each other: most slots hold it already.
    if (s.folder != folder) s.folder = folder;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had (the user's limit of processes reached):
            // the caller looks at every name itself, and no more is asked.
            threadless_ = true;
            return;
        }
    }
    asked_.store(asked + 1);
    // A thread gone to sleep is woken; one still spinning sees the count.
    if (sleeping_.load()) {
        bell_.fetch_add(1);
        bell_.notify_one();
    }
}

std::optional<FolderHandle::Entry> LookAhead::Take(int64_t key, const FolderHandle& folder,
                                                   const QByteArray& name) {
    const uint32_t asked = asked_.load(std::memory_order_relaxed);
    while (taken_ != asked) {
        Slot& s = slots_[taken_ % kRing];
        if (s.key > key) return std::nullopt;
        ++taken_;
        if (s.key < key) continue;
        if (s.folder.get() != &folder || s.size != name.size() ||
            std::memcmp(s.name, name.constData(), s.size) != 0)
            return std::nullopt;
        // Not made yet (the thread just woken, say): the caller looks itself
        // rather than wait.
        if (int32_t(done_.load(std::memory_order_acquire) - taken_) < 0) return std::nullopt;
        return folder.Seen(name, s.error, s.seen);
    }
    return std::nullopt;
}

void LookAhead::Drop() {
    taken_ = asked_.load(std::memory_order_relaxed);
}

void LookAhead::Settle() const {
    WaitDone(asked_.load(std::memory_order_relaxed));
}

void LookAhead::Release() {
    Drop();
    WaitDone(taken_);
    for (Slot& s : slots_)
        s.folder.reset();
}

void LookAhead::WaitDone(uint32_t count) const {
    // The thread is at most a few looks behind.
    while (int32_t(done_.load(std::memory_order_acquire) - count) < 0)
        Relax();
}

void LookAhead::Run() {
    // Signals are the main thread's to answer.
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
    uint32_t done = 0;
    for (;;) {
        int spins = 0;
        while (asked_.load(std::memory_order_acquire) == done) {
            if (stop_.load(std::memory_order_relaxed)) return;
            if (++spins < kSpins) {
                Relax();
                continue;
            }
            const uint32_t bell = bell_.load();
            sleeping_.store(true);
            if (asked_.load() == done && !stop_.load()) bell_.wait(bell);
            sleeping_.store(false);
            spins = 0;
        }
        Slot& s = slots_[done % kRing];
        s.error = FolderHandle::LookIn(s.fd, s.name, s.seen);
        done_.store(++done, std::memory_order_release);
    }
}

} // namespace platform
