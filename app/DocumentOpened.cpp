// Items opened with the program: collected for the main window's adding run.
#include "app/App.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "util/Fncts.h"

namespace {

void Beep() {
    platform::SystemBeep::Beep();
}

void Report(const QString& finding) {
    Fncts::ConsistencyMessage(QStringLiteral("Error ! Please contact the authors.\nApp.OpenDocument, ") +
                              finding);
}

} // namespace

bool App::Event_DocumentOpened(const platform::FileItem& item) {
    if (!Fncts::AinitProg) return false;
    DocumentWindow* w = docWindow_;
    if (!w) return false;
    platform::EventTimer& timer = w->TimerOpenDoc();
    if (collectionStarting_) {
        // The first item of this collection is still entering the busy state,
        // whose yield delivers the items opened next: they belong to it.
        w->EltsDrop().push_back(Fncts::GetItemMoT_f(item, false));
        return true;
    }
    if (!Fncts::DrapMenu) {
        // Busy: only a burst still being collected takes more items.
        if (timer.RunMode() != platform::EventTimer::Mode::Single) {
            Beep();
            return false;
        }
        timer.SetRunMode(platform::EventTimer::Mode::Off);
        if (w->DropThreadRunning()) {
            Beep();
            Report(QStringLiteral(
                "ThreadDropElts is already running and TimerOpenDoc.Mode = Timer.ModeSingle and "
                "DrapMenu is True !"));
            Beep();
            return false;
        }
        w->EltsDrop().push_back(Fncts::GetItemMoT_f(item, false));
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return true;
    }
    // The first item of a burst starts the busy state. The findings are taken
    // before it, as the items collected meanwhile would change them.
    const bool timerOn = timer.RunMode() != platform::EventTimer::Mode::Off;
    const bool threadRunning = w->DropThreadRunning();
    const bool leftOver = !w->EltsDrop().empty();
    collectionStarting_ = true;
    const Fncts::ScopeExit started([this] { collectionStarting_ = false; });
    w->EltsDrop().push_back(Fncts::GetItemMoT_f(item, false));
    w->EnterBusyState();
    if (timerOn) {
        Beep();
        Report(QStringLiteral("TimerOpenDoc should be Off = 0 !"));
    }
    if (threadRunning) {
        Beep();
        Report(QStringLiteral("ThreadDropElts is already running and DrapMenu is True !"));
    }
    if (leftOver) {
        Beep();
        Report(QStringLiteral("EltsDrop.LastRowIndex should be -1 !"));
    }
    timer.SetRunMode(platform::EventTimer::Mode::Single);
    return true;
}
