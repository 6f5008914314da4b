// The renaming engine's routines of the main window; each stub stays here until
// its body is written in its place.
#include "mainwindow/WinMain.h"

// PENDING(engine)
void WinMain::PushButtTraiter_Pressed(platform::PushButton&) {}
// PENDING(engine)
void WinMain::TimerTrait_Action(platform::EventTimer&) {}
// PENDING(engine)
void WinMain::ChangeReglage() {}
// PENDING(engine)
void WinMain::ActButtTraiter() {}
// PENDING(engine)
bool WinMain::TraiterFich(platform::FileItem&, bool, bool, int32_t, int32_t) {
    return true;
}
// PENDING(engine)
void WinMain::L_TimerTrait() {}
// PENDING(engine)
bool WinMain::TraiterLigne(const platform::FileItem&, const QString&, bool, bool, bool, bool, int32_t) {
    return true;
}
