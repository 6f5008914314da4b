// Items opened with the program: collected for the main window's adding run.
#include "app/App.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "util/Fncts.h"

#include <iterator>
#include <utility>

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
    // Taken first: an item no path can name raises here, before any state
    // changes (a collection whose timer was switched off would never end).
    platform::FileItem fresh = Fncts::GetItemMoT_f(item, false);
    if (collectionStarting_) {
        // The first item of this collection is still entering the busy state,
        // whose yield delivers the items opened next: they belong to it.
        w->EltsDrop().push_back(std::move(fresh));
        return true;
    }
    if (!Fncts::DrapMenu) {
        // Busy: only a burst still being collected takes more items, and an
        // adding run takes them at its end, unless a box of it is up.
        if (timer.RunMode() != platform::EventTimer::Mode::Single) {
            if (w->AddingRunGoing() && !Fncts::DrapDiagBox && !endRequested_) {
                heldDocuments_.push_back(std::move(fresh));
                return true;
            }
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
        w->EltsDrop().push_back(std::move(fresh));
        timer.SetRunMode(platform::EventTimer::Mode::Single);
        return true;
    }
    StartCollection(*w, {std::move(fresh)});
    return true;
}

void App::StartCollection(DocumentWindow& w, std::vector<platform::FileItem> items) {
    platform::EventTimer& timer = w.TimerOpenDoc();
    // The first item of a burst starts the busy state. The findings are taken
    // before it, as the items collected meanwhile would change them.
    const bool timerOn = timer.RunMode() != platform::EventTimer::Mode::Off;
    const bool threadRunning = w.DropThreadRunning();
    const bool leftOver = !w.EltsDrop().empty();
    collectionStarting_ = true;
    const Fncts::ScopeExit started([this] { collectionStarting_ = false; });
    for (platform::FileItem& item : items)
        w.EltsDrop().push_back(std::move(item));
    w.EnterBusyState();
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
}

void App::TakeHeldDocuments() {
    std::vector<platform::FileItem> held = std::exchange(heldDocuments_, {});
    DocumentWindow* w = docWindow_;
    if (held.empty() || !w || !Fncts::AinitProg || endRequested_) return;
    if (Fncts::DrapMenu) {
        StartCollection(*w, std::move(held));
        return;
    }
    platform::EventTimer& timer = w->TimerOpenDoc();
    if (timer.RunMode() == platform::EventTimer::Mode::Single && !w->DropThreadRunning()) {
        // A burst begun since the run ended (at a yield of its end) came
        // after these.
        std::vector<platform::FileItem>& elts = w->EltsDrop();
        elts.insert(elts.begin(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
        return;
    }
    if (w->AddingRunGoing()) {
        held.insert(held.end(), heldDocuments_.begin(), heldDocuments_.end());
        heldDocuments_ = std::move(held);
        return;
    }
    // Busy with something else since: refused as the items opened now are.
    Beep();
}
