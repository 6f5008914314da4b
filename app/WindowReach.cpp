#include "app/WindowReach.h"

#include "windows/datepicker/WinCalend.h"
#include "windows/extensions/WinExt.h"

namespace reach {

// PENDING(about)
void ShowAbout(bool) {}
// PENDING(prefs)
void ShowPrefs() {}
void ShowExtTable() {
    // The show returns once the window has closed.
    if (WinExt* w = WinExt::Instance()) w->ShowModal();
}
std::optional<platform::DateTimeStamp> PickDate(const platform::DateTimeStamp& start, bool closeOnClick,
                                                int16_t displayMode, int16_t left, int16_t top) {
    WinCalend* w = platform::Instance<WinCalend>();
    if (!w) return std::nullopt; // the quit is decided
    const platform::DateTimeStamp chosen = w->GetDate(start, closeOnClick, displayMode, left, top);
    if (chosen.IsNone()) return std::nullopt;
    return chosen;
}
// PENDING(cleaning)
bool CleaningWindowShown() {
    return false;
}
// PENDING(cleaning)
void ShowCleaningWindow() {}
// PENDING(cleaning)
void CloseCleaningWindow() {}
// PENDING(cleaning)
bool CleaningRunning() {
    return false;
}
// PENDING(cleaning)
platform::AppWindow* CleaningWindow() {
    return nullptr;
}
// PENDING(cleaning)
void CleaningCommandState(bool) {}
// PENDING(cleaning)
void ShowRefreshWindow() {}

} // namespace reach
