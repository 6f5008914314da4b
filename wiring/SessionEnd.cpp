// The end of the session, or the system's SIGTERM, SIGHUP or SIGINT.
#include "app/App.h"
#include "mainwindow/RunState.h"
#include "mainwindow/WinMain.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/TickCounter.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"

namespace {

constexpr int kCheckMs = 50;
// A run stops at its next row within this time, and a handler under way
// returns; past it the program ends where it is.
constexpr int64_t kGraceTicks = 72; // 1.2 s

bool RunGoing() {
    App* app = App::instance();
    return (app && app->TraitEnCours) || runstate::CleaningRunning();
}

} // namespace

void App::Event_EndSignal() {
    if (endRequested_) return;
    endRequested_ = true;
    endSince_ = platform::TickCounter::Ticks();
    // As "Arrêter" asks, without its sound.
    if (RunGoing()) Fncts::ArretUrg = true;
    endTimer_ = std::make_unique<platform::EventTimer>([this] { EndWhenReady(); }, kCheckMs,
                                                       platform::EventTimer::Mode::Multiple);
    EndWhenReady();
}

void App::EndWhenReady() {
    const bool late = platform::TickCounter::Ticks() - endSince_ >= kGraceTicks;
    if (RunGoing() && !late) return;
    if (!RunGoing() && AtEventLoopTop()) {
        // Nothing runs beneath: the quit of the quit item, which saves.
        endTimer_->SetRunMode(platform::EventTimer::Mode::Off);
        if (IsQuitting() || Quit()) return;
        SaveAndEnd();
    }
    // A handler under way returns soon; a box waits for an answer that will
    // not come.
    if (InYield() && !late) return;
    SaveAndEnd();
}

void App::SaveAndEnd() {
    // Nothing is closed: a handler still runs beneath, or the main window
    // refused the quit to end it later. What the cleaning window's close
    // would keep is kept all the same.
    WinClDoss* cleaning = platform::ExistingInstance<WinClDoss>();
    if (Fncts::AinitProg && cleaning && !cleaning->IsClosed()) cleaning->KeepStateForEnd();
    if (WinMain* w = platform::ExistingInstance<WinMain>()) w->SaveSettingsAtQuit(false);
    EndNow(settingsUnsaved_ ? 1 : 0);
}
