#include "mainwindow/RunState.h"

#include "app/App.h"
#include "app/Resources.h"
#include "mainwindow/ToolWindows.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/SegmentBar.h"
#include "util/Fncts.h"

namespace runstate {

bool CleaningWindowOpen() {
    // Never makes a main window to answer.
    WinMain* m = platform::ExistingInstance<WinMain>();
    return m && m->SegButtWinClDoss()->SegmentSelectedAt(0);
}

bool CleaningRunning() {
    return CleaningWindowOpen() && ToolWindows::Get().cleaningRunning();
}

bool EscapeRequestsStop(const QString& key) {
    auto enCours = [] { return (App::instance() && App::instance()->TraitEnCours) || CleaningRunning(); };
    if (key != QStringLiteral("\x1b") || !enCours() || Fncts::ArretUrg) return false;
    // Read again: the state may have changed since the test.
    Fncts::ArretUrg = enCours();
    Fncts::PlayT(Zoum(), true);
    return true;
}

} // namespace runstate
