#include "platform/runtime/Guarded.h"

#include <QtGlobal>

#include <exception>
#include <utility>

namespace platform {

namespace {
FailureHook& hook() {
    static FailureHook h;
    return h;
}
} // namespace

FailureHook SetFailureHook(FailureHook h) {
    return std::exchange(hook(), std::move(h));
}

void ReportCurrentException(const char* where) noexcept {
    try {
        QString what = QStringLiteral("unknown exception");
        try {
            throw;
        } catch (const std::exception& e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
        if (hook())
            hook()(where, what);
        else
            qWarning("Rebaptor: %s failed: %s", where, qUtf8Printable(what));
    } catch (...) {
        // A failing hook must not turn a reported failure into an abort.
    }
}

} // namespace platform
