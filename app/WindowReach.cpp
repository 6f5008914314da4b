#include "app/WindowReach.h"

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
// PENDING(datepicker)
std::optional<platform::DateTimeStamp> PickDate(const platform::DateTimeStamp&, bool, int16_t, int16_t,
                                                int16_t) {
    return std::nullopt;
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
