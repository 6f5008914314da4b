// Items opened with the program: collected for the main window's adding run.
#include "app/App.h"
#include "platform/EventTimer.h"
#include "platform/SoundClip.h"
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

void App::Event_DocumentOpened(const platform::FileItem& item) {
    if (!Fncts::AinitProg) return;
    DocumentWindow* w = docWindow_;
    if (!w) return;
    platform::EventTimer& timer = w->TimerOpenDoc();
    if (!Fncts::DrapMenu) {
        // Busy: only a burst still being collected takes more items.
        if (timer.RunMode() != platform::EventTimer::Mode::Single) {
            Beep();
            return;
        }
        timer.SetRunMode(platform::EventTimer::Mode::Off);
        if (w->DropThreadRunning()) {
            Beep();
            Report(QStringLiteral(
                "ThreadDropElts is already running and TimerOpenDoc.Mode = Timer.ModeSingle and "
                "DrapMenu is True !"));
            Beep();
            return;
        }
    } else {
        // The first item of a burst starts the busy state.
        w->EntrerEtatOccupe();
        if (timer.RunMode() != platform::EventTimer::Mode::Off) {
            Beep();
            Report(QStringLiteral("TimerOpenDoc should be Off = 0 !"));
        }
        if (w->DropThreadRunning()) {
            Beep();
            Report(QStringLiteral("ThreadDropElts is already running and DrapMenu is True !"));
        }
        if (!w->EltsDrop().empty()) {
            Beep();
            Report(QStringLiteral("EltsDrop.LastRowIndex should be -1 !"));
        }
    }
    w->EltsDrop().push_back(Fncts::GetItemMoT_f(item, false));
    timer.SetRunMode(platform::EventTimer::Mode::Single);
}
