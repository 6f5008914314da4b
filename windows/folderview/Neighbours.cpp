#include "windows/folderview/Neighbours.h"

#include "app/App.h"
#include "app/Resources.h"
#include "app/WindowReach.h"
#include "mainwindow/WinMain.h"
#include "platform/EventTimer.h"
#include "platform/KeyboardState.h"
#include "platform/ScreenSize.h"
#include "platform/SegmentBar.h"
#include "util/Fncts.h"

namespace folderview::neighbours {

bool QuitDecided() {
    return App::instance() && App::instance()->DrapOkQuit;
}

bool PassRunning() {
    return App::instance() && App::instance()->TraitEnCours;
}

bool CleaningSegmentOn() {
    WinMain* m = WinMain::Instance();
    return m && m->SegButtWinClDoss()->SegmentSelectedAt(0);
}

bool CleaningRunning() {
    return reach::CleaningRunning();
}

void SetFrontWindow(platform::AppWindow* w) {
    if (App::instance()) App::instance()->FenetrFront = w;
}

void ArmDeferredQuit() {
    if (WinMain* m = WinMain::Instance()) m->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Single);
}

void DeselectFolderViewSegment() {
    WinMain* m = WinMain::Instance();
    if (m && m->SegButtWinIcDoss()->SegmentSelectedAt(0))
        m->SegButtWinIcDoss()->SetSegmentSelectedAt(0, false);
}

QRect MainWindowBounds() {
    WinMain* m = WinMain::Instance();
    return m ? m->Bounds() : QRect();
}

QSize ScreenSize() {
    return QSize(platform::ScreenSize::Width(), platform::ScreenSize::Height());
}

bool AltKeyDown() {
    return platform::KeyboardState::AltKey();
}

void PlayStopSound() {
    Fncts::PlayT(Zoum(), true);
}

} // namespace folderview::neighbours
