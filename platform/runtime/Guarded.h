#pragma once
// Every event the layer hands to program code goes through Guarded: an
// exception never leaves a handler, never aborts the program and never
// unwinds through Qt. It is reported once (where and what) through the
// failure hook; the default hook writes one warning line, the test programs
// install one that fails the running test.
#include <QString>

#include <functional>
#include <utility>

namespace platform {

using FailureHook = std::function<void(const char* where, const QString& what)>;

// Replaces the hook and gives back the one it replaces; an empty one
// restores the default warning line.
FailureHook SetFailureHook(FailureHook hook);

// The one warning line the default hook writes.
void WriteFailureLine(const char* where, const QString& what) noexcept;

// Reports the exception being handled; call only inside a catch block. An
// exhausted memory is reported in words a user reads, and gives back the
// reserve first, so that the report and the end of what failed have room.
void ReportCurrentException(const char* where) noexcept;

// Holds a reserve of memory (again, once given back) when it can be had.
void HoldMemoryReserve() noexcept;
// Whether that reserve is held now.
bool MemoryReserveHeld() noexcept;

template <class F> void Guarded(const char* where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ReportCurrentException(where);
    }
}

// As Guarded, for a handler with an answer: the fallback when it failed.
template <class R, class F> R GuardedOr(R fallback, const char* where, F&& f) noexcept {
    try {
        return std::forward<F>(f)();
    } catch (...) {
        ReportCurrentException(where);
    }
    return fallback;
}

} // namespace platform
