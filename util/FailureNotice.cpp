#include "util/FailureNotice.h"

#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/Guarded.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

namespace failurenotice {

namespace {
QString& waiting() {
    static QString what;
    return what;
}

platform::EventTimer& timer();

void tell() {
    using namespace Localisation;
    // The program's boxes never nest: this one waits for the one that is up.
    if (Fncts::DrapDiagBox) {
        timer().SetPeriod(500);
        timer().SetRunMode(platform::EventTimer::Mode::Single);
        return;
    }
    // A box that cannot be made is told on the warning line alone; the text
    // still waiting meanwhile keeps that failure from asking for another box.
    platform::Guarded("FailureNotice.Box", [] {
        platform::SystemBeep::Beep();
        Fncts::MyDialogBox(Txt_RunFailed(), waiting(), Btn_Ok(), QString(), QString(), 1, nullptr);
    });
    // However the box ended, a later failure is told again, and the memory
    // given back for this report is taken again where it can be.
    waiting().clear();
    platform::HoldMemoryReserve();
}

// Kept for the process's life: the box may be due while the program ends.
platform::EventTimer& timer() {
    static auto* t = new platform::EventTimer(tell, 0);
    return *t;
}
} // namespace

void Report(const char* where, const QString& what) {
    platform::WriteFailureLine(where, what);
    if (!waiting().isEmpty()) return;
    waiting() = what.isEmpty() ? QStringLiteral(" ") : what;
    timer().SetPeriod(0);
    timer().SetRunMode(platform::EventTimer::Mode::Single);
}

} // namespace failurenotice
