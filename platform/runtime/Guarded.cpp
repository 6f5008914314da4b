#include "platform/runtime/Guarded.h"

#include <QtGlobal>

#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace platform {

namespace {
FailureHook& hook() {
    static FailureHook h;
    return h;
}

// Room for the toolkit to paint and for the report once a run has taken the
// rest: given back when memory runs out.
constexpr size_t kReserveBytes = 32u << 20;
std::unique_ptr<char[]>& reserve() {
    static std::unique_ptr<char[]> r;
    return r;
}
} // namespace

void HoldMemoryReserve() noexcept {
    if (!reserve()) reserve().reset(new (std::nothrow) char[kReserveBytes]);
}

bool MemoryReserveHeld() noexcept {
    return bool(reserve());
}

void WriteFailureLine(const char* where, const QString& what) noexcept {
    try {
        qWarning("Rebaptor: %s failed: %s", where, qUtf8Printable(what));
    } catch (const std::bad_alloc&) {
        // No room left even for the line: the failure goes untold here.
    }
}

FailureHook SetFailureHook(FailureHook h) {
    return std::exchange(hook(), std::move(h));
}

void ReportCurrentException(const char* where) noexcept {
    try {
        QString what = QStringLiteral("unknown exception");
        try {
            throw;
        } catch (const std::bad_alloc&) {
            reserve().reset();
            what = QStringLiteral("Mémoire insuffisante.");
        } catch (const std::exception& e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
        if (hook())
            hook()(where, what);
        else
            WriteFailureLine(where, what);
    } catch (...) {
        // A failing hook must not turn a reported failure into an abort.
    }
}

} // namespace platform
