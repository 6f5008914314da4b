/*
 * Gives the answers that InstallToolWindows hands to ToolWindows::Install. Each function fetches
 * its window, through the window's own Instance, platform::Instance or platform::ExistingInstance,
 * and then shows, hides, places or queries it. The functions that only ask about a window, or set
 * its command state, go through ExistingInstance. Where a fetched pointer is used, it is checked
 * first, so a null makes the call do nothing. A null from Instance or platform::Instance makes the
 * call return without a window.
 */
#include "wiring/WindowReach.h"

#include "mainwindow/ToolWindows.h"
#include "windows/about/WinInfos.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/cleaning/WinRafr.h"
#include "windows/datepicker/WinCalend.h"
#include "windows/extensions/WinExt.h"
#include "windows/folderview/WinIcDoss.h"
#include "windows/prefs/WinPrefs.h"

namespace reach {

// The reminder is set before ShowModal, so the modal window opens already showing it.
void ShowAbout(bool donationText) {
    WinInfos* w = WinInfos::Instance();
    if (!w) return; // the quit is decided
    if (donationText) w->DonationReminder();
    w->ShowModal();
}
void ShowPrefs() {
    if (WinPrefs* w = WinPrefs::Instance()) w->ShowModal();
}
void ShowExtTable() {
    // The show returns once the window has closed.
    if (WinExt* w = WinExt::Instance()) w->ShowModal();
}
// A cancelled pick gives a stamp for which IsNone is true. This function turns it into nullopt, so
// callers see a cancel and a missing window alike as no value. closeOnClick, displayMode and the
// position go to GetDate unchanged.
std::optional<platform::DateTimeStamp> PickDate(const platform::DateTimeStamp& start, bool closeOnClick,
                                                int16_t displayMode, int16_t left, int16_t top) {
    WinCalend* w = platform::Instance<WinCalend>();
    if (!w) return std::nullopt; // the quit is decided
    const platform::DateTimeStamp chosen = w->GetDate(start, closeOnClick, displayMode, left, top);
    if (chosen.IsNone()) return std::nullopt;
    return chosen;
}
// False both when no cleaning window exists and when one exists but is closed.
bool CleaningWindowShown() {
    WinClDoss* w = platform::ExistingInstance<WinClDoss>();
    return w && !w->IsClosed();
}
// Show comes before BringToFront, so a window already open behind others also comes forward.
void ShowCleaningWindow() {
    if (WinClDoss* w = WinClDoss::Instance()) {
        w->Show();
        w->BringToFront();
    }
}
void CloseCleaningWindow() {
    if (WinClDoss* w = platform::ExistingInstance<WinClDoss>()) w->Close();
}
// NettoiEnCours is read only when a window exists; with no window, no run is reported.
bool CleaningRunning() {
    const WinClDoss* w = platform::ExistingInstance<WinClDoss>();
    return w && w->NettoiEnCours;
}
platform::AppWindow* CleaningWindow() {
    return platform::ExistingInstance<WinClDoss>();
}
void CleaningCommandState(bool idle) {
    if (WinClDoss* w = platform::ExistingInstance<WinClDoss>()) w->CommandState(idle);
}
void ShowRefreshWindow() {
    // The show returns once the window has closed itself.
    if (WinRafr* w = WinRafr::Instance()) w->ShowModal();
}
// The folder view functions go through platform::Instance rather than ExistingInstance.
void ShowFolderView() {
    if (WinIcDoss* w = platform::Instance<WinIcDoss>()) w->Show();
}
void HideFolderView() {
    if (WinIcDoss* w = platform::Instance<WinIcDoss>()) w->Hide();
}
void PlaceFolderView() {
    if (WinIcDoss* w = platform::Instance<WinIcDoss>()) w->RePosFenetr(true, false);
}
void ResetFolderViewChoices() {
    if (WinIcDoss* w = platform::Instance<WinIcDoss>()) w->ResetChoices();
}
platform::AppWindow* FolderViewWindow() {
    return platform::ExistingInstance<WinIcDoss>();
}
void FolderViewCommandState(bool idle) {
    if (WinIcDoss* w = platform::ExistingInstance<WinIcDoss>()) w->CommandState(idle);
}

// The designated initializers must follow the member order of the structure that Install takes,
// since C++ requires declaration order. CleaningWindowShown has no slot here.
void InstallToolWindows() {
    ToolWindows::Install({.showAbout = ShowAbout,
                          .showPrefs = ShowPrefs,
                          .showExtTable = ShowExtTable,
                          .pickDate = PickDate,
                          .showCleaningWindow = ShowCleaningWindow,
                          .closeCleaningWindow = CloseCleaningWindow,
                          .cleaningRunning = CleaningRunning,
                          .cleaningWindow = CleaningWindow,
                          .cleaningCommandState = CleaningCommandState,
                          .showRefreshWindow = ShowRefreshWindow,
                          .showFolderView = ShowFolderView,
                          .hideFolderView = HideFolderView,
                          .placeFolderView = PlaceFolderView,
                          .resetFolderViewChoices = ResetFolderViewChoices,
                          .folderViewWindow = FolderViewWindow,
                          .folderViewCommandState = FolderViewCommandState});
}

} // namespace reach
