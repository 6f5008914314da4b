// The main window's behaviour: opening, quitting, keys, the reset and the update check.
#include "mainwindow/WinMain.h"

// PENDING(behaviour)
void WinMain::TimerVerMaJ_Action(platform::EventTimer&) {}
// PENDING(behaviour)
void WinMain::TimerQuit_Action(platform::EventTimer&) {}
// PENDING(behaviour)
void WinMain::LabBlockUI_Opening(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::SegButtWinIcDoss_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(behaviour)
void WinMain::PushButtDebug_Pressed(platform::PushButton&) {}
// PENDING(behaviour)
void WinMain::PushButtResetReg_Pressed(platform::PushButton&) {}
// PENDING(behaviour)
bool WinMain::PushButtResetReg_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry&, int64_t,
                                                       int64_t) {
    return false;
}
// PENDING(behaviour)
bool WinMain::PushButtResetReg_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry*) {
    return true;
}
// PENDING(behaviour)
void WinMain::URLCnctVerMaJ_ContentReceived(platform::HttpsClient&, const QString&, int64_t, const QString&) {
}
// PENDING(behaviour)
void WinMain::URLCnctVerMaJ_Error(platform::HttpsClient&, int64_t, const QString&) {}
// PENDING(behaviour)
void WinMain::LabPopArwDelList_MouseEnter(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::LabPopArwDelList_MouseExit(platform::TextLabel&) {}
// PENDING(behaviour)
void WinMain::SegButtWinClDoss_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(behaviour)
bool WinMain::Event_KeyDown(const QString&) {
    return false;
}
// PENDING(behaviour)
bool WinMain::Event_CancelClosing(bool) {
    return false;
}
// PENDING(behaviour)
void WinMain::Event_Activated() {}
// PENDING(behaviour)
void WinMain::ResetReglages() {}
// PENDING(behaviour)
void WinMain::Manage_Fenetr(const platform::FileItem&) {}
// PENDING(behaviour)
bool WinMain::DefDossPref(bool) {
    return true;
}

// Until the start-up sequence is written the opening only shows the window.
// PENDING(behaviour)
void WinMain::Event_Opening() {
    Show();
}
