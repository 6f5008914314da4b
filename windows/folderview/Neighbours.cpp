/*
 * Thin bridges from the folder view settings window to the application object, the main window,
 * the run state, the keyboard and the screen. Each one that reaches the application object or the
 * main window first checks that it exists, so a call made after it is gone does nothing or gives
 * false or an empty rectangle.
 */
#include "windows/folderview/Neighbours.h"

#include "app/App.h"
#include "mainwindow/RunState.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/runtime/EventTimer.h"
#include "util/Fncts.h"

namespace folderview::neighbours {

bool QuitDecided() {
    return App::instance() && App::instance()->DrapOkQuit;
}

bool EscapeRequestsStop(const QString& key) {
    return runstate::EscapeRequestsStop(key);
}

void SetFrontWindow(platform::AppWindow* w) {
    if (App::instance()) App::instance()->FenetrFront = w;
}

void ArmDeferredQuit() {
    if (WinMain* m = WinMain::Instance()) m->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Single);
}

void DeselectFolderViewSegment() {
    WinMain* m = WinMain::Instance();
    // Deselects segment 0 only when it is selected.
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

} // namespace folderview::neighbours
